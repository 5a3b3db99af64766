// The firebird driver's values: engine values to and from the client layer's, column
// descriptions as field definitions, and server errors as the engine's German texts.
#include "db/firebird/engine/FbDriver.h"

#include "base/DateTime.h"
#include "db/DbError.h"

#include <cmath>

namespace db::firebird {
namespace {

// Takes the calendar half of the day-count value and nothing else; a date-and-time field needs
// ToTime on the same number for the rest.
fb::Date ToDate(double v) {
  fb::Date d;
  base::DecodeDate(v, d.year, d.month, d.day);
  return d;
}

fb::Time ToTime(double v) {
  int h = 0, m = 0, s = 0, ms = 0;
  base::DecodeTime(v, h, m, s, ms);
  // The engine's fraction counts ten-thousandths of a second, so 250 ms is sent as 2500; FromTime
  // divides by the same ten.
  return {h, m, s, ms * 10};
}

double FromDate(const fb::Date& d) {
  base::TDateTime v = 0;
  // A date the encoder refuses comes back as 0, with no error raised.
  return base::TryEncodeDate(d.year, d.month, d.day, v) ? v : 0;
}

double FromTime(const fb::Time& t) {
  base::TDateTime v = 0;
  // Whole-number division: a fraction of 2509 gives 250 ms, the last digit is dropped.
  return base::TryEncodeTime(t.hour, t.minute, t.second, t.fraction / 10, v) ? v : 0;
}

// The scale counts the digits after the point: unscaled 12345 with scale 2 gives 123.45.
double DecimalValue(const fb::Decimal& d) { return static_cast<double>(d.unscaled) / std::pow(10.0, d.scale); }

}  // namespace

std::string QuoteIdent(std::string_view name) {
  std::string out = "\"";
  for (const char c : name) {
    // A quote inside the name is doubled so that it does not end the identifier: a"b becomes
    // "a""b".
    if (c == '"') out += '"';
    out += c;
  }
  return out + "\"";
}

// The field's type picks the engine type. Null and text for a non-text field are settled before
// the switch, so such text never reaches AsFloat or AsInt.
fb::Value ToFb(const Value& value, TFieldType type) {
  if (value.IsNull()) return std::monostate{};
  // Text for a number, date or logical: the server reads it ("1960-01-01", "12.5").
  if (value.kind() == Value::Kind::Text && !IsTextType(type) && !IsBlobType(type)) return value.AsText();
  switch (type) {
    case ftString:
    case ftMemo:
    case ftBytes:
    case ftBlob:
    case ftGraphic:
      if (value.kind() == Value::Kind::Text || value.kind() == Value::Kind::Bytes) return value.AsText();
      // A number or logical bound for a text or blob field is first made text, by way of a
      // nameless string field of 255 characters that stands in for the real column.
      return CoerceToField(FieldDef{"", ftString, 255, 0}, value).AsText();
    case ftBoolean: return value.AsBool();
    case ftSmallint:
    case ftInteger:
    case ftWord:
    case ftAutoInc: return value.AsInt();
    case ftFloat:
    case ftCurrency:
    case ftBCD: return value.AsFloat();
    case ftDate: return ToDate(value.AsFloat());
    case ftTime: return ToTime(value.AsFloat());
    // One number feeds both halves; FromFb puts them together again by adding them.
    case ftDateTime: return fb::Timestamp{ToDate(value.AsFloat()), ToTime(value.AsFloat())};
    case ftUnknown: break;
  }
  // Reached only without a known field type: the value's own kind decides, and whatever is neither
  // whole number nor float goes as text.
  switch (value.kind()) {
    case Value::Kind::Int: return value.AsInt();
    case Value::Kind::Float: return value.AsFloat();
    default: return value.AsText();
  }
}

// The type the server delivered selects the branch; the field's type then settles which kind of
// client value comes out, so that it suits the field and not the column's storage.
Value FromFb(const fb::Value& value, TFieldType type, BlobReader& blobs) {
  return std::visit(
      [&](const auto& x) -> Value {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          return Value();
        } else if constexpr (std::is_same_v<T, bool>) {
          return Value::Bool(x);
        } else if constexpr (std::is_same_v<T, std::int64_t>) {
          // A whole number in a float or date field must still come out as a float: 3 becomes 3.0.
          if (IsFloatType(type) || IsDateTimeType(type)) return Value::Float(static_cast<double>(x));
          return Value::Int(x);
        } else if constexpr (std::is_same_v<T, fb::Decimal>) {
          // Without decimals the unscaled number is the value itself and stays exact; with a scale
          // it goes through a double, even for a whole-number field.
          if (IsIntegerType(type) && x.scale == 0) return Value::Int(x.unscaled);
          return Value::Float(DecimalValue(x));
        } else if constexpr (std::is_same_v<T, double>) {
          // The cast cuts towards zero: 2.9 gives 2 and -2.9 gives -2.
          if (IsIntegerType(type)) return Value::Int(static_cast<std::int64_t>(x));
          return Value::Float(x);
        } else if constexpr (std::is_same_v<T, std::string>) {
          if (IsBlobType(type)) return Value::Bytes(x);
          return Value::Text(x);
        } else if constexpr (std::is_same_v<T, fb::Date>) {
          return Value::Float(FromDate(x));
        } else if constexpr (std::is_same_v<T, fb::Time>) {
          return Value::Float(FromTime(x));
        } else if constexpr (std::is_same_v<T, fb::Timestamp>) {
          return Value::Float(FromDate(x.date) + FromTime(x.time));
        } else {
          // The one alternative left is a blob reference: its content is fetched here through the
          // reader, then handed on as bytes or, for a memo, as text.
          std::string bytes = blobs.Read(x);
          if (IsBlobType(type)) return Value::Bytes(std::move(bytes));
          return Value::Text(std::move(bytes));
        }
      },
      value);
}

void FromFbInto(const fb::Value& value, TFieldType type, BlobReader& blobs, Value& into) {
  const auto* text = std::get_if<std::string>(&value);
  // Only plain text takes the short way below. Null, numbers, dates and blob references hold no
  // string, and a string for a blob field has to become bytes, so all of these go through FromFb.
  if (!text || IsBlobType(type)) {
    into = FromFb(value, type, blobs);
    return;
  }
  into.SetNull();
  into.AssignText(*text);
}

FieldDef FieldOfColumn(const fb::Column& c) {
  FieldDef f;
  // The alias wins: SELECT A AS B yields a field named B.
  f.name = c.alias.empty() ? c.name : c.alias;
  switch (c.type) {
    case fb::ColumnType::Char:
    case fb::ColumnType::VarChar:
      f.type = c.subType == 1 ? ftBytes : ftString;  // OCTETS
      f.size = c.size;
      break;
    // The server stores NUMERIC in whole-number columns, and only the scale tells them apart:
    // NUMERIC(4,1) arrives as a SmallInt with scale 1 and becomes ftBCD.
    case fb::ColumnType::SmallInt: f.type = c.scale ? ftBCD : ftSmallint; break;
    case fb::ColumnType::Integer:
    // An unscaled BigInt shares ftInteger with the narrower column, so the definition no longer
    // shows which one it was.
    case fb::ColumnType::BigInt: f.type = c.scale ? ftBCD : ftInteger; break;
    case fb::ColumnType::Float:
    case fb::ColumnType::Double: f.type = ftFloat; break;
    case fb::ColumnType::Date: f.type = ftDate; break;
    case fb::ColumnType::Time: f.type = ftTime; break;
    case fb::ColumnType::Timestamp: f.type = ftDateTime; break;
    // For a blob, sub-type 1 means text, unlike the character columns above, where it marks raw
    // bytes.
    case fb::ColumnType::Blob: f.type = c.subType == 1 ? ftMemo : ftBlob; break;
    case fb::ColumnType::Boolean: f.type = ftBoolean; break;
    case fb::ColumnType::Null: f.type = ftUnknown; break;
  }
  // For ftBCD the size holds the decimals, and the precision is the same whatever was declared:
  // NUMERIC(9,2) gives size 2, precision 18.
  if (f.type == ftBCD) {
    f.size = c.scale;
    f.precision = 18;
  }
  return f;
}

// Every path throws, so control never comes back to the caller. The first matching test wins,
// which makes their order matter when an error carries several codes.
void Rethrow(const fb::Error& e, std::string_view table, bool snapshot) {
  const std::string where = table.empty() ? std::string() : "Tabelle \"" + std::string(table) + "\": ";
  if (e.Has(fb::codes::kUniqueKeyViolation) || e.Has(fb::codes::kNoDup))
    throw DbError(DbErrorCode::KeyViolation, where + "Schlüsselverletzung");
  if (e.Has(fb::codes::kUpdateConflict) || e.Has(fb::codes::kLockConflict) || e.Has(fb::codes::kDeadlock)) {
    // The same conflict codes get two meanings: in a snapshot the row has changed since, otherwise
    // another user holds it.
    if (snapshot)
      throw DbError(DbErrorCode::UpdateConflict,
                    where + "Daten wurden inzwischen von einem anderen Benutzer geändert");
    throw DbError(DbErrorCode::RecordLocked, where + "Datensatz ist von einem anderen Benutzer gesperrt");
  }
  if (e.Has(fb::codes::kStringTruncation)) throw DbError(DbErrorCode::InvalidValue, where + kTextTooLong);
  if (e.Has(fb::codes::kNumericOutOfRange)) throw DbError(DbErrorCode::InvalidValue, where + kNumberOutOfRange);
  if (e.Has(fb::codes::kLogin)) throw DbError(DbErrorCode::LoginFailed, "Anmeldung fehlgeschlagen: Benutzername oder Kennwort falsch");
  if (e.Has(fb::codes::kNetworkError) || e.Has(fb::codes::kIoError))
    throw DbError(DbErrorCode::IoError, where + e.what());
  // Whatever matched nothing above keeps the server's own text, the only clue left to its cause.
  throw DbError(DbErrorCode::SqlError, where + "SQL-Fehler: " + e.what());
}

}  // namespace db::firebird
