// TDialog: the non-visual dialog component through which modules ask their questions and
// show their messages ("StarteDialog" on the kind in DialogKind, the answer in
// MessageReturn), run the open and save file dialogs, and start the record search and the
// filter dialog on a data component of the definitions form.
#pragma once

#include <memory>
#include <string>

#include "vcl/Classes.h"
#include "vcl/Dialogs.h"

namespace kv {

class TDialog;

// The search and filter dialogs stand on the data grid, beside the table browser; that side
// plugs its maker in here (null: those two kinds fail with a German message). One instance
// per TDialog, made at its first search or filter dialog; it keeps the filter last entered.
class DataDialogs {
public:
  virtual ~DataDialogs() = default;
  // Both: true when the user confirmed.
  virtual bool Search(TDialog& dialog) = 0;
  virtual bool Filter(TDialog& dialog) = 0;
  virtual void ApplyFilter() = 0;
  virtual void ClearFilter() = 0;
};
using DataDialogsMaker = std::unique_ptr<DataDialogs> (*)();
void SetDataDialogsMaker(DataDialogsMaker maker);

class TDialog : public vcl::TComponent {
public:
  KV_CLASS(TDialog)
  explicit TDialog(vcl::TComponent* owner);
  ~TDialog() override;

  // Writing sets both file dialogs' name; reading gives the save dialog's.
  std::string DialogFileName() const { return m_saveFileName; }
  void SetDialogFileName(const std::string& name) { m_saveFileName = m_openFileName = name; }
  std::string DialogKind() const { return m_kind; }
  void SetDialogKind(const std::string& kind) { m_kind = kind; }
  std::string Order() const { return m_order; }
  // "executedialog", "applyfilter", "clearfilter" (the whole text); else "ungültiger Befehl".
  void SetOrder(const std::string& order);
  std::string Caption() const { return m_caption; }
  void SetCaption(const std::string& caption) { m_caption = caption; }
  std::string Buttons() const { return m_buttons; }
  void SetButtons(const std::string& buttons) { m_buttons = buttons; }
  vcl::TMsgDlgType MessageDialogType() const { return m_type; }
  void SetMessageDialogType(vcl::TMsgDlgType type) { m_type = type; }
  std::string MessageReturn() const { return m_return; }
  void SetMessageReturn(const std::string& word) { m_return = word; }
  std::string DataFileName() const { return m_dataFileName; }
  void SetDataFileName(const std::string& name) { m_dataFileName = name; }
  std::string FileTypes() const { return m_fileTypes; }
  void SetFileTypes(const std::string& types) { m_fileTypes = types; }

  // The modal result of the last "executedialog".
  int ResultCode() const { return m_code; }

  // The button set of a Buttons text: words cut at blank, comma or colon, unknown skipped.
  static vcl::TMsgDlgButtons ButtonsOf(const std::string& text);

private:
  void ExecuteDialog();
  int RunFileDialog(bool save);
  DataDialogs& Data();

  std::string m_openFileName, m_saveFileName, m_kind = "OpenDialog", m_order, m_caption, m_buttons;
  std::string m_return, m_dataFileName, m_fileTypes;
  vcl::TMsgDlgType m_type = vcl::mtWarning;
  int m_code = 0;
  std::unique_ptr<DataDialogs> m_data;
};

}  // namespace kv
