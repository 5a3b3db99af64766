// The data-grid pack's texts, as its language component holds them: the captions and hints
// of the search and filter dialogs, the grid's messages and the dialogs' buttons. The pack
// starts with its own English texts; the run-time puts its German ones in at start-up.
#pragma once

#include <string>

namespace vcl {

struct GridTexts {
  // filter dialog
  std::string BtnViewSummary = "&Summary", BtnViewSummaryHint = "View summary of search criteria";
  std::string BtnNewSearch = "&New Search", BtnNewSearchHint = "Start a new search";
  std::string FieldOrderLabel = "Field Order", FieldOrderHint = "Sort fields alphabetically or logically";
  std::string AlphabeticLabel = "Al&phabetic", LogicalLabel = "Lo&gical";
  std::string AllFieldsLabel = "A&ll", SearchedFieldsLabel = "Searc&hed";
  std::string StartingRangeLabel = "&Starting Range", EndingRangeLabel = "&Ending Range";
  std::string StartingRangeHint = "Enter starting value for field", EndingRangeHint = "Enter ending value for field";
  std::string BtnClearMin = "&Clear", BtnClearMax = "&Clear", BtnClearFilterValue = "&Clear";
  std::string BtnClearMinHint = "Clear starting value", BtnClearMaxHint = "Clear ending value";
  std::string BtnClearFilterValueHint = "Clear filter value for current field";
  std::string ByValueLabel = "By &Value", ByRangeLabel = "By &Range", FieldValueLabel = "Field &Value";
  std::string SearchTypeLabel = "Match Type", SummarySearchLabel = "Match Type";
  std::string SearchTypeHint = "Specify how the field value is matched";
  std::string MatchExactLabel = "E&xact Match", MatchStartLabel = "&Start of Field", MatchAnyLabel = "&Anywhere";
  std::string CaseSensitiveLabel = "Case Sensitive", CaseSensitiveHint = "Match upper and lower case";
  std::string SummaryFieldLabel = "Field", SummaryValueLabel = "Value", FieldsLabel = "Fields";
  std::string ValueRangeTabHint = "Search by value or range";
  std::string AllSearchedTabHint = "Show all fields or only the fields searched";
  // search dialog
  std::string SearchCharLabel = "Search Value", SearchCharShortLabel = "Search";
  std::string SearchByLabel = "Search By", StatusRecLabel = "Record #", StatusOfLabel = "of";
  std::string SearchCharHint = "Enter characters for incremental search";
  std::string SearchByHint = "Incremental search and sort order";
  // user messages
  std::string wwDBGridDiscardChanges = "Discard changes to this record?";
  std::string PictureValidateError = "Invalid characters. Field: ";
  std::string LocateNoMatches = "No matches found", LocateNoMoreMatches = "No more matches found";
  std::string MemoChangesWarning = "Discard the changes made to the memo?";
  std::string FilterDlgNoCriteria = "No filter criteria selected";
  // buttons
  bool OKCancelBitmapped = false;
  std::string BtnOKCaption = "OK", BtnCancelCaption = "Cancel";
};

// The one set of texts; change it in place.
GridTexts& GridIntl();

}  // namespace vcl
