// The filter dialog of the dialog component (the grid pack's filter dialog): the fields of
// a data file in logical or alphabetical order, all of them or only those filtered; for the
// chosen field a value (exact, at the start, anywhere; with or without case) or a range; a
// summary, a new search and the clear buttons. It edits a copy of the criteria, which OK
// hands back. Compiling and applying them is FilterCriteria.h's and the data file's.
#pragma once

#include "data/forms/FilterCriteria.h"
#include "vcl/Buttons.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

#include <string>
#include <vector>

namespace kv {

class TFilterDialogForm : public vcl::TForm {
public:
  KV_CLASS(TFilterDialogForm)
  // fields: the data file's in their logical (table) order.
  TFilterDialogForm(vcl::TComponent* owner, std::vector<std::string> fields, FilterCriteria criteria);

  const FilterCriteria& Criteria() const { return m_criteria; }
  vcl::TListBox& FieldList() const { return *m_fieldList; }
  vcl::TListBox& SummaryList() const { return *m_summary; }
  vcl::TEdit& ValueEdit() const { return *m_value; }
  vcl::TEdit& LowEdit() const { return *m_low; }
  vcl::TEdit& HighEdit() const { return *m_high; }
  // The field whose criterion the controls show; empty for none.
  const std::string& CurrentField() const { return m_current; }

  // The user's steps, as the controls raise them.
  void ChooseField(const std::string& field);
  void SetAlphabetic(bool alphabetic);
  void SetSearchedOnly(bool searched);
  void SetByRange(bool byRange);
  void SetMatch(FilterMatch match);
  void SetCaseSensitive(bool on);
  void ClearValue();
  void ClearLow();
  void ClearHigh();
  void NewSearch();
  // Shows what is entered, or "Es sind keine Filterkriterien ausgewählt".
  void ViewSummary();

private:
  void BuildControls();
  void FillFieldList();
  void ShowCriterion();
  FieldCriterion* Current();
  void Edited();

  std::vector<std::string> m_fields;
  FilterCriteria m_criteria;
  std::string m_current;
  bool m_alphabetic = false, m_searchedOnly = false, m_showing = false;
  vcl::TListBox* m_fieldList = nullptr;
  vcl::TListBox* m_summary = nullptr;
  vcl::TEdit *m_value = nullptr, *m_low = nullptr, *m_high = nullptr;
  vcl::TRadioButton *m_alpha = nullptr, *m_logical = nullptr, *m_all = nullptr, *m_searched = nullptr;
  vcl::TRadioButton *m_byValue = nullptr, *m_byRange = nullptr;
  vcl::TRadioButton* m_match[3] = {};
  vcl::TCheckBox* m_case = nullptr;
};

}  // namespace kv
