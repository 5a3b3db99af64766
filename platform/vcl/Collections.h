// TCollection: an owned, ordered list of items of one class, streamed as vaCollection
// ("Columns = <item ... end>"). Each item is a TPersistent with published properties.
#pragma once

#include <memory>
#include <vector>

#include "vcl/Classes.h"

namespace vcl {

class TCollection;

class TCollectionItem : public TPersistent {
public:
  KV_CLASS(TCollectionItem)
  explicit TCollectionItem(TCollection* collection) : m_collection(collection) {}
  TCollection* Collection() const { return m_collection; }
  int Index() const;
  TPersistent* GetOwner() const override;
  void Assign(const TPersistent& source) override;  // every published property

private:
  TCollection* m_collection;
};

class TCollection : public TPersistent {
public:
  KV_CLASS(TCollection)
  using ItemFactory = std::function<std::unique_ptr<TCollectionItem>(TCollection*)>;
  TCollection(TPersistent* owner, ItemFactory factory);
  ~TCollection() override;

  int Count() const { return static_cast<int>(m_items.size()); }
  TCollectionItem* Items(int index) const;
  TCollectionItem* Add();
  void Delete(int index);
  void Clear();
  void Assign(const TPersistent& source) override;
  TPersistent* GetOwner() const override { return m_owner; }

private:
  TPersistent* m_owner;
  ItemFactory m_factory;
  std::vector<std::unique_ptr<TCollectionItem>> m_items;
};

}  // namespace vcl
