/*
 * Drives an edit field with a drop-down grid over another data file. Rebind is the centre:
 * property writes, the refresh command and the end of loading lead to it, and it renews the field
 * link, the column list and, once the grid exists, the grid's row source. DropDown builds form and
 * grid at its first call and calls Rebind again to fill them. CloseUp takes the way back, from the
 * grid's current record into the linked field and the edit text. The row source belongs to the
 * combo, while the grid merely points to it, so it has to be detached before the rows go.
 */
#include "data/controls/KVLookupCombo.h"

#include "core/KeywordList.h"
#include "core/StrUtils.h"
#include "data/DataFile.h"
#include "data/DataRowSource.h"
#include "data/MemDataSet.h"
#include "vcl/DBGrids.h"

#include <cstdlib>

namespace kv {

namespace {

// Windows virtual-key codes, as the key handlers receive them.
constexpr std::uint16_t kLookupVkReturn = 0x0D;
constexpr std::uint16_t kLookupVkEscape = 0x1B;
constexpr std::uint16_t kLookupVkDown = 0x28;
constexpr std::uint16_t kLookupVkF4 = 0x73;
constexpr int kLookupCharWidth = 7;  // pixels of a character of the list's font

// Strips blanks only, not tabs. Once a first non-blank is found a last one exists too, so the
// length cannot underflow: "  AB " has first 2 and last 3, which gives 2 characters.
std::string LookupTrimmed(const std::string& text) {
  const std::size_t first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

struct LookupColumn {
  std::string field;
  int width = 10;  // characters
};

// "FELD;breite": anything after a second semicolon is ignored; a line without a field name
// is skipped, a width that is no number gives ten characters.
std::vector<LookupColumn> LookupColumnsOf(const vcl::TStrings& lines) {
  std::vector<LookupColumn> columns;
  for (int i = 0; i < lines.Count(); ++i) {
    const std::string line = lines.Get(i);
    const std::size_t semi = line.find(';');
    LookupColumn c;
    // Without a semicolon find gives npos, and substr then takes the whole line.
    c.field = LookupTrimmed(line.substr(0, semi));
    if (c.field.empty()) continue;
    if (semi != std::string::npos) {
      const std::string rest = line.substr(semi + 1);
      const std::string width = LookupTrimmed(rest.substr(0, rest.find(';')));
      char* end = nullptr;
      const long n = std::strtol(width.c_str(), &end, 10);
      // The number must use up the whole text and lie in 1 to 999. "12a", "0" and "1000" all leave
      // the width at 10.
      if (!width.empty() && end && *end == '\0' && n > 0 && n < 1000) c.width = static_cast<int>(n);
    }
    columns.push_back(c);
  }
  return columns;
}

}  // namespace

// The lookup file's rows in the columns of VisibleFields, with or without titles.
class LookupComboRows : public vcl::GridRowSource {
public:
  // The names are copied out of m_columns, which is kept as well because Columns needs the widths
  // later.
  LookupComboRows(TDataFile& file, std::vector<LookupColumn> columns, bool titles)
      : m_rows(file), m_columns(std::move(columns)), m_titles(titles) {
    std::vector<std::string> names;
    for (const LookupColumn& c : m_columns) names.push_back(c.field);
    m_rows.SetFieldNames(std::move(names));
  }
  std::vector<vcl::GridColumnInfo> Columns() override {
    std::vector<vcl::GridColumnInfo> infos = m_rows.Columns();
    // Both lists are matched by position, and the shorter one ends the loop.
    for (std::size_t i = 0; i < infos.size() && i < m_columns.size(); ++i) {
      // Characters become pixels with 4 to spare: 10 characters give 10 * 7 + 4 = 74.
      infos[i].width = m_columns[i].width * kLookupCharWidth + 4;
      infos[i].title = m_titles ? m_columns[i].field : std::string();
    }
    return infos;
  }
  vcl::GridPage Page(int before, int after) override { return m_rows.Page(before, after); }
  int MoveBy(int delta) override { return m_rows.MoveBy(delta); }
  void MoveToEdge(bool last) override { m_rows.MoveToEdge(last); }
  DataRowSource& Rows() { return m_rows; }

private:
  DataRowSource m_rows;
  std::vector<LookupColumn> m_columns;
  bool m_titles;
};

const vcl::TMetaClass& TKVLookupCombo::StaticClass() {
  using L = TKVLookupCombo;
  // EditText and Order are marked as not stored: the one is the current input, and writing the
  // other runs a command.
  static const vcl::TMetaClass meta = vcl::MetaClassOf<L, vcl::TEdit>("TKVLookupCombo").Props({
      vcl::Prop("DataSetName", &L::DataSetName, &L::SetDataSetName),
      vcl::Prop("DataField", &L::DataField, &L::SetDataField),
      vcl::Prop("LookupFile", &L::LookupFile, &L::SetLookupFile),
      vcl::Prop("LookupDataField", &L::LookupDataField, &L::SetLookupDataField),
      vcl::Prop("VisibleFields", &L::VisibleFields, &L::SetVisibleFields),
      vcl::Prop("EditText", &L::EditText, &L::SetEditText, vcl::Stored<L>{false}),
      vcl::Prop("Order", &L::Order, &L::SetOrder, vcl::Stored<L>{false}),
      vcl::Prop("ShowTitles", &L::ShowTitles, &L::SetShowTitles, vcl::Default{true}),
  }).FinishedByLoaded();
  return meta;
}

TKVLookupCombo::TKVLookupCombo(vcl::TComponent* owner)
    : vcl::TEdit(owner), m_visibleFields(std::make_unique<vcl::TStringList>()) {
  m_link.OnChange = [this] { ShowField(); };
  // SetVisibleFields only assigns to the list, so this handler is what brings new columns into the
  // grid. It also catches lines edited in place through VisibleFields.
  m_visibleFields->OnChange() = vcl::TNotifyEvent([this](vcl::TObject*) {
    if (!IsLoading()) Rebind(false);
  });
}

TKVLookupCombo::~TKVLookupCombo() {
  // The members, m_rows among them, are destroyed before the base class frees the owned form and
  // its grid. Without this the grid would outlive its row source and still point to it.
  if (m_grid) m_grid->SetRowSource(nullptr);
}

void TKVLookupCombo::SetDataSetName(const std::string& v) {
  m_dataSetName = v;
  Rebind(false);
}

void TKVLookupCombo::SetLookupFile(const std::string& v) {
  m_lookupFile = v;
  Rebind(false);
}

void TKVLookupCombo::SetLookupDataField(const std::string& v) {
  m_lookupDataField = v;
  Rebind(false);
}

void TKVLookupCombo::SetShowTitles(bool v) {
  m_showTitles = v;
  if (!IsLoading()) Rebind(false);
}

// A command that is neither of the two is kept in Order and otherwise ignored, without an error.
void TKVLookupCombo::SetOrder(const std::string& v) {
  m_order = v;
  const std::string command = Lower(TranslateToEnglish(v));
  if (command == "dropdown") {
    DropDown();
  } else if (command == "refresh") {
    Rebind(false);
    Invalidate();
  }
}

TDataFile* TKVLookupCombo::LookupTable() const {
  // Null both for an empty name and for a component that is not a data file; callers have to test
  // it.
  return m_lookupFile.empty() ? nullptr : dynamic_cast<TDataFile*>(FindDefinitionComponent(m_lookupFile));
}

void TKVLookupCombo::Loaded() {
  vcl::TEdit::Loaded();
  Rebind(true);
}

void TKVLookupCombo::Rebind(bool atLoad) {
  // While the form is being read, the components named here may not exist yet. Setters can
  // therefore call this freely, and Loaded makes up for it.
  if (IsLoading()) return;
  TDataFile* table = LookupTable();
  if (!m_dataSetName.empty())
    if (BoundSource* source = FindDataSource(m_dataSetName)) m_link.BindTo(source);
  m_selected.clear();
  const std::vector<LookupColumn> columns = LookupColumnsOf(*m_visibleFields);
  // The field name also serves as title, so "KUNDE;25" becomes KUNDE, tab, 25, tab, KUNDE.
  for (const LookupColumn& c : columns) m_selected.push_back(c.field + "\t" + std::to_string(c.width) + "\t" + c.field);
  if (m_grid) {
    // The grid lets go of the old rows before they are freed. With no lookup table it stays
    // without a source.
    m_grid->SetRowSource(nullptr);
    m_rows.reset();
    if (table) {
      m_rows = std::make_unique<LookupComboRows>(*table, columns, m_showTitles);
      // These callbacks use m_grid unchecked. That holds because rows are made only inside the
      // test for a grid.
      m_rows->Rows().SetOnChanged([this] { m_grid->DataChanged(); });
      m_rows->Rows().SetOnLayoutChanged([this] { m_grid->LayoutChanged(); });
      m_grid->SetRowSource(m_rows.get());
    }
    FitGrid();
  }
  // Opening and closing at once builds the form and the grid already at load. DropDown comes back
  // here with atLoad false, so this does not recurse.
  if (atLoad && table && table->Active()) {
    DropDown();
    CloseUp(false);
  }
}

void TKVLookupCombo::FitGrid() {
  if (!m_grid) return;
  vcl::TGridOptions options = m_grid->Options();
  // Lines separate columns and rows only from two columns on; a single column looks like a plain
  // list.
  const bool lines = m_selected.size() >= 2;
  for (vcl::TGridOption o : {vcl::goVertLine, vcl::goHorzLine, vcl::goFixedVertLine, vcl::goFixedHorzLine})
    lines ? options.Include(o) : options.Exclude(o);
  m_grid->SetOptions(options);
  // Row 0 is the title row. Height 0 hides it, and the other branch brings it back after titles
  // were off.
  if (!m_showTitles) m_grid->SetRowHeights(0, 0);
  else m_grid->SetRowHeights(0, m_grid->DefaultRowHeight());
}

bool TKVLookupCombo::DroppedDown() const { return m_dropDown && m_dropDown->Visible(); }

void TKVLookupCombo::DropDown() {
  // Built once and then only hidden and shown, so the grid pointer stays the same between
  // openings.
  if (!m_dropDown) {
    m_dropDown = new vcl::TForm(this);
    m_dropDown->SetName("LookupDropDown");
    m_dropDown->SetBorderStyle(vcl::bsNone);
    m_dropDown->SetVisible(false);
    m_grid = new vcl::TCustomDBGrid(m_dropDown);
    m_grid->SetName("LookupGrid");
    m_grid->SetParent(m_dropDown);
    m_grid->SetAlign(vcl::alClient);
    m_grid->SetIndicator(false);
    m_grid->OnDblClick() = vcl::TNotifyEvent([this](vcl::TObject*) { CloseUp(true); });
    m_grid->OnKeyDown() = vcl::TKeyEvent([this](vcl::TObject*, std::uint16_t& key, vcl::TShiftState) {
      if (key == kLookupVkReturn || key == kLookupVkEscape) {
        // Read before key is cleared, or the choice would be lost. The zero marks the key as
        // handled.
        const bool choose = key == kLookupVkReturn;
        key = 0;
        CloseUp(choose);
      }
    });
    // The Rebind calls before this one found no grid and set only m_selected; this one attaches
    // the rows.
    Rebind(false);
  }
  // 4 pixels of frame plus each column and its line: columns of 74 and 39 pixels give 4 + 75 + 40
  // = 119. The list is never narrower than the edit field, and its height is reckoned for eight
  // rows of default height.
  int width = 4;
  for (const vcl::GridColumnInfo& c : m_grid->ColumnInfos()) width += c.width + 1;
  m_dropDown->SetBounds(Left(), Top() + Height(), std::max(width, Width()), 8 * (m_grid->DefaultRowHeight() + 1) + 4);
  m_dropDown->Show();
  m_grid->DataChanged();
}

// The list closes in any case. The value is taken only if the lookup field is named and found and
// the grid stands on a record; otherwise text and field stay as they were.
void TKVLookupCombo::CloseUp(bool choose) {
  if (!m_dropDown) return;
  m_dropDown->Hide();
  if (!choose || !m_rows) return;
  RecordDataSet* records = m_rows->Rows().Records();
  const int at = records && !m_lookupDataField.empty() ? records->FindField(m_lookupDataField) : -1;
  if (at < 0 || !m_rows->Rows().HasRecord()) return;
  // Formatted by the type of the lookup field, not of the field it is written to.
  const std::string text = ValueText(records->FieldDefAt(at).type, records->Get(at));
  // An unbound link is passed over, so the combo also works as a plain edit field with a list.
  if (m_link.FieldIndex() >= 0) m_link.SetFieldText(text);
  SetText(text);
  Change();
}

void TKVLookupCombo::ShowField() {
  // No value from the link means that the edit text is left alone.
  if (const std::optional<std::string> text = m_link.ChangedFieldText(Text())) SetText(*text);
}

void TKVLookupCombo::KeyDown(std::uint16_t& key, vcl::TShiftState shift) {
  // F4 and Alt+Down toggle the list. Closing this way chooses nothing.
  if (key == kLookupVkF4 || (key == kLookupVkDown && shift.Contains(vcl::ssAlt))) {
    key = 0;
    DroppedDown() ? CloseUp(false) : DropDown();
    return;
  }
  vcl::TEdit::KeyDown(key, shift);
}

}  // namespace kv
