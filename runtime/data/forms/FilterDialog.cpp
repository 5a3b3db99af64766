/*
 * Builds a filter dialog in code and keeps its controls in step with a set of criteria. The
 * criteria are the state and the controls only a view: a click or an edit changes the current
 * field's criterion, and ShowCriterion writes that criterion back into the controls. While it does
 * so m_showing is set, and the handlers return at once. FillFieldList renews the list of fields
 * and has to run whenever the order, the selection or the current field changes. The dialog works
 * on the criteria passed to it by value.
 */
#include "data/forms/FilterDialog.h"

#include "base/AnsiCase.h"
#include "vcl/ExtCtrls.h"
#include "vcl/GridTexts.h"

#include <algorithm>
#include <functional>

namespace kv {

using namespace vcl;

const TMetaClass& TFilterDialogForm::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TFilterDialogForm, TForm>("TFilterDialogForm");
  return meta;
}

namespace {

// The form owns the control and frees it, while the parent is the group that it lies in. Left and
// top therefore count from the group's corner, not from the form's.
template <typename T>
T* FilterControl(TWinControl& parent, TComponent& owner, const char* name, int left, int top, int width, int height) {
  auto* control = new T(&owner);
  control->SetName(name);
  control->SetParent(&parent);
  control->SetBounds(left, top, width, height);
  return control;
}

TLabel* FilterLabel(TWinControl& parent, TComponent& owner, const char* name, const std::string& caption, int left,
                    int top) {
  auto* label = FilterControl<TLabel>(parent, owner, name, left, top, 120, 16);
  label->SetCaption(caption);
  return label;
}

TGroupBox* FilterGroup(TWinControl& parent, TComponent& owner, const char* name, const std::string& caption, int left,
                       int top, int width, int height) {
  auto* group = FilterControl<TGroupBox>(parent, owner, name, left, top, width, height);
  group->SetCaption(caption);
  return group;
}

TRadioButton* FilterRadio(TWinControl& parent, TComponent& owner, const char* name, const std::string& caption,
                          int left, int top, std::function<void()> click) {
  auto* radio = FilterControl<TRadioButton>(parent, owner, name, left, top, 130, 18);
  radio->SetCaption(caption);
  // The handler lives in the control and so outlasts this call; it takes the function over instead
  // of referring to the parameter.
  radio->OnClick() = TNotifyEvent([click = std::move(click)](TObject*) { click(); });
  return radio;
}

TButton* FilterButton(TWinControl& parent, TComponent& owner, const char* name, const std::string& caption, int left,
                      int top, const std::string& hint, std::function<void()> click) {
  auto* button = FilterControl<TButton>(parent, owner, name, left, top, 75, 25);
  button->SetCaption(caption);
  button->SetHint(hint);
  // OK and Cancel pass no function and keep OnClick unset, as their modal result closes the
  // dialog.
  if (click) button->OnClick() = TNotifyEvent([click = std::move(click)](TObject*) { click(); });
  return button;
}

}  // namespace

TFilterDialogForm::TFilterDialogForm(TComponent* owner, std::vector<std::string> fields, FilterCriteria criteria)
    : TForm(owner), m_fields(std::move(fields)), m_criteria(std::move(criteria)) {
  SetName("wwFilterDialog");
  SetBorderStyle(bsDialog);
  SetPosition(poScreenCenter);
  SetClientWidth(470);
  SetClientHeight(330);
  SetVisible(false);
  // The controls must exist before the two calls below, which write to them.
  BuildControls();
  FillFieldList();
  // With no fields there is no current one: Current gives null, and edits are dropped.
  if (!m_fields.empty()) ChooseField(m_fields.front());
}

void TFilterDialogForm::BuildControls() {
  const GridTexts& t = GridIntl();
  TForm& self = *this;
  TGroupBox* order = FilterGroup(self, self, "FieldOrderGroup", t.FieldOrderLabel, 8, 8, 180, 44);
  order->SetHint(t.FieldOrderHint);
  // Radio buttons exclude each other within one parent, so each question has a group of its own.
  m_alpha = FilterRadio(*order, self, "AlphabeticBtn", t.AlphabeticLabel, 8, 18, [this] { SetAlphabetic(true); });
  m_logical = FilterRadio(*order, self, "LogicalBtn", t.LogicalLabel, 92, 18, [this] { SetAlphabetic(false); });
  TGroupBox* which = FilterGroup(self, self, "FieldsGroup", t.FieldsLabel, 8, 56, 180, 226);
  which->SetHint(t.AllSearchedTabHint);
  m_all = FilterRadio(*which, self, "AllFieldsBtn", t.AllFieldsLabel, 8, 18, [this] { SetSearchedOnly(false); });
  m_searched = FilterRadio(*which, self, "SearchedFieldsBtn", t.SearchedFieldsLabel, 92, 18, [this] { SetSearchedOnly(true); });
  m_fieldList = FilterControl<TListBox>(*which, self, "FieldList", 8, 40, 164, 178);
  m_fieldList->OnClick() = TNotifyEvent([this](TObject*) {
    const int i = m_fieldList->ItemIndex();
    // The index counts the rows shown, which may be sorted or fewer than m_fields, so the field is
    // passed on by its name.
    if (i >= 0) ChooseField(m_fieldList->Items()->Get(i));
  });

  TGroupBox* kind = FilterGroup(self, self, "ValueRangeGroup", "", 196, 8, 266, 44);
  kind->SetHint(t.ValueRangeTabHint);
  m_byValue = FilterRadio(*kind, self, "ByValueBtn", t.ByValueLabel, 8, 18, [this] { SetByRange(false); });
  m_byRange = FilterRadio(*kind, self, "ByRangeBtn", t.ByRangeLabel, 138, 18, [this] { SetByRange(true); });

  TGroupBox* value = FilterGroup(self, self, "ValueGroup", t.FieldValueLabel, 196, 56, 266, 130);
  m_value = FilterControl<TEdit>(*value, self, "FieldValueEdit", 8, 20, 170, 21);
  m_value->OnChange() = TNotifyEvent([this](TObject*) { Edited(); });
  FilterButton(*value, self, "BtnClearFilterValue", t.BtnClearFilterValue, 184, 18, t.BtnClearFilterValueHint,
               [this] { ClearValue(); });
  FilterLabel(*value, self, "SearchTypeLabel", t.SearchTypeLabel, 8, 48)->SetHint(t.SearchTypeHint);
  // Labels and names follow the order of FilterMatch, because the loop index is cast to it. The
  // buttons stand 20 apart, at 66, 86 and 106.
  const std::string* labels[] = {&t.MatchExactLabel, &t.MatchStartLabel, &t.MatchAnyLabel};
  const char* names[] = {"MatchExactBtn", "MatchStartBtn", "MatchAnyBtn"};
  for (int i = 0; i < 3; ++i)
    m_match[i] = FilterRadio(*value, self, names[i], *labels[i], 8, 66 + 20 * i,
                             [this, i] { SetMatch(static_cast<FilterMatch>(i)); });
  m_case = FilterControl<TCheckBox>(*value, self, "CaseSensitiveBox", 150, 66, 110, 18);
  m_case->SetCaption(t.CaseSensitiveLabel);
  m_case->SetHint(t.CaseSensitiveHint);
  m_case->OnClick() = TNotifyEvent([this](TObject*) { SetCaseSensitive(m_case->Checked()); });

  TGroupBox* range = FilterGroup(self, self, "RangeGroup", "", 196, 190, 266, 92);
  FilterLabel(*range, self, "StartingRangeLabel", t.StartingRangeLabel, 8, 14);
  m_low = FilterControl<TEdit>(*range, self, "StartingRangeEdit", 8, 30, 170, 21);
  m_low->SetHint(t.StartingRangeHint);
  m_low->OnChange() = TNotifyEvent([this](TObject*) { Edited(); });
  FilterButton(*range, self, "BtnClearMin", t.BtnClearMin, 184, 28, t.BtnClearMinHint, [this] { ClearLow(); });
  FilterLabel(*range, self, "EndingRangeLabel", t.EndingRangeLabel, 8, 52);
  m_high = FilterControl<TEdit>(*range, self, "EndingRangeEdit", 8, 66, 170, 21);
  m_high->SetHint(t.EndingRangeHint);
  m_high->OnChange() = TNotifyEvent([this](TObject*) { Edited(); });
  FilterButton(*range, self, "BtnClearMax", t.BtnClearMax, 184, 64, t.BtnClearMaxHint, [this] { ClearHigh(); });

  // Covers the value and range groups exactly: they reach from 56 to 190 + 92 = 282, and so does
  // 56 + 226. It is created after them and so lies on top when shown.
  m_summary = FilterControl<TListBox>(self, self, "SummaryList", 196, 56, 266, 226);
  m_summary->SetVisible(false);

  FilterButton(self, self, "BtnViewSummary", t.BtnViewSummary, 8, 294, t.BtnViewSummaryHint, [this] { ViewSummary(); });
  FilterButton(self, self, "BtnNewSearch", t.BtnNewSearch, 90, 294, t.BtnNewSearchHint, [this] { NewSearch(); });
  TButton* ok = FilterButton(self, self, "OKBtn", t.BtnOKCaption, 304, 294, "", nullptr);
  ok->SetModalResult(mrOk);
  // Enter presses this button, as Escape presses the Cancel button below.
  ok->SetDefault(true);
  TButton* cancel = FilterButton(self, self, "CancelBtn", t.BtnCancelCaption, 386, 294, "", nullptr);
  cancel->SetModalResult(mrCancel);
  cancel->SetCancel(true);
}

// Looked up at each use, because a pointer into the criteria does not survive a newly added field
// or a new search. Null while no field is chosen.
FieldCriterion* TFilterDialogForm::Current() { return m_current.empty() ? nullptr : &m_criteria.Of(m_current); }

void TFilterDialogForm::FillFieldList() {
  std::vector<std::string> shown;
  for (const std::string& f : m_fields) {
    // Find and not Of, so that listing the fields creates no criteria for them.
    const FieldCriterion* c = m_criteria.Find(f);
    if (!m_searchedOnly || (c && !c->Empty())) shown.push_back(f);
  }
  if (m_alphabetic)
    std::stable_sort(shown.begin(), shown.end(),
                     [](const std::string& a, const std::string& b) { return base::AnsiUpperCase(a) < base::AnsiUpperCase(b); });
  TStrings& items = *m_fieldList->Items();
  items.Clear();
  for (const std::string& f : shown) items.Add(f);
  const auto it = std::find_if(shown.begin(), shown.end(), [this](const std::string& f) { return base::AnsiSameText(f, m_current); });
  // A current field that is not in the list leaves no row marked, yet it stays current and its
  // criterion stays in the controls.
  m_fieldList->SetItemIndex(it == shown.end() ? -1 : static_cast<int>(it - shown.begin()));
}

void TFilterDialogForm::ShowCriterion() {
  // Setting a text can raise OnChange. Without the flag, writing the value box would run Edited,
  // which would store the previous field's range texts, still in their boxes, in this field's
  // criterion.
  m_showing = true;
  const FieldCriterion* c = Current();
  // Stands in while no field is chosen, so the controls show the defaults: by value, matched at
  // the start, without case.
  const FieldCriterion blank;
  const FieldCriterion& shown = c ? *c : blank;
  m_alpha->SetChecked(m_alphabetic);
  m_logical->SetChecked(!m_alphabetic);
  m_all->SetChecked(!m_searchedOnly);
  m_searched->SetChecked(m_searchedOnly);
  m_byValue->SetChecked(!shown.byRange);
  m_byRange->SetChecked(shown.byRange);
  m_value->SetText(shown.value);
  m_low->SetText(shown.low);
  m_high->SetText(shown.high);
  // Only the chosen button is set; its group clears the other two.
  m_match[static_cast<int>(shown.match)]->SetChecked(true);
  m_case->SetChecked(shown.caseSensitive);
  // The boxes of the other way of searching are locked but keep their texts, so switching back
  // brings the old input up again.
  m_value->SetEnabled(!shown.byRange);
  m_low->SetEnabled(shown.byRange);
  m_high->SetEnabled(shown.byRange);
  m_showing = false;
}

void TFilterDialogForm::Edited() {
  if (m_showing) return;
  FieldCriterion* c = Current();
  if (!c) return;
  // All three texts are stored whichever way the field searches; byRange decides later which of
  // them count.
  c->value = m_value->Text();
  c->low = m_low->Text();
  c->high = m_high->Text();
}

void TFilterDialogForm::ChooseField(const std::string& field) {
  const auto it = std::find_if(m_fields.begin(), m_fields.end(), [&](const std::string& f) { return base::AnsiSameText(f, field); });
  if (it == m_fields.end()) return;
  // Takes the spelling of m_fields, whatever case the caller used. A name that is not in there was
  // turned away above and changes nothing.
  m_current = *it;
  (void)m_criteria.Of(m_current);
  // The summary lies over the input groups and would hide the chosen field's controls.
  m_summary->SetVisible(false);
  // After m_current is set, because the list marks the row of the current field.
  FillFieldList();
  ShowCriterion();
}

// As in the setters below, a call made while ShowCriterion fills the controls is ignored; it would
// change state and start a second fill inside the first.
void TFilterDialogForm::SetAlphabetic(bool alphabetic) {
  if (m_showing) return;
  m_alphabetic = alphabetic;
  FillFieldList();
  ShowCriterion();
}

void TFilterDialogForm::SetSearchedOnly(bool searched) {
  if (m_showing) return;
  m_searchedOnly = searched;
  FillFieldList();
  ShowCriterion();
}

void TFilterDialogForm::SetByRange(bool byRange) {
  if (m_showing) return;
  if (FieldCriterion* c = Current()) c->byRange = byRange;
  // Needed for more than the buttons: it also locks and unlocks the text boxes for the new way.
  ShowCriterion();
}

void TFilterDialogForm::SetMatch(FilterMatch match) {
  if (m_showing) return;
  if (FieldCriterion* c = Current()) c->match = match;
  ShowCriterion();
}

void TFilterDialogForm::SetCaseSensitive(bool on) {
  if (m_showing) return;
  if (FieldCriterion* c = Current()) c->caseSensitive = on;
  ShowCriterion();
}

// Edited is called directly, so the criterion is updated whether or not SetText raises OnChange. A
// second run stores the same texts again.
void TFilterDialogForm::ClearValue() { m_value->SetText(""); Edited(); }
void TFilterDialogForm::ClearLow() { m_low->SetText(""); Edited(); }
void TFilterDialogForm::ClearHigh() { m_high->SetText(""); Edited(); }

void TFilterDialogForm::NewSearch() {
  m_criteria.Clear();
  // The current field starts again with the defaults. It counts as not entered, so a list limited
  // to searched fields is now empty.
  if (!m_current.empty()) (void)m_criteria.Of(m_current);
  m_summary->SetVisible(false);
  FillFieldList();
  ShowCriterion();
}

// A snapshot: the lines are made anew at each call and do not follow later edits. The view stays
// until a field is chosen or a new search begins.
void TFilterDialogForm::ViewSummary() {
  const GridTexts& t = GridIntl();
  TStrings& items = *m_summary->Items();
  items.Clear();
  const std::vector<SummaryLine> lines = m_criteria.Summary();
  // Nothing entered gives one line saying so, not an empty box.
  if (lines.empty()) items.Add(t.FilterDlgNoCriteria);
  for (const SummaryLine& l : lines) items.Add(l.field + "\t" + l.value + "\t" + l.searchType);
  m_summary->SetVisible(true);
}

}  // namespace kv
