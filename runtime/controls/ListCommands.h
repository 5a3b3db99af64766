// The list commands that every list-type control runs through its Order property ("leeren",
// "LadeDatei", "SchreibeIn SQL von SQL_SelektDatei" ...), and the item properties the list
// controls share. Command and property words may be German or English, any case.
#pragma once

#include <string>
#include <string_view>

#include "vcl/Strings.h"

namespace kv {

// Runs one list command on list, the control's entries (its "Items" or "Lines", named by
// listProperty) with its current itemIndex. Files are Windows paths, their text Windows-1252
// lines ending in CR LF. Raises "Befehl unbekannt", "Text in Hochkommata setzen",
// "Komponente "<name>" nicht gefunden.", the list's index error and the file errors; the
// list is unchanged on every failure.
void ExecuteListCommand(std::string_view componentName, std::string_view command, vcl::TStrings& list,
                        std::string_view listProperty, int itemIndex);

// Item: the entry at index, empty when the index is negative or beyond the end.
std::string ItemAt(const vcl::TStrings& list, int index);
// ItemCount written: entries from the end deleted down to count; a larger count keeps all.
void CutToCount(vcl::TStrings& list, int count);

}  // namespace kv
