// The reader of delimited text files as the ASCII export writes them: one record a line
// (CR LF, LF or CR), values between Delimiter characters, each optionally enclosed in
// Separator characters with a doubled separator standing for one. Inside a separator pair
// delimiters and line breaks are text. An empty value is a value. Separator and delimiter
// are single characters; any other length never matches.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

class AsciiRecordReader {
public:
  AsciiRecordReader(std::string_view bytes, std::string_view separator, std::string_view delimiter);
  // The next record's values; false at the end of the bytes. Empty lines hold no record.
  bool Next(std::vector<std::string>& values);

private:
  std::string_view m_bytes;
  std::size_t m_at = 0;
  std::optional<char> m_separator, m_delimiter;
};

}  // namespace kv
