// The lookup button (LookupBtn.h).
#include "host/gui/LookupBtn.h"

#include "core/StrUtils.h"
#include "data/DataRowSource.h"
#include "data/FieldHelpers.h"
#include "data/Query.h"

namespace kv {

namespace {

constexpr int kLookupTag = 1000;
constexpr const char* kLookupSearchParameter = "lookupsuche";
constexpr std::uint16_t kLookupVkReturn = 13, kLookupVkEscape = 27, kLookupVkUp = 38, kLookupVkDown = 40;

bool LookupContainsNoCase(const std::string& text, const std::string& part) {
  return Lower(text).find(Lower(part)) != std::string::npos;
}

// A text as the query's parameter literal: quoted, its quotes doubled.
std::string LookupQuoted(const std::string& text) { return "'" + ReplaceAllExact(text, "'", "''") + "'"; }

// Accepts an optional leading minus, digits and at most one point, with at least one digit: "-1.5"
// and "5." pass, "-", "." and "1,5" do not. SearchChanged passes such a text on without quotes.
bool LookupIsNumber(const std::string& text) {
  if (text.empty()) return false;
  std::size_t i = text[0] == '-' ? 1 : 0;
  bool digit = false, point = false;
  for (; i < text.size(); ++i) {
    if (text[i] >= '0' && text[i] <= '9') digit = true;
    else if (text[i] == '.' && !point) point = true;
    else return false;
  }
  return digit;
}

}  // namespace

std::string LookupStatement(const std::string& lookupSql, const std::string& condition) {
  if (condition.empty()) return ReplaceAllText(lookupSql, ":LookupWhere", "");
  // The joined text brings its own leading blank and keyword, so it fits in the placeholder's
  // place as well as at the end: "select A from T" with "B = 1" becomes "select A from T WHERE B =
  // 1".
  const std::string joined = (LookupContainsNoCase(lookupSql, " where ") ? " AND " : " WHERE ") + condition;
  if (LookupContainsNoCase(lookupSql, ":lookupwhere")) return ReplaceAllText(lookupSql, ":LookupWhere", joined);
  return lookupSql + joined;
}

const vcl::TMetaClass& TLookupBtn::StaticClass() {
  static const vcl::TMetaClass meta = vcl::MetaClassOf<TLookupBtn, vcl::TBitBtn>("TLookupBtn");
  return meta;
}

TLookupBtn::TLookupBtn(vcl::TComponent* owner) : vcl::TBitBtn(owner) {
  OnClick() = vcl::TNotifyEvent([this](vcl::TObject*) { LookupClick(); });
}

// If the parent freed the grid first, Notification has already cleared m_grid and there is nothing
// to detach.
TLookupBtn::~TLookupBtn() {
  // The grid reads its rows until it goes; the rows follow the query.
  if (m_grid != nullptr) m_grid->SetRowSource(nullptr);
  m_rows.reset();
}

// Clears the pointer to a freed control, so that LookupClick, Conceal and the row callbacks can
// rely on their tests against null.
void TLookupBtn::Notification(vcl::TComponent* component, vcl::TOperation operation) {
  vcl::TBitBtn::Notification(component, operation);
  if (operation != vcl::opRemove) return;
  if (component == m_grid) m_grid = nullptr;
  if (component == m_edit) m_edit = nullptr;
}

// m_query marks that the controls were made. It is set once and stays set, so a later click only
// shows the controls that still exist and does not run the statement again.
void TLookupBtn::LookupClick() {
  if (m_query != nullptr) {
    if (m_edit != nullptr) m_edit->Show();
    if (m_grid != nullptr) m_grid->Show();
    return;
  }
  m_query = new TKVQuery(this);
  m_query->SetDatabaseName(DatabaseAlias);
  m_edit = new vcl::TEdit(this);
  m_edit->SetTag(kLookupTag);
  m_edit->SetBounds(Left(), Top(), GridWidth != 0 ? GridWidth : m_edit->Width(), m_edit->Height());
  m_edit->SetParent(Parent());
  m_edit->FreeNotification(this);
  m_edit->OnChange() = vcl::TNotifyEvent([this](vcl::TObject*) { SearchChanged(); });
  m_edit->OnKeyDown() = vcl::TKeyEvent([this](vcl::TObject* s, std::uint16_t& key, vcl::TShiftState) { KeyDownIn(s, key); });
  m_grid = new vcl::TCustomDBGrid(this);
  m_grid->SetTag(kLookupTag);
  // With a SearchField the grid starts below the edit, without one at the edit's own top: an edit
  // at 100 with height 21 puts the grid at 121 or at 100.
  const int top = SearchField.empty() ? m_edit->Top() : m_edit->Top() + m_edit->Height();
  m_grid->SetBounds(Left(), top, GridWidth != 0 ? GridWidth : m_grid->Width(), GridHeight != 0 ? GridHeight : m_grid->Height());
  m_grid->SetParent(Parent());
  m_grid->FreeNotification(this);
  m_grid->OnDblClick() = vcl::TNotifyEvent([this](vcl::TObject*) { TakeValue(); });
  m_grid->OnKeyDown() = vcl::TKeyEvent([this](vcl::TObject* s, std::uint16_t& key, vcl::TShiftState) { KeyDownIn(s, key); });
  m_grid->OnCalcCellColors() = vcl::TCalcCellColorsEvent(
      [this](vcl::TObject*, vcl::TGridColumn* column, vcl::TGridDrawState, bool, vcl::TFont* font, vcl::TBrush* brush) {
        // An empty SearchField colours nothing, not even a column whose own field name is empty.
        if (column == nullptr || Lower(column->FieldName()) != Lower(SearchField) || SearchField.empty()) return;
        brush->SetColor(vcl::clAqua);
        font->SetColor(vcl::clBlack);
      });
  m_rows = std::make_unique<DataRowSource>(*m_query);
  m_rows->SetOnChanged([this] {
    if (m_grid != nullptr) m_grid->DataChanged();
  });
  m_rows->SetOnLayoutChanged([this] {
    if (m_grid != nullptr) m_grid->LayoutChanged();
  });
  // Both callbacks are set and the rows attached before Reopen, so that whatever the rows report
  // while the query opens reaches the grid.
  m_grid->SetRowSource(m_rows.get());
  Reopen(LookupStatement(LookupSQL, ""), "");
}

// The query is closed before its text changes and opened again afterwards. Only the first,
// unfiltered statement comes without a parameter; SearchChanged passes at least the two quotes,
// even for an empty edit.
void TLookupBtn::Reopen(const std::string& sql, const std::string& parameter) {
  m_query->SetActive(false);
  m_query->SQL()->SetText(sql);
  if (!parameter.empty()) {
    m_query->SetParamName(kLookupSearchParameter);
    m_query->SetParamValue(parameter);
  }
  m_query->SetActive(true);
}

void TLookupBtn::SearchChanged() {
  if (m_query == nullptr || m_edit == nullptr) return;
  const std::string text = m_edit->Text();
  // The column's type as the open result gives it; a text column is searched by prefix.
  bool textColumn = true;
  if (m_query->Active()) {
    // The type has to be read before Reopen closes this result. With a closed query or an unknown
    // field the column counts as text.
    RecordDataSet& records = m_query->Records();
    const int field = records.FindField(SearchField);
    if (field >= 0) textColumn = db::IsTextType(records.FieldDefAt(field).type);
  }
  const std::string marker = std::string(":") + kLookupSearchParameter;
  const std::string condition = SearchField + (textColumn ? " LIKE " : " = ") + marker;
  // On a text column O'B becomes 'O''B%'; on any other column 12 goes as 12 and 1x as '1x'.
  const std::string value = textColumn ? LookupQuoted(text + "%") : LookupIsNumber(text) ? text : LookupQuoted(text);
  Reopen(LookupStatement(LookupSQL, condition), value);
}

void TLookupBtn::TakeValue() {
  if (m_query == nullptr) return;
  Conceal();
  std::string value;
  // With no row or no such field the value stays empty, but position and keys are still sent to
  // the target.
  if (m_query->Active() && !m_query->Query()->IsEmpty()) {
    RecordDataSet& records = m_query->Records();
    const int field = records.FindField(ResultField);
    if (field >= 0) value = DisplayTextOf(records.FieldDefAt(field).type, records.Get(field), "");
  }
  if (Target == nullptr) return;
  const std::string keys = Target->KeysAfterEscape() ? "\x1b" + KeySuffix : KeySuffix;
  // Column 10, row 5, value ABC and suffix X give "10 5 ABCX", with an escape character before the
  // X when the target asks for it.
  Target->SetInputTextXY(std::to_string(LookupX) + " " + std::to_string(LookupY) + " " + value + keys);
}

void TLookupBtn::Conceal() {
  if (m_edit != nullptr) m_edit->Hide();
  if (m_grid != nullptr) m_grid->Hide();
}

// A key handled here is set to 0, so that the control does not act on it as well. Up and Down move
// the query's row only from the edit, which lets the user choose a row while typing; in the grid
// they are left to the grid itself.
void TLookupBtn::KeyDownIn(vcl::TObject* sender, std::uint16_t& key) {
  if (key == kLookupVkReturn) {
    key = 0;
    TakeValue();
  } else if (key == kLookupVkEscape) {
    key = 0;
    Conceal();
  } else if (sender == m_edit && m_edit != nullptr && (key == kLookupVkDown || key == kLookupVkUp) && m_query->Active()) {
    if (key == kLookupVkDown) m_query->Query()->Next();
    else m_query->Query()->Prior();
    key = 0;
  }
}

}  // namespace kv
