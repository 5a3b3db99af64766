// How a data set's fields are shown (browsers, grids): the persistent and calculated fields
// built from definition lines, and the visible-field lines that hide, label, mask, format,
// order and size them. Lines of a visible-field list:
//   NAME;"label";"edit mask";"display format";width   (single quotes may stand for double;
//                                                      everything after NAME may be left out)
// Calculated (virtual) field lines: NAME;type word;size.
#pragma once

#include "db/Types.h"

#include <string>
#include <vector>

namespace kv {

struct DisplayField {
  std::string name;
  db::TFieldType type = db::ftUnknown;
  int size = 0;
  bool calculated = false;
  int definition = 0;  // position among the definitions, calculated fields after the others
  bool visible = true;
  std::string label;   // empty: the name
  std::string editMask;
  std::string displayFormat;
  int displayWidth = 0;
};

// The fields of a data set in their display order.
using DisplayFieldList = std::vector<DisplayField>;

// A field for every definition whose type has a field class (not BCD, bytes, blobs), then one
// calculated field per virtual line whose type word has one.
DisplayFieldList CreateDataSetFields(const std::vector<db::FieldDef>& definitions, const std::vector<std::string>& virtualLines);

// Appends one visible-field line per field, the definitions first, then the calculated ones.
void DescribeFields(const DisplayFieldList& fields, std::vector<std::string>& lines);

// Hides every field, then shows, labels, masks, formats, sizes and orders those the lines
// name. A line naming a field the list lacks makes the lines stale: they are rewritten to
// describe every field, and every field is shown. Raises the integer conversion error for a
// width that is not a number.
void ApplyVisibleFields(DisplayFieldList& fields, std::vector<std::string>& lines);

}  // namespace kv
