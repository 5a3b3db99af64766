// Errors of the Firebird client layer. The text starts with what failed, in German, and
// goes on with the server's own lines from the status vector. No text ever holds a
// password: attach requests carry it, messages are built without it.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace db::fb {

// Server error codes (isc_*) that the engine turns into its own messages.
namespace codes {
inline constexpr std::int64_t kDeadlock = 335544336;            // first code of every update conflict
inline constexpr std::int64_t kLockConflict = 335544345;        // table or record lock not granted
inline constexpr std::int64_t kNoDup = 335544349;               // duplicate in a unique index
inline constexpr std::int64_t kNoPrivilege = 335544352;         // the user may not use the object
inline constexpr std::int64_t kUpdateConflict = 335544451;      // concurrent update of a record
inline constexpr std::int64_t kForeignKey = 335544466;
inline constexpr std::int64_t kLogin = 335544472;               // user name or password wrong
inline constexpr std::int64_t kUniqueKeyViolation = 335544665;  // primary or unique key
inline constexpr std::int64_t kNetworkError = 335544721;        // server not reachable
inline constexpr std::int64_t kIoError = 335544344;             // database file cannot be opened
inline constexpr std::int64_t kStringTruncation = 335544914;    // a text longer than its column
inline constexpr std::int64_t kNumericOutOfRange = 335544916;   // a number beyond its column's type
}  // namespace codes

class Error : public std::runtime_error {
public:
  explicit Error(const std::string& message, long sqlCode = 0, std::vector<std::int64_t> gdsCodes = {});

  long SqlCode() const { return m_sqlCode; }
  // Every isc code of the status vector, the most general first.
  const std::vector<std::int64_t>& GdsCodes() const { return m_gdsCodes; }
  bool Has(std::int64_t gdsCode) const;

private:
  long m_sqlCode;
  std::vector<std::int64_t> m_gdsCodes;
};

}  // namespace db::fb
