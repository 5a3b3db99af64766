// The record search dialog of the dialog component (the grid pack's search dialog): the
// data file's visible fields in a data grid, "Suche nach" choosing the index (and so the
// order) and "Suchzeichen" seeking the nearest key with every keystroke. The dialog moves
// the file itself; OK leaves it on the row found, Abbruch takes it back to where it stood.
// The choice of index lasts only while the dialog is open: the module's own order stays.
// SQL rows (a data file's SQL text, a query component) have no index: "Suche nach" names a
// field of the result, and each keystroke goes to the first row whose field's text begins
// with the characters, compared without case in memory; the statement never sees them.
#pragma once

#include "data/DataFile.h"
#include "data/DataRowSource.h"
#include "data/Query.h"
#include "vcl/DBGrids.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

#include <memory>
#include <string>
#include <vector>

namespace kv {

class TSearchDialogForm : public vcl::TForm {
public:
  KV_CLASS(TSearchDialogForm)
  // The file must be open, on its table or its SQL rows; the query open (kv::RuntimeError
  // otherwise).
  TSearchDialogForm(vcl::TComponent* owner, TDataFile& file);
  TSearchDialogForm(vcl::TComponent* owner, TKVQuery& query);
  ~TSearchDialogForm() override;

  vcl::TComboBox& SearchBy() const { return *m_searchBy; }
  vcl::TEdit& SearchChars() const { return *m_chars; }
  vcl::TCustomDBGrid& Grid() const { return *m_grid; }
  vcl::TLabel& Status() const { return *m_status; }

  // "Suche nach": the index of that line (its key fields by name), the record kept; the
  // typed characters are sought again in the new order (or, on SQL rows, in that field).
  void SearchByChange();
  // "Suchzeichen": the nearest key at or after the text in the chosen index; a key that
  // does not begin with the text shows "Keine Übereinstimmung gefunden".
  void SearchCharsChange();
  // Modal, or answered ("Suchen", the characters to seek). True when confirmed; the file
  // is back where it stood otherwise, and in its own index either way.
  bool Execute();

private:
  void BuildControls();
  void Connect();
  void OfferIndexes(const TDataFile& file);
  void OfferFields();
  void Seek(const std::string& text);
  bool SeekKey(const std::string& text);
  bool SeekRow(const std::string& text);
  void Moved();
  void Restore(bool toStart);

  TDataFile* m_file = nullptr;          // null for a query component
  db::TableCursor* m_table = nullptr;   // null on SQL rows
  db::QueryCursor* m_query = nullptr;   // the SQL rows, null on a table
  std::string m_ownIndex;
  std::optional<db::Bookmark> m_start;
  int m_startRow = -1;                     // on SQL rows
  std::vector<std::string> m_indexNames;  // per line of SearchBy, on a table
  std::vector<int> m_fieldNos;            // per line of SearchBy, on SQL rows
  vcl::TComboBox* m_searchBy = nullptr;
  vcl::TEdit* m_chars = nullptr;
  vcl::TCustomDBGrid* m_grid = nullptr;
  vcl::TLabel* m_status = nullptr;
  std::unique_ptr<DataRowSource> m_rows;
};

}  // namespace kv
