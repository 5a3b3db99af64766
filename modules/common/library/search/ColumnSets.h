// The column sets of the gl_sbf_ procedures: which fields a browser shows, in which order,
// under which titles, display formats and widths. Each procedure writes its set into one of two
// memos of the definitions form, one definition line per column, and the caller hands the memo
// to a data file ("schreibeIn SichtbareFelder von …"). The sets are data only. The fixed memos
// (*_MSBF_*) are the definitions form's own lines, not here.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kvlib::search {

// v_sbfmemo holds lists and search lists; v_feldnamen_memo the position browsers.
enum class ColumnMemo { Sbf, Feldnamen };

struct Column {
  std::string_view field;
  std::string_view title;
  int width;
  // A numeric pattern ("0.00", "0,.00", "000", "00 KW" …); empty for text columns.
  std::string_view format = {};
};

struct ColumnSet {
  std::string_view procedure;
  ColumnMemo memo;
  std::span<const Column> columns;
};

// Every set, in the order the procedures are listed.
std::span<const ColumnSet> ColumnSets();
// The set of one procedure (gl_sbf_fa_kw …), or null.
const ColumnSet* FindColumnSet(std::string_view procedure);

// One definition line as the procedures write it: field;'title';'';'format';width. The data
// file reads the single quotes as double quotes; the edit mask is empty throughout.
std::string ColumnLine(const Column& column);
// Every column's line of a set of ColumnSets() in its order, made at the first call: the sets
// never change, and a fresh sheet writes its set each time.
const std::vector<std::string>& ColumnLines(const ColumnSet& set);

}  // namespace kvlib::search
