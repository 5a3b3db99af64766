// The engine's exception: a German text for the user plus a code that callers test
// (the record services turn a key violation into flags, the data file a missing table
// into its re-creation question). Texts name the table or field, never a password.
#pragma once

#include <stdexcept>
#include <string>

namespace db {

enum class DbErrorCode {
  AliasNotFound,
  TableNotFound,
  TableExists,
  IndexNotFound,
  FieldNotFound,
  KeyViolation,
  TableLocked,     // opened exclusively elsewhere, or open elsewhere for an exclusive open
  RecordLocked,
  RecordDeleted,   // the row vanished under the cursor (deleted by another connection)
  UpdateConflict,  // a snapshot transaction wrote data that another one changed meanwhile
  LoginFailed,
  NotInTransaction,
  InTransaction,
  InvalidValue,
  InvalidState,
  SqlError,
  IoError,
};

// A text longer than its field and a number beyond its field's range, refused by every
// driver alike (after "Tabelle ...: " where the driver knows the table).
inline constexpr const char* kTextTooLong = "Text länger als das Feld";
inline constexpr const char* kNumberOutOfRange = "Zahl außerhalb des Bereichs des Feldes";

class DbError : public std::runtime_error {
public:
  DbError(DbErrorCode code, const std::string& text) : std::runtime_error(text), m_code(code) {}
  DbErrorCode Code() const { return m_code; }

private:
  DbErrorCode m_code;
};

}  // namespace db
