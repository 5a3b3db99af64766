/*
 * Runs an incremental search over either a table cursor in index order or the rows of a query
 * cursor. The constructors settle which of the two is set, and later steps branch on that. They
 * then build the controls, fill the list of indexes or fields, and connect the change events last.
 * Typing or choosing a line leads to Seek, which hands over to SeekKey or SeekRow, shows whether
 * there was a match and refreshes the views. Execute wraps a whole session and ends through
 * Restore, which undoes the change of index and, when cancelled, the move.
 */
#include "data/forms/SearchDialog.h"

#include "core/RuntimeError.h"
#include "db/Collation.h"
#include "vcl/Dialogs.h"
#include "vcl/GridTexts.h"
#include "vcl/Screen.h"

#include <algorithm>
#include <exception>

namespace kv {

using namespace vcl;

const TMetaClass& TSearchDialogForm::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TSearchDialogForm, TForm>("TSearchDialogForm");
  return meta;
}

namespace {

// Joins the key fields with semicolons, so an index on NAME and CITY is listed as "NAME;CITY".
std::string IndexLine(const db::IndexDef& index) {
  std::string line;
  for (const std::string& f : index.fields) line += (line.empty() ? "" : ";") + f;
  return line;
}

// The key the characters give for the index's first field; none when the field cannot
// read them (letters for a number).
std::optional<db::Value> SearchKey(const db::TableCursor& table, const std::string& text) {
  const db::IndexDef* index = table.CurrentIndex();
  // Without a current index or a key field there is nothing to convert the text for; SeekKey
  // reports this as no match.
  if (!index || index->fieldNos.empty()) return std::nullopt;
  try {
    return ValueFromText(table.Def().fields[static_cast<std::size_t>(index->fieldNos.front())], text);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

TSearchDialogForm::TSearchDialogForm(TComponent* owner, TDataFile& file) : TForm(owner), m_file(&file) {
  // An active table takes precedence, and the query is looked at only without one, so testing
  // m_table alone is enough to tell the two modes apart.
  m_table = file.Table() && file.Table()->Active() ? file.Table() : nullptr;
  m_query = !m_table && file.Query() && file.Query()->Active() ? file.Query() : nullptr;
  if (!m_table && !m_query) throw RuntimeError("Operation bei geschlossener DatenDatei nicht ausführbar.");
  m_rows = std::make_unique<DataRowSource>(file);
  // Needs the cursor and m_rows already set: it records the starting position and attaches the
  // grid to the row source.
  BuildControls();
  m_table ? OfferIndexes(file) : OfferFields();
  // Connected after the list is filled, so filling it cannot start a search.
  Connect();
}

TSearchDialogForm::TSearchDialogForm(TComponent* owner, TKVQuery& query) : TForm(owner), m_query(query.Query()) {
  if (!m_query || !m_query->Active()) throw RuntimeError("Abfrage ist nicht geöffnet");
  m_rows = std::make_unique<DataRowSource>(query);
  BuildControls();
  OfferFields();
  Connect();
}

void TSearchDialogForm::BuildControls() {
  const GridTexts& t = GridIntl();
  SetName("wwSearchDialog");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetVisible(false);
  // The position is taken before any seek can move the cursor. An empty table leaves m_start
  // unset, and Restore then skips the bookmark.
  if (m_table) {
    m_ownIndex = m_table->IndexName();
    if (!m_table->IsEmpty()) m_start = m_table->GetBookmark();
  } else {
    m_startRow = m_query->RecNo();
  }

  auto* group = new TGroupBox(this);  // the controls grouped
  group->SetName("SearchGroup");
  group->SetParent(this);
  auto* byLabel = new TLabel(this);
  byLabel->SetName("SearchByLabel");
  byLabel->SetParent(group);
  byLabel->SetCaption(t.SearchByLabel);
  byLabel->SetBounds(8, 16, 120, 16);
  m_searchBy = new TComboBox(this);
  m_searchBy->SetName("SearchByCombo");
  m_searchBy->SetParent(group);
  m_searchBy->SetStyle(csDropDownList);
  m_searchBy->SetHint(t.SearchByHint);
  m_searchBy->SetBounds(8, 34, 160, 21);
  auto* charLabel = new TLabel(this);
  charLabel->SetName("SearchCharLabel");
  charLabel->SetParent(group);
  charLabel->SetCaption(t.SearchCharLabel);
  charLabel->SetBounds(180, 16, 120, 16);
  m_chars = new TEdit(this);
  m_chars->SetName("SearchCharEdit");
  m_chars->SetParent(group);
  m_chars->SetHint(t.SearchCharHint);
  m_chars->SetBounds(180, 34, 160, 21);
  m_status = new TLabel(this);
  m_status->SetName("MatchLabel");
  m_status->SetParent(group);
  m_status->SetBounds(350, 37, 200, 16);
  m_status->SetCaption("");

  m_grid = new TCustomDBGrid(this);
  m_grid->SetName("wwDBGrid1");
  m_grid->SetParent(this);
  // The visible fields, the record its current row.
  m_rows->SetOnChanged([this] { m_grid->DataChanged(); });
  m_grid->SetRowSource(m_rows.get());
  int width = 0;
  for (const GridColumnInfo& column : m_grid->ColumnInfos()) width += column.width + 1;
  // At most three quarters of the screen's width.
  const int widest = Screen().Width() / 4 * 3;
  // The minimum is applied before the cap, so the screen wins: columns adding up to 900 ask for
  // 940 but get 768 on a screen 1024 wide, and a screen 640 wide gives 480 despite the minimum of
  // 560.
  width = std::max(width + 40, 560);
  if (widest > 0) width = std::min(width, widest);
  SetClientWidth(width);
  SetClientHeight(360);
  group->SetBounds(8, 8, width - 16, 64);
  m_grid->SetBounds(8, 80, width - 16, 236);

  auto* ok = new TButton(this);
  ok->SetName("OKBtn");
  ok->SetParent(this);
  ok->SetCaption(t.BtnOKCaption);
  ok->SetModalResult(mrOk);
  ok->SetDefault(true);
  ok->SetBounds(width - 170, 326, 75, 25);
  auto* cancel = new TButton(this);
  cancel->SetName("CancelBtn");
  cancel->SetParent(this);
  cancel->SetCaption(t.BtnCancelCaption);
  cancel->SetModalResult(mrCancel);
  cancel->SetCancel(true);
  cancel->SetBounds(width - 88, 326, 75, 25);
  SetActiveControl(m_chars);
}

void TSearchDialogForm::OfferIndexes(const TDataFile& file) {
  // Another order would turn a range or a master link onto another field: then only the
  // file's own index is offered.
  const bool ownOnly = !file.Range().empty() || !file.MasterSource().empty();
  const db::IndexDef* current = m_table->CurrentIndex();
  for (const db::IndexDef& index : m_table->Def().indexes) {
    // The current index is recognised by address, which relies on CurrentIndex pointing into this
    // same list.
    if (index.fields.empty() || (ownOnly && &index != current)) continue;
    // Grows in step with the combo box, so a line number there is also the position in
    // m_indexNames.
    m_indexNames.push_back(index.name);
    m_searchBy->Items()->Add(IndexLine(index));
    if (&index == current) m_searchBy->SetItemIndex(m_searchBy->Items()->Count() - 1);
  }
}

void TSearchDialogForm::OfferFields() {
  // Pictures and other bytes have no text to begin with the characters.
  for (int i = 0; i < m_query->FieldCount(); ++i) {
    const db::FieldDef& field = m_query->FieldDefAt(i);
    if (db::IsBlobType(field.type)) continue;
    // Lines and field numbers drift apart once a field is skipped: with NAME, a picture and CITY,
    // the list holds 0 and 2.
    m_fieldNos.push_back(i);
    m_searchBy->Items()->Add(field.name);
  }
  if (!m_fieldNos.empty()) m_searchBy->SetItemIndex(0);
}

void TSearchDialogForm::Connect() {
  m_searchBy->OnChange() = TNotifyEvent([this](TObject*) { SearchByChange(); });
  m_chars->OnChange() = TNotifyEvent([this](TObject*) { SearchCharsChange(); });
}

TSearchDialogForm::~TSearchDialogForm() {
  // m_rows is destroyed before the TForm base frees the grid it owns, so the grid must let go of
  // the row source first.
  if (m_grid) m_grid->SetRowSource(nullptr);
}

void TSearchDialogForm::SearchByChange() {
  const int line = m_searchBy->ItemIndex();
  if (m_table) {
    if (line < 0 || line >= static_cast<int>(m_indexNames.size())) return;
    const std::string& name = m_indexNames[static_cast<std::size_t>(line)];
    if (m_table->IndexName() != name) m_file->SelectIndexKeepingRecord(name);
    m_grid->DataChanged();
  }
  // An empty text is not sought here, since Seek would jump to the first record and lose the one
  // just kept.
  if (!m_chars->Text().empty()) Seek(m_chars->Text());
}

void TSearchDialogForm::SearchCharsChange() { Seek(m_chars->Text()); }

void TSearchDialogForm::Seek(const std::string& text) {
  const bool matched = m_table ? SeekKey(text) : SeekRow(text);
  m_status->SetCaption(matched ? "" : GridIntl().LocateNoMatches);
  // Also needed without a match, because SeekKey may have moved the cursor to the nearest key.
  Moved();
}

bool TSearchDialogForm::SeekKey(const std::string& text) {
  if (text.empty()) {
    m_table->First();
    return true;
  }
  const std::optional<db::Value> key = SearchKey(*m_table, text);
  if (!key) return false;
  // Only the first key field is given, even when the index has several.
  m_table->FindNearest({*key});
  if (m_table->IsEmpty()) return false;
  const db::IndexDef& index = *m_table->CurrentIndex();
  const db::FieldDef& field = m_table->Def().fields[static_cast<std::size_t>(index.fieldNos.front())];
  const db::Value& found = m_table->Field(index.fieldNos.front());
  // Numbers and other non-text keys must be equal, not merely begin alike: 12 sought among 10 and
  // 15 lands on 15 and counts as no match.
  if (!db::IsTextType(field.type)) return found.AsFloat() == key->AsFloat();
  const std::string head = found.AsText().substr(0, text.size());
  // Case is treated as the index treats it. "Mo" landing on "Nolte" compares "No" with "Mo" and
  // fails, though the cursor stays on "Nolte".
  return db::CompareText(head, text, index.caseInsensitive) == 0;
}

// The first row whose field's text begins with the characters; without one the record
// stays where it is.
bool TSearchDialogForm::SeekRow(const std::string& text) {
  const int line = m_searchBy->ItemIndex();
  if (line < 0 || line >= static_cast<int>(m_fieldNos.size())) return false;
  if (text.empty()) {
    m_query->First();
    return !m_query->IsEmpty();
  }
  const int fieldNo = m_fieldNos[static_cast<std::size_t>(line)];
  const db::TFieldType type = m_query->FieldDefAt(fieldNo).type;
  // Starts at row 0 on every call and ends when RowAt has no more rows, so a longer text may find
  // an earlier or later row than before, and a miss reads the whole result.
  for (int row = 0;; ++row) {
    const std::vector<db::Value>* values = m_query->RowAt(row);
    if (!values) return false;
    const std::string shown = ValueText(type, (*values)[static_cast<std::size_t>(fieldNo)]);
    if (shown.size() >= text.size() && db::CompareText(shown.substr(0, text.size()), text, true) == 0) {
      m_query->MoveTo(row);
      return true;
    }
  }
}

void TSearchDialogForm::Moved() {
  if (m_file) m_file->RecordChanged();
  m_grid->DataChanged();
}

void TSearchDialogForm::Restore(bool toStart) {
  if (m_table) {
    // The own order returns even after OK; the bookmark was taken in that order, so it is used
    // only afterwards.
    if (m_table->IndexName() != m_ownIndex) m_file->SelectIndexKeepingRecord(m_ownIndex);
    if (toStart && m_start) m_table->GotoBookmark(*m_start);
  } else if (toStart && m_startRow >= 0) {
    m_query->MoveTo(m_startRow);
  }
  if (m_file) m_file->RecordChanged();
}

bool TSearchDialogForm::Execute() {
  ModalDialogRequest request{"Suchen", Caption(), m_searchBy->Text(), m_chars->Text()};
  // Kept by the asker beyond the dialog: it holds copies only. SQL rows take any text.
  const db::IndexDef* index = m_table ? m_table->CurrentIndex() : nullptr;
  if (index && !index->fieldNos.empty()) {
    request.refusal = [field = m_table->Def().fields[static_cast<std::size_t>(index->fieldNos.front())],
                       line = m_searchBy->Text()](const std::string& answer) -> std::string {
      try {
        if (!answer.empty()) (void)ValueFromText(field, answer);
      } catch (const std::exception&) {
        return "'" + answer + "' ist kein Schlüssel für " + line;
      }
      return {};
    };
  }
  // The outer optional is empty when nobody answers in place of the user, and the form is shown;
  // the inner one is empty when the answer is to cancel.
  if (const std::optional<ModalDialogAnswer> answer = AnswerModalDialog(request)) {
    if (*answer) {
      const bool same = m_chars->Text() == **answer;
      m_chars->SetText(**answer);
      // Setting an unchanged text is not relied on to raise OnChange, so the search is started by
      // hand; a different text is sought through SearchCharsChange.
      if (same) Seek(**answer);
    }
    Restore(!*answer);
    return answer->has_value();
  }
  const bool confirmed = ShowModal() == mrOk;
  Restore(!confirmed);
  return confirmed;
}

}  // namespace kv
