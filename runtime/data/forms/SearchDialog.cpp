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

db::TableCursor& SearchedTable(TDataFile& file) {
  db::TableCursor* table = file.Table();
  if (!table || !table->Active()) throw RuntimeError("Operation bei geschlossener DatenDatei nicht ausführbar.");
  return *table;
}

std::string IndexLine(const db::IndexDef& index) {
  std::string line;
  for (const std::string& f : index.fields) line += (line.empty() ? "" : ";") + f;
  return line;
}

// The key the characters give for the index's first field; none when the field cannot
// read them (letters for a number).
std::optional<db::Value> SearchKey(const db::TableCursor& table, const std::string& text) {
  const db::IndexDef* index = table.CurrentIndex();
  if (!index || index->fieldNos.empty()) return std::nullopt;
  try {
    return ValueFromText(table.Def().fields[static_cast<std::size_t>(index->fieldNos.front())], text);
  } catch (const std::exception&) {
    return std::nullopt;
  }
}

}  // namespace

TSearchDialogForm::TSearchDialogForm(TComponent* owner, TDataFile& file)
    : TForm(owner), m_file(file), m_table(SearchedTable(file)), m_ownIndex(m_table.IndexName()) {
  const GridTexts& t = GridIntl();
  SetName("wwSearchDialog");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetVisible(false);
  if (!m_table.IsEmpty()) m_start = m_table.GetBookmark();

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

  // Another order would turn a range or a master link onto another field: then only the
  // file's own index is offered.
  const bool ownOnly = !file.Range().empty() || !file.MasterSource().empty();
  const db::IndexDef* current = m_table.CurrentIndex();
  for (const db::IndexDef& index : m_table.Def().indexes) {
    if (index.fields.empty() || (ownOnly && &index != current)) continue;
    m_indexNames.push_back(index.name);
    m_searchBy->Items()->Add(IndexLine(index));
    if (&index == current) m_searchBy->SetItemIndex(m_searchBy->Items()->Count() - 1);
  }
  m_searchBy->OnChange() = TNotifyEvent([this](TObject*) { SearchByChange(); });
  m_chars->OnChange() = TNotifyEvent([this](TObject*) { SearchCharsChange(); });

  m_grid = new TCustomDBGrid(this);
  m_grid->SetName("wwDBGrid1");
  m_grid->SetParent(this);
  // The file's visible fields, the record its current row.
  m_rows = std::make_unique<DataRowSource>(file);
  m_rows->SetOnChanged([this] { m_grid->DataChanged(); });
  m_grid->SetRowSource(m_rows.get());
  int width = 0;
  for (const GridColumnInfo& column : m_grid->ColumnInfos()) width += column.width + 1;
  // At most three quarters of the screen's width.
  const int widest = Screen().Width() / 4 * 3;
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

TSearchDialogForm::~TSearchDialogForm() {
  if (m_grid) m_grid->SetRowSource(nullptr);
}

void TSearchDialogForm::SearchByChange() {
  const int line = m_searchBy->ItemIndex();
  if (line < 0 || line >= static_cast<int>(m_indexNames.size())) return;
  const std::string& name = m_indexNames[static_cast<std::size_t>(line)];
  if (m_table.IndexName() != name) m_file.SelectIndexKeepingRecord(name);
  m_grid->DataChanged();
  if (!m_chars->Text().empty()) Seek(m_chars->Text());
}

void TSearchDialogForm::SearchCharsChange() { Seek(m_chars->Text()); }

void TSearchDialogForm::Seek(const std::string& text) {
  bool matched = true;
  if (text.empty()) {
    m_table.First();
  } else if (const std::optional<db::Value> key = SearchKey(m_table, text)) {
    m_table.FindNearest({*key});
    const db::IndexDef& index = *m_table.CurrentIndex();
    const db::FieldDef& field = m_table.Def().fields[static_cast<std::size_t>(index.fieldNos.front())];
    const db::Value& found = m_table.Field(index.fieldNos.front());
    if (m_table.IsEmpty()) matched = false;
    else if (db::IsTextType(field.type)) {
      const std::string head = found.AsText().substr(0, text.size());
      matched = db::CompareText(head, text, index.caseInsensitive) == 0;
    } else {
      matched = found.AsFloat() == key->AsFloat();
    }
  } else {
    matched = false;
  }
  m_status->SetCaption(matched ? "" : GridIntl().LocateNoMatches);
  m_file.RecordChanged();
  m_grid->DataChanged();
}

void TSearchDialogForm::Restore(bool toStart) {
  if (m_table.IndexName() != m_ownIndex) m_file.SelectIndexKeepingRecord(m_ownIndex);
  if (toStart && m_start) m_table.GotoBookmark(*m_start);
  m_file.RecordChanged();
}

bool TSearchDialogForm::Execute() {
  ModalDialogRequest request{"Suchen", Caption(), m_searchBy->Text(), m_chars->Text()};
  // Kept by the asker beyond the dialog: it holds copies only.
  const db::IndexDef* index = m_table.CurrentIndex();
  if (index && !index->fieldNos.empty()) {
    request.refusal = [field = m_table.Def().fields[static_cast<std::size_t>(index->fieldNos.front())],
                       line = m_searchBy->Text()](const std::string& answer) -> std::string {
      try {
        if (!answer.empty()) (void)ValueFromText(field, answer);
      } catch (const std::exception&) {
        return "'" + answer + "' ist kein Schlüssel für " + line;
      }
      return {};
    };
  }
  if (const std::optional<ModalDialogAnswer> answer = AnswerModalDialog(request)) {
    if (*answer) {
      const bool same = m_chars->Text() == **answer;
      m_chars->SetText(**answer);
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
