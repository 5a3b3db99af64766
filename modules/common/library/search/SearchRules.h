// The rules of the SQL search lists as functions of their texts: the statements of the three
// address searches, the column lists of the six document searches, the direction of a title
// click and the re-sorted statement. Values reach the statements only through kvmod::sql.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kvlib::search {

// One address search: its table, the columns it selects, the field searched, the order, the
// data file whose database it runs on, the column memo it shows and the list's width.
struct AddressSearch {
  std::string_view procedure;
  std::string_view table;
  std::span<const std::string_view> columns;
  std::string_view searchField;
  std::string_view orderField;
  std::string_view dataFile;
  std::string_view columnMemo;
  int width;
};

enum class AddressArea { Kunden, Lieferanten, Interessenten };
const AddressSearch& AddressSearchOf(AddressArea area);

// The statement in three lines: the select list with table and WHERE, the condition (the
// search characters anywhere in the search field, % and _ keeping their meaning), the order.
std::vector<std::string> AddressSearchLines(const AddressSearch& search, std::string_view characters);

// "Adressliste in denen die Suchzeichen  <…>  vorkommen."
std::string AddressListCaption(std::string_view characters);

// The columns of a document search, after its "Select " line: comma-separated, a few a line,
// the last without a comma.
enum class DocumentSearch { FaSuchen, FaKw, AnSuchen, AnKw, BeSuchen, BeKw };
std::vector<std::string> DocumentSearchColumnLines(DocumentSearch search);

// A title click: a click on another column than the last one starts afresh; "desc" becomes
// "asc", anything else (the empty text, or what another procedure left) "desc".
std::string NextDirection(std::string_view lastField, std::string_view field, std::string_view lastDirection);

// The statement up to its first ORDER BY (letters of any case, outside string literals and
// quoted names) as written, followed by " order by <field> <direction>". A field that is no
// plain name gives no statement (empty).
std::string ResortedStatement(std::string_view statement, std::string_view field, std::string_view direction);

// Whether a text is a plain field name (letters, digits, underscore; not starting with a digit).
bool IsFieldName(std::string_view name);

}  // namespace kvlib::search
