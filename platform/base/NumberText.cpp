// FloatToStr, StrToFloat and StrToInt with the class library's rules and German settings.
// The rules are described in NumberText.h; dates are in DateTime.cpp.
#include "base/NumberText.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "base/Errors.h"
#include "base/FormatSettings.h"

namespace base {

namespace {

constexpr int kPrecision = 15;
// The class library takes 18 decimal digits of an extended value and rounds those.
constexpr int kDecimalDigits = 18;

// Significant digits of a positive finite value, rounded half up to kPrecision, without
// trailing zeros; exponent10 is the power of ten of the first digit (d.ddd * 10^exponent10).
struct DecimalDigits {
  char digits[kPrecision];
  int count = 0;
  int exponent10 = 0;
};

DecimalDigits ToDecimalDigits(long double magnitude) {
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific,
                              kDecimalDigits - 1);
  // Layout: "d.ddddddddddddddddde[+-]xx"
  char expanded[kDecimalDigits];
  int n = 0;
  const char* p = buffer;
  for (; p < result.ptr && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9' && n < kDecimalDigits) expanded[n++] = *p;
  int exponent = 0;
  std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), result.ptr, exponent);

  DecimalDigits out;
  out.exponent10 = exponent;
  bool carry = expanded[kPrecision] >= '5';
  for (int i = kPrecision - 1; i >= 0; --i) {
    char d = expanded[i];
    if (carry) {
      carry = d == '9';
      d = carry ? '0' : static_cast<char>(d + 1);
    }
    out.digits[i] = d;
  }
  if (carry) {  // 9.99..95 became 10.0..0
    out.digits[0] = '1';
    for (int i = 1; i < kPrecision; ++i) out.digits[i] = '0';
    ++out.exponent10;
  }
  out.count = kPrecision;
  while (out.count > 1 && out.digits[out.count - 1] == '0') --out.count;
  return out;
}

void AppendExponentForm(std::string& text, const DecimalDigits& d) {
  text += d.digits[0];
  if (d.count > 1) {
    text += german::kDecimalSeparator;
    text.append(d.digits + 1, d.count - 1);
  }
  text += 'E';
  char buffer[16];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, d.exponent10);
  text.append(buffer, result.ptr);
}

void AppendFixedForm(std::string& text, const DecimalDigits& d) {
  if (d.exponent10 < 0) {
    text += '0';
    text += german::kDecimalSeparator;
    text.append(static_cast<std::size_t>(-d.exponent10 - 1), '0');
    text.append(d.digits, d.count);
    return;
  }
  const int integerDigits = d.exponent10 + 1;
  for (int i = 0; i < integerDigits; ++i) text += i < d.count ? d.digits[i] : '0';
  if (d.count > integerDigits) {
    text += german::kDecimalSeparator;
    text.append(d.digits + integerDigits, d.count - integerDigits);
  }
}

bool IsBlank(char c) { return c == ' '; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// One scan of the number syntax; see TryStrToFloat. Builds a text that std::from_chars
// reads in the "C" form, whatever the separator was.
struct FloatScan {
  std::size_t end = 0;      // one past the last character that belongs to the number
  bool valid = false;       // sign, digits and exponent complete
  std::string normalized;   // "-123.45e-6"
};

FloatScan ScanFloat(std::string_view text, char decimalSeparator) {
  FloatScan scan;
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    if (text[i] == '-') scan.normalized += '-';
    ++i;
  }
  std::size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) {
    scan.normalized += text[i++];
    ++digits;
  }
  if (i < text.size() && text[i] == decimalSeparator) {
    std::size_t afterSeparator = i + 1;
    std::size_t fraction = 0;
    std::string fractionDigits;
    while (afterSeparator < text.size() && IsDigit(text[afterSeparator])) {
      fractionDigits += text[afterSeparator++];
      ++fraction;
    }
    if (digits + fraction > 0) {
      scan.normalized += '.';
      scan.normalized += fractionDigits;
      digits += fraction;
      i = afterSeparator;
    }
  }
  if (digits == 0) return scan;
  scan.valid = true;
  scan.end = i;
  if (i < text.size() && (text[i] == 'E' || text[i] == 'e')) {
    std::size_t j = i + 1;
    bool negative = false;
    if (j < text.size() && (text[j] == '+' || text[j] == '-')) negative = text[j++] == '-';
    // Exponents beyond any range saturate; the magnitude check in ReadScanned decides.
    long exponent = 0;
    std::size_t expDigits = 0;
    while (j < text.size() && IsDigit(text[j])) {
      if (exponent < 100000) exponent = exponent * 10 + (text[j] - '0');
      ++j;
      ++expDigits;
    }
    if (expDigits > 0) {
      scan.normalized += negative ? "e-" : "e";
      scan.normalized += std::to_string(exponent);
      scan.end = j;
    }
  }
  return scan;
}

// The value of a valid scan; false on overflow. Underflow gives 0, as the class library's
// conversion of a tiny exponent does.
bool ReadScanned(const FloatScan& scan, long double& value) {
  const char* first = scan.normalized.data();
  const char* last = first + scan.normalized.size();
  auto result = std::from_chars(first, last, value);
  if (result.ec == std::errc{}) return std::isfinite(value);
  if (result.ec != std::errc::result_out_of_range) return false;
  // Out of range: tiny when the first nonzero digit stands below the units (10^-1 or less).
  const std::size_t e = scan.normalized.find('e');
  const std::string_view mantissa(first, e == std::string::npos ? scan.normalized.size() : e);
  long exponent = 0;
  if (e != std::string::npos) std::from_chars(first + e + 1, last, exponent);
  long power = -1;  // power of ten of the digit looked at
  for (char c : mantissa) {
    if (c == '.') break;
    if (IsDigit(c)) ++power;
  }
  for (char c : mantissa) {
    if (c == '.' || c == '-') continue;
    if (c != '0') break;
    --power;
  }
  if (power + exponent >= 0) return false;
  value = 0;
  return true;
}

std::string Quoted(std::string_view text) {
  std::string quoted = "'";
  quoted += text;
  quoted += '\'';
  return quoted;
}

}  // namespace

std::string FloatToStr(long double value) {
  if (std::isnan(value)) return "NAN";
  if (std::isinf(value)) return value < 0 ? "-INF" : "INF";
  if (value == 0) return "0";
  std::string text;
  if (value < 0) text += '-';
  const DecimalDigits d = ToDecimalDigits(std::fabs(value));
  const int digitsBeforePoint = d.exponent10 + 1;
  if (digitsBeforePoint > kPrecision || digitsBeforePoint < -3)
    AppendExponentForm(text, d);
  else
    AppendFixedForm(text, d);
  return text;
}

bool TryStrToFloat(std::string_view text, long double& value, char decimalSeparator) {
  FloatScan scan = ScanFloat(text, decimalSeparator);
  if (!scan.valid) return false;
  std::size_t i = scan.end;
  while (i < text.size() && IsBlank(text[i])) ++i;
  if (i != text.size()) return false;
  long double read = 0;
  if (!ReadScanned(scan, read)) return false;
  value = read;
  return true;
}

bool TryStrToFloat(std::string_view text, long double& value) {
  return TryStrToFloat(text, value, german::kDecimalSeparator);
}

long double StrToFloat(std::string_view text) {
  long double value = 0;
  if (!TryStrToFloat(text, value)) throw ConvertError(Quoted(text) + " ist kein gültiger Gleitkommawert");
  return value;
}

std::size_t ScanFloatPrefix(std::string_view text, char decimalSeparator, long double& value) {
  value = 0;
  FloatScan scan = ScanFloat(text, decimalSeparator);
  if (!scan.valid) return 0;
  long double read = 0;
  if (!ReadScanned(scan, read)) return 0;
  value = read;
  return scan.end;
}

std::string IntToStr(std::int64_t value) {
  char buffer[24];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

bool TryStrToInt(std::string_view text, std::int32_t& value) {
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  if (i == text.size()) return false;

  std::uint64_t magnitude = 0;
  if (text[i] == '$') {
    ++i;
    std::string_view hex = text.substr(i);
    if (hex.empty()) return false;
    auto result = std::from_chars(hex.data(), hex.data() + hex.size(), magnitude, 16);
    if (result.ec != std::errc{} || result.ptr != hex.data() + hex.size()) return false;
    if (magnitude > 0xFFFFFFFFull) return false;
    // Hexadecimal digits are the bits of the value, so "$FFFFFFFF" reads as -1.
    auto bits = static_cast<std::uint32_t>(negative ? 0u - static_cast<std::uint32_t>(magnitude)
                                                    : static_cast<std::uint32_t>(magnitude));
    value = static_cast<std::int32_t>(bits);
    return true;
  }
  std::string_view decimal = text.substr(i);
  if (!IsDigit(decimal.front())) return false;
  auto result = std::from_chars(decimal.data(), decimal.data() + decimal.size(), magnitude);
  if (result.ec != std::errc{} || result.ptr != decimal.data() + decimal.size()) return false;
  const std::uint64_t limit = negative ? 2147483648ull : 2147483647ull;
  if (magnitude > limit) return false;
  value = static_cast<std::int32_t>(negative ? -static_cast<std::int64_t>(magnitude)
                                             : static_cast<std::int64_t>(magnitude));
  return true;
}

std::int32_t StrToInt(std::string_view text) {
  std::int32_t value = 0;
  if (!TryStrToInt(text, value)) throw ConvertError(Quoted(text) + " ist kein gültiger Integerwert");
  return value;
}

std::int32_t StrToIntDef(std::string_view text, std::int32_t fallback) {
  std::int32_t value = 0;
  return TryStrToInt(text, value) ? value : fallback;
}

}  // namespace base
