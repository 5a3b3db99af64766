// libFuzzer target for the outline's line reader: the input is a file of outline lines,
// loaded whole and then line by line, followed by expanding, collapsing, selecting and
// deleting. A bad depth must raise and leave the items as they were; the items must always
// keep their levels in order. Run: build-fuzz/bin/fuzz_outline_lines.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "vcl/Outline.h"

namespace {

void CheckOutlineLevels(const vcl::TOutline& outline) {
  int before = 0;
  for (int i = 1; i <= outline.ItemCount(); ++i) {
    const int level = outline.ItemLevel(i);
    if (level < 1 || level > before + 1) abort();
    before = level;
  }
  for (int row = 0; row < outline.RowCount(); ++row)
    if (!outline.ItemVisible(outline.ItemAtRow(row))) abort();
}

std::vector<std::string> FuzzLines(const std::uint8_t* data, std::size_t size) {
  vcl::TStringList list;
  list.SetText(std::string(reinterpret_cast<const char*>(data), size));
  std::vector<std::string> lines;
  for (int i = 0; i < list.Count(); ++i) lines.push_back(list[i]);
  return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> lines = FuzzLines(data, size);
  vcl::TOutline outline(nullptr);
  outline.AddLine("vorher");
  try {
    outline.SetLines(lines);
  } catch (const vcl::EOutlineError&) {
    if (outline.ItemCount() != 1 || outline.ItemText(1) != "vorher") abort();
  }
  CheckOutlineLevels(outline);
  outline.ClearItems();
  for (const std::string& line : lines) {
    const int count = outline.ItemCount();
    try {
      outline.AddLine(line);
    } catch (const vcl::EOutlineError&) {
      if (outline.ItemCount() != count) abort();
    }
  }
  CheckOutlineLevels(outline);
  // Steps taken from the input's bytes: expand, collapse, select, delete.
  for (std::size_t i = 0; i < size && outline.ItemCount() > 0; ++i) {
    const int item = 1 + data[i] % outline.ItemCount();
    try {
      switch (data[i] % 4) {
        case 0: outline.Expand(item); break;
        case 1: outline.Collapse(item); break;
        case 2: outline.SetSelectedItem(item); break;
        case 3: if (i % 7 == 0) outline.DeleteItem(item); break;
      }
    } catch (const vcl::EOutlineError&) {
    }
    CheckOutlineLevels(outline);
    // Deleting the last item leaves none, and nothing selected.
    const int selected = outline.SelectedItem();
    if (outline.ItemCount() == 0 ? selected != 0 : selected < 1 || selected > outline.ItemCount()) abort();
  }
  return 0;
}
