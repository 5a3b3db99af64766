// Values that cross the Firebird client layer, as parameters and as column values.
// Numbers with a scale stay exact as Decimal; text is Windows-1252 bytes as the connection
// character set delivers them (CHAR columns keep their trailing blanks); a BLOB column
// yields its id, read with ReadBlob while its transaction lives.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace db::fb {

// unscaled * 10^-scale: NUMERIC(18,4) 12.5 is {125000, 4}.
struct Decimal {
  std::int64_t unscaled = 0;
  int scale = 0;  // digits after the decimal point, 0..18

  // "-12.5000": a '.' and exactly `scale` digits after it.
  std::string ToString() const;
  // "[-]digits[.digits]" with at most 18 digits; throws Error otherwise.
  static Decimal Parse(std::string_view text);
  bool operator==(const Decimal&) const = default;
};

struct Date {
  int year = 0;
  int month = 0;
  int day = 0;
  bool operator==(const Date&) const = default;
};

struct Time {
  int hour = 0;
  int minute = 0;
  int second = 0;
  int fraction = 0;  // 1/10000 seconds, the server's precision
  bool operator==(const Time&) const = default;
};

struct Timestamp {
  Date date;
  Time time;
  bool operator==(const Timestamp&) const = default;
};

struct BlobId {
  std::uint32_t high = 0;
  std::uint32_t low = 0;
  bool operator==(const BlobId&) const = default;
};

// std::monostate is SQL NULL. Integers without scale are std::int64_t, with scale Decimal;
// FLOAT and DOUBLE PRECISION are double; CHAR and VARCHAR std::string. A std::string bound
// to a BLOB parameter is written as a new BLOB.
using Value = std::variant<std::monostate, bool, std::int64_t, Decimal, double, std::string, Date,
                           Time, Timestamp, BlobId>;
using Row = std::vector<Value>;

inline bool IsNull(const Value& v) { return std::holds_alternative<std::monostate>(v); }

}  // namespace db::fb
