/*
 * Splits a range of bytes into records, one per call: Next moves the kept position past a single
 * line and collects its values, tracking whether it stands inside a separator pair.
 */
#include "data/AsciiRecords.h"

namespace kv {

namespace {

std::optional<char> SingleAsciiChar(std::string_view text) {
  if (text.size() != 1) return std::nullopt;
  return text.front();
}

}  // namespace

AsciiRecordReader::AsciiRecordReader(std::string_view bytes, std::string_view separator, std::string_view delimiter)
    : m_bytes(bytes), m_separator(SingleAsciiChar(separator)), m_delimiter(SingleAsciiChar(delimiter)) {}

bool AsciiRecordReader::Next(std::vector<std::string>& values) {
  values.clear();
  const std::size_t size = m_bytes.size();
  // Empty lines between records are skipped.
  while (m_at < size && (m_bytes[m_at] == '\r' || m_bytes[m_at] == '\n')) ++m_at;
  if (m_at >= size) return false;
  std::string value;
  bool quoted = false;
  while (m_at < size) {
    const char c = m_bytes[m_at++];
    if (quoted) {
      // quoted is set only where m_separator holds a character, so the dereference needs no check
      // here.
      if (c != *m_separator) {
        value += c;
      } else if (m_at < size && m_bytes[m_at] == c) {
        value += c;
        ++m_at;
      } else {
        quoted = false;
      }
      continue;
    }
    if (m_separator && c == *m_separator) {
      quoted = true;
    } else if (m_delimiter && c == *m_delimiter) {
      values.push_back(std::move(value));
      value.clear();
    } else if (c == '\r' || c == '\n') {
      if (c == '\r' && m_at < size && m_bytes[m_at] == '\n') ++m_at;
      break;
    } else {
      value += c;
    }
  }
  // The last value has no delimiter after it, so it is added here: a;b; gives a, b and an empty
  // value.
  values.push_back(std::move(value));
  return true;
}

}  // namespace kv
