// TTextList: an invisible list of text lines with the item properties of the list controls
// and the list commands through Order.
#pragma once

#include <memory>
#include <string>

#include "vcl/Classes.h"
#include "vcl/Strings.h"

namespace kv {

class TTextList : public vcl::TComponent {
public:
  KV_CLASS(TTextList)
  explicit TTextList(vcl::TComponent* owner);
  ~TTextList() override;

  vcl::TStrings* Lines() const { return m_lines.get(); }
  void SetLines(vcl::TStrings* v) { m_lines->Assign(*v); }
  // Kept as written, without a range check.
  int ItemIndex() const { return m_itemIndex; }
  void SetItemIndex(int v) { m_itemIndex = v; }
  // The line at ItemIndex, empty when it is negative or beyond the end.
  std::string Item() const;
  // ItemIndex becomes the first equal line's index, -1 when none.
  void SetItem(const std::string& v);
  const std::string& NewItem() const { return m_newItem; }
  void SetNewItem(const std::string& v);
  int ItemCount() const { return m_lines->Count(); }
  // A smaller count cuts the list; a larger one (or a negative one) changes nothing.
  void SetItemCount(int v);
  const std::string& Order() const { return m_order; }
  void SetOrder(const std::string& v);

private:
  std::unique_ptr<vcl::TStringList> m_lines;
  int m_itemIndex = -1;
  std::string m_newItem;
  std::string m_order;
};

}  // namespace kv
