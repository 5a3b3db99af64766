// TDialogMemo: the data-bound memo. Its lines are a list with the list controls' item
// properties and commands; at the end of loading it binds to the variable of its name, and
// leaving it (or a list change) writes its text into that variable and every other of the
// name. Without such a variable it stops there: the form's OnExit does not run.
#pragma once

#include "data/controls/FieldLink.h"
#include "vcl/StdCtrls.h"

#include <string>

namespace kv {

class TDialogMemo : public vcl::TMemo {
public:
  KV_CLASS(TDialogMemo)
  explicit TDialogMemo(vcl::TComponent* owner);

  std::string DataSet() const { return m_link.SourceName(); }
  void SetDataSet(const std::string& name);
  std::string DataField() const { return m_link.FieldName(); }
  void SetDataField(const std::string& name) { m_link.SetFieldName(name); }
  // Write only: binds to the buffer's source and remembers the buffer; null is ignored.
  TSatz* AnDatenSatz() const { return nullptr; }
  void SetAnDatenSatz(TSatz* buffer);
  TSatz* Buffer() const { return m_buffer; }

  // A number of the memo's own, not the caret's line.
  int ItemIndex() const { return m_itemIndex; }
  void SetItemIndex(int v) { m_itemIndex = v; }
  std::string Item() const;
  void SetItem(const std::string& v);
  std::string NewItem() const { return m_newItem; }
  void SetNewItem(const std::string& v);
  int ItemCount() const { return Lines()->Count(); }
  void SetItemCount(int v);
  std::string Order() const { return m_order; }
  void SetOrder(const std::string& v);
  bool InsertMode() const { return !Overwrite(); }
  void SetInsertMode(bool v) { SetOverwrite(!v); }

  FieldLink& Link() { return m_link; }
  void Loaded() override;
  // Binding by name, tried whatever the memo is bound to.
  void CompleteLoading();
  // Writes the text into its field and every other variable of the memo's name, then runs
  // the form's OnExit; false (nothing written, no OnExit) without such a variable.
  bool WriteBack();
  // The whole text into the memo's own field (a list written into its lines by "writeto").
  void StoreText();
  void DoExit() override;
  void KeyDown(std::uint16_t& key, vcl::TShiftState shift) override;

private:
  void ShowField();

  FieldLink m_link;
  TSatz* m_buffer = nullptr;
  int m_itemIndex = 0;
  std::string m_newItem;
  std::string m_order;
  bool m_showing = false;
  // While the memo writes its lines into its field: the text written and the line count.
  const std::string* m_written = nullptr;
  int m_writtenCount = 0;
};

}  // namespace kv
