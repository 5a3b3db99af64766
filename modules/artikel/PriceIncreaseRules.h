// What the price increase decides from texts alone: the statement that walks the selection
// with only the columns the change reads. The selection dialog's statement reads whole
// article rows, about a hundred columns, where the change needs the key and its prices. No
// services here; PriceIncrease.cpp runs the statement and changes the prices.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace artikel::increase {

// The statement with its leading "SELECT * FROM" (any letter case, any blanks and line breaks
// between the words) reading `columns` instead; its conditions and order stay as they are.
// None for a statement that does not begin so: the caller walks the selection itself.
std::optional<std::string> WithColumns(std::string_view statement, std::string_view columns);

}  // namespace artikel::increase
