// TCollection and TCollectionItem.
#include "vcl/Collections.h"

#include "vcl/Filer.h"
#include "vcl/PropAccess.h"

namespace vcl {

const TMetaClass& TCollectionItem::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TCollectionItem, TPersistent>("TCollectionItem");
  return meta;
}

const TMetaClass& TCollection::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TCollection, TPersistent>("TCollection");
  return meta;
}

int TCollectionItem::Index() const {
  for (int i = 0; i < m_collection->Count(); ++i)
    if (m_collection->Items(i) == this) return i;
  return -1;
}

TPersistent* TCollectionItem::GetOwner() const { return m_collection; }

void TCollectionItem::Assign(const TPersistent& source) { AssignPublished(*this, source); }

TCollection::TCollection(TPersistent* owner, ItemFactory factory) : m_owner(owner), m_factory(std::move(factory)) {}
TCollection::~TCollection() = default;

TCollectionItem* TCollection::Items(int index) const {
  if (index < 0 || index >= Count())
    throw EPropertyError("Listenindex überschreitet das Maximum (" + std::to_string(index) + ")");
  return m_items[static_cast<std::size_t>(index)].get();
}

TCollectionItem* TCollection::Add() {
  m_items.push_back(m_factory(this));
  return m_items.back().get();
}

void TCollection::Delete(int index) {
  Items(index);
  m_items.erase(m_items.begin() + index);
}

void TCollection::Clear() { m_items.clear(); }

void TCollection::Assign(const TPersistent& source) {
  const auto* other = dynamic_cast<const TCollection*>(&source);
  if (!other) return TPersistent::Assign(source);
  Clear();
  for (int i = 0; i < other->Count(); ++i) Add()->Assign(*other->Items(i));
}

}  // namespace vcl
