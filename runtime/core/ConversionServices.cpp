// Conversion and substring services over the platform's number texts.
#include "core/ConversionServices.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/AnsiCase.h"
#include "base/NumberText.h"
#include "core/ServiceStrings.h"

namespace kv::services {
namespace {

std::string WithoutBlanks(const char* text) {
  std::string result(TextOf(text));
  std::erase(result, ' ');
  return result;
}

// The class library's copy: a start before 1 counts as 1, a count past the end is cut.
std::string_view Copy(std::string_view text, std::int64_t from, std::int64_t count) {
  if (from < 1) from = 1;
  if (count <= 0 || from > static_cast<std::int64_t>(text.size())) return {};
  const auto start = static_cast<std::size_t>(from - 1);
  return text.substr(start, static_cast<std::size_t>(count));
}

void PadWithBlanks(std::string& text, std::int64_t length) {
  if (length > static_cast<std::int64_t>(text.size())) text.resize(static_cast<std::size_t>(length), ' ');
}

}  // namespace

const char* FloatToStr(double value) {
  char text[base::kFloatTextSize];
  return KeepResultString(std::string_view(text, base::FloatToChars(value, text)));
}

const char* BoolToStr(int value) { return KeepResultString(value != 0 ? "wahr" : "falsch"); }

const char* IntToStr(int value) { return KeepResultString(std::string_view(base::IntToStr(value))); }

const char* CharToStr(int code) {
  const char character = static_cast<char>(static_cast<unsigned char>(code & 0xFF));
  return KeepResultString(std::string_view(&character, 1));
}

double StrToFloat(const char* text) {
  const std::string digits = WithoutBlanks(text);
  if (digits.empty()) return 0.0;
  return static_cast<double>(base::StrToFloat(digits));
}

int StrToBool(const char* text) {
  const std::string lower = base::AnsiLowerCase(TextOf(text));
  return lower == "wahr" || lower == "true" ? 1 : 0;
}

int StrToInt(const char* text) {
  const std::string digits = WithoutBlanks(text);
  if (digits.empty()) return 0;
  return base::StrToInt(digits);
}

const char* SubStr(const char* text, int from, int count) {
  std::string padded(TextOf(text));
  PadWithBlanks(padded, std::int64_t{from} + count + 1);
  return KeepResultString(Copy(padded, from, count));
}

char* SetSubStr(char** variable, const char* text, int position, int length, const char* source) {
  std::string written(TextOf(text));
  const std::string_view from = TextOf(source);
  const std::int64_t count = length == -1 ? static_cast<std::int64_t>(from.size()) : length;
  // Outside the contract (a position before 1, a source shorter than the count) nothing is
  // written outside the text or read past the source.
  const std::int64_t start = std::max<std::int64_t>(position, 1);
  PadWithBlanks(written, start - 1 + std::max<std::int64_t>(count, 0));
  const std::int64_t copied = std::clamp<std::int64_t>(count, 0, static_cast<std::int64_t>(from.size()));
  written.replace(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(copied), from.substr(0, static_cast<std::size_t>(copied)));
  return AssignModuleString(variable, written.c_str());
}

}  // namespace kv::services
