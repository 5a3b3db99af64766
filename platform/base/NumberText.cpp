// FloatToStr, StrToFloat and StrToInt with the class library's rules and German settings.
// The rules are described in NumberText.h; dates are in DateTime.cpp.
#include "base/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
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

// Splits "d.ddde[+-]xx" into its digits and exponent.
int SplitScientific(const char* first, const char* last, char* digits, int maxDigits, int& exponent) {
  int n = 0;
  const char* p = first;
  for (; p < last && *p != 'e'; ++p)
    if (*p >= '0' && *p <= '9' && n < maxDigits) digits[n++] = *p;
  exponent = 0;
  if (p < last) std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), last, exponent);
  return n;
}

DecimalDigits RoundedDigits(long double magnitude) {
  char buffer[64];
  // A value that is a double (as every value from the services is) has the same digits as
  // that double, and the double conversion is many times faster.
  const auto asDouble = static_cast<double>(magnitude);
  auto result = static_cast<long double>(asDouble) == magnitude
                    ? std::to_chars(buffer, buffer + sizeof buffer, asDouble, std::chars_format::scientific,
                                    kDecimalDigits - 1)
                    : std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::scientific,
                                    kDecimalDigits - 1);
  char expanded[kDecimalDigits];
  DecimalDigits out;
  SplitScientific(buffer, result.ptr, expanded, kDecimalDigits, out.exponent10);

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

// Amounts have few decimals. When the double nearest to r / 10^k (r a whole number below
// 10^15, k at most 8) is the value, its text has the digits of r: no other decimal of 15
// digits has that nearest double, so the shortest text is that decimal too. r and 10^k are
// exact, so the division rounds to that nearest double; and x * 10^k lies far closer than
// one half to r, so rounding finds r.
bool FewDecimalDigits(double x, DecimalDigits& out) {
  static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8};
  for (int k = 0; k < static_cast<int>(std::size(kPowersOfTen)); ++k) {
    const double scaled = x * kPowersOfTen[k];
    if (scaled >= 1e15) return false;
    const double r = std::nearbyint(scaled);
    if (r == 0 || r / kPowersOfTen[k] != x) continue;
    char buffer[24];
    const char* end = std::to_chars(buffer, buffer + sizeof buffer, static_cast<std::uint64_t>(r)).ptr;
    const int n = static_cast<int>(end - buffer);
    std::copy(buffer, buffer + n, out.digits);
    out.count = n;
    out.exponent10 = n - 1 - k;
    while (out.count > 1 && out.digits[out.count - 1] == '0') --out.count;
    return true;
  }
  return false;
}

DecimalDigits ToDecimalDigits(long double magnitude) {
  // Shortcut for normal doubles whose shortest text has at most 15 digits: such a double
  // lies within 1.1 units of the 16th digit of that text, so rounding its 18 digits half
  // up to 15 gives that text again. (Subnormals have fewer bits; they take the long way.)
  const auto asDouble = static_cast<double>(magnitude);
  if (static_cast<long double>(asDouble) == magnitude && std::isnormal(asDouble)) {
    if (DecimalDigits few; FewDecimalDigits(asDouble, few)) return few;
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, asDouble, std::chars_format::scientific);
    char digits[kDecimalDigits];
    DecimalDigits out;
    const int n = SplitScientific(buffer, result.ptr, digits, kDecimalDigits, out.exponent10);
    if (n <= kPrecision) {
      std::copy(digits, digits + n, out.digits);
      out.count = n;
      while (out.count > 1 && out.digits[out.count - 1] == '0') --out.count;
      return out;
    }
  }
  return RoundedDigits(magnitude);
}

// The forms write at out and return the end; kFloatTextSize holds the longest
// ("-1,23456789012346E-4951", "-0,000123456789012345").
char* WriteExponentForm(char* out, const DecimalDigits& d) {
  *out++ = d.digits[0];
  if (d.count > 1) {
    *out++ = german::kDecimalSeparator;
    out = std::copy(d.digits + 1, d.digits + d.count, out);
  }
  *out++ = 'E';
  return std::to_chars(out, out + 8, d.exponent10).ptr;
}

char* WriteFixedForm(char* out, const DecimalDigits& d) {
  if (d.exponent10 < 0) {
    *out++ = '0';
    *out++ = german::kDecimalSeparator;
    out = std::fill_n(out, -d.exponent10 - 1, '0');
    return std::copy(d.digits, d.digits + d.count, out);
  }
  const int integerDigits = d.exponent10 + 1;
  const int fromDigits = std::min(integerDigits, d.count);
  out = std::copy(d.digits, d.digits + fromDigits, out);
  out = std::fill_n(out, integerDigits - fromDigits, '0');
  if (d.count > integerDigits) {
    *out++ = german::kDecimalSeparator;
    out = std::copy(d.digits + integerDigits, d.digits + d.count, out);
  }
  return out;
}

bool IsNumberBlank(char c) { return c == ' '; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// One scan of the number syntax; see TryStrToFloat. Builds a text that std::from_chars
// reads in the "C" form, whatever the separator was.
struct FloatScan {
  std::size_t end = 0;      // one past the last character that belongs to the number
  bool valid = false;       // sign, digits and exponent complete
  std::string normalized;   // "-123.45e-6"
  // For the exact short path: the digits as an integer while there are at most 19
  // significant ones, and the power of ten that scales it.
  std::uint64_t mantissa = 0;
  int significantDigits = 0;
  long scale = 0;
  bool negative = false;
};

void AddDigit(FloatScan& scan, char digit) {
  scan.normalized += digit;
  if (scan.significantDigits == 0 && digit == '0') return;
  if (++scan.significantDigits <= 19) scan.mantissa = scan.mantissa * 10 + static_cast<unsigned>(digit - '0');
}

FloatScan ScanFloat(std::string_view text, char decimalSeparator) {
  FloatScan scan;
  std::size_t i = 0;
  while (i < text.size() && IsNumberBlank(text[i])) ++i;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
    scan.negative = text[i] == '-';
    if (scan.negative) scan.normalized += '-';
    ++i;
  }
  std::size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) {
    AddDigit(scan, text[i++]);
    ++digits;
  }
  if (i < text.size() && text[i] == decimalSeparator &&
      (digits > 0 || (i + 1 < text.size() && IsDigit(text[i + 1])))) {
    scan.normalized += '.';
    ++i;
    while (i < text.size() && IsDigit(text[i])) {
      AddDigit(scan, text[i++]);
      ++digits;
      --scan.scale;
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
      scan.scale += negative ? -exponent : exponent;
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
  // Up to 19 digits and a power of ten up to 27 are exact in long double, so one
  // multiplication or division rounds correctly.
  static constexpr long double kPowersOfTen[] = {
      1e0L,  1e1L,  1e2L,  1e3L,  1e4L,  1e5L,  1e6L,  1e7L,  1e8L,  1e9L,  1e10L, 1e11L, 1e12L, 1e13L,
      1e14L, 1e15L, 1e16L, 1e17L, 1e18L, 1e19L, 1e20L, 1e21L, 1e22L, 1e23L, 1e24L, 1e25L, 1e26L, 1e27L};
  if (scan.significantDigits <= 19 && scan.scale >= -27 && scan.scale <= 27) {
    const auto m = static_cast<long double>(scan.mantissa);
    const long double v = scan.scale >= 0 ? m * kPowersOfTen[scan.scale] : m / kPowersOfTen[-scan.scale];
    value = scan.negative ? -v : v;
    return true;
  }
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

std::string QuotedNumber(std::string_view text) {
  std::string quoted = "'";
  quoted += text;
  quoted += '\'';
  return quoted;
}

}  // namespace

std::size_t FloatToChars(long double value, char (&text)[kFloatTextSize]) {
  const auto copy = [&](std::string_view word) {
    return static_cast<std::size_t>(std::copy(word.begin(), word.end(), text) - text);
  };
  if (std::isnan(value)) return copy("NAN");
  if (std::isinf(value)) return copy(value < 0 ? "-INF" : "INF");
  if (value == 0) return copy("0");
  char* out = text;
  if (value < 0) *out++ = '-';
  const DecimalDigits d = ToDecimalDigits(std::fabs(value));
  const int digitsBeforePoint = d.exponent10 + 1;
  out = digitsBeforePoint > kPrecision || digitsBeforePoint < -3 ? WriteExponentForm(out, d) : WriteFixedForm(out, d);
  return static_cast<std::size_t>(out - text);
}

std::string FloatToStr(long double value) {
  char text[kFloatTextSize];
  return std::string(text, FloatToChars(value, text));
}

bool TryStrToFloat(std::string_view text, long double& value, char decimalSeparator) {
  FloatScan scan = ScanFloat(text, decimalSeparator);
  if (!scan.valid) return false;
  std::size_t i = scan.end;
  while (i < text.size() && IsNumberBlank(text[i])) ++i;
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
  if (!TryStrToFloat(text, value)) throw ConvertError(QuotedNumber(text) + " ist kein gültiger Gleitkommawert");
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
  while (i < text.size() && IsNumberBlank(text[i])) ++i;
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
  if (!TryStrToInt(text, value)) throw ConvertError(QuotedNumber(text) + " ist kein gültiger Integerwert");
  return value;
}

std::int32_t StrToIntDef(std::string_view text, std::int32_t fallback) {
  std::int32_t value = 0;
  return TryStrToInt(text, value) ? value : fallback;
}

}  // namespace base
