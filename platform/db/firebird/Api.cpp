// Status vectors into Error texts, and parameter blocks.
#include "db/firebird/Api.h"

#include "db/firebird/Error.h"

#include <atomic>
#include <cstring>
#include <vector>

namespace db::fb {

// Turns the client library's status vectors into Error exceptions, counts the calls made to it and
// builds its parameter blocks. Constructing a Status adds to the process-wide counter; Check
// passes a failed one to Throw, which collects message, SQL code and GDS codes, and Error::Has
// later searches those codes. The assertions stop the build if a constant in codes differs from
// its ibase.h counterpart.
static_assert(codes::kDeadlock == isc_deadlock);
static_assert(codes::kLockConflict == isc_lock_conflict);
static_assert(codes::kNoDup == isc_no_dup);
static_assert(codes::kUpdateConflict == isc_update_conflict);
static_assert(codes::kForeignKey == isc_foreign_key);
static_assert(codes::kLogin == isc_login);
static_assert(codes::kUniqueKeyViolation == isc_unique_key_violation);
static_assert(codes::kNetworkError == isc_network_error);
static_assert(codes::kIoError == isc_io_error);

namespace {

std::vector<std::int64_t> GdsCodes(const ISC_STATUS* v) {
  std::vector<std::int64_t> result;
  for (int i = 0; i < ISC_STATUS_LENGTH && v[i] != isc_arg_end;) {
    const ISC_STATUS kind = v[i];
    // The bounds test guards the read of v[i + 1]; a zero code reports success, not an error, and
    // is left out.
    if (kind == isc_arg_gds && i + 1 < ISC_STATUS_LENGTH && v[i + 1] != 0) result.push_back(v[i + 1]);
    // Every argument has one value, a counted string has two.
    i += kind == isc_arg_cstring ? 3 : 2;
  }
  return result;
}

}  // namespace

namespace {

std::atomic<std::uint64_t> g_requests{0};

}  // namespace

// Relaxed order is enough, as the number is a plain count and guards no other data.
std::uint64_t Requests() { return g_requests.load(std::memory_order_relaxed); }

namespace api {

void CountRequest() { g_requests.fetch_add(1, std::memory_order_relaxed); }

void Throw(const Status& status, const std::string& context) {
  std::string message = context + ":";
  // fb_interpret moves this cursor along at each call, so status.vector still points to the start
  // for the SQL code and the GDS codes below.
  const ISC_STATUS* cursor = status.vector;
  char line[1024];
  while (fb_interpret(line, sizeof line, &cursor) > 0) {
    // Follow-up lines start with "-"; each is one line of the message.
    const char* text = line[0] == '-' ? line + 1 : line;
    message += "\n";
    message += text;
  }
  throw Error(message, isc_sqlcode(status.vector), GdsCodes(status.vector));
}

ParamBlock::~ParamBlock() {
  // Volatile, because the compiler could otherwise drop writes to memory about to be freed.
  volatile char* p = m_bytes.data();
  for (std::size_t i = 0; i < m_bytes.size(); ++i) p[i] = 0;
}

void ParamBlock::String(char tag, std::string_view value, const char* what) {
  // The length is stored in a single byte, so 255 is the most it can express.
  if (value.size() > 255) throw Error(std::string(what) + " ist zu lang (höchstens 255 Zeichen)");
  m_bytes.push_back(tag);
  m_bytes.push_back(static_cast<char>(value.size()));
  m_bytes.append(value);
}

void ParamBlock::Int(char tag, std::int32_t value) {
  m_bytes.push_back(tag);
  m_bytes.push_back(4);
  const auto u = static_cast<std::uint32_t>(value);
  // Lowest byte first, whatever the machine's own order: 258 is written as 2, 1, 0, 0.
  for (int shift = 0; shift < 32; shift += 8) m_bytes.push_back(static_cast<char>((u >> shift) & 0xFF));
}

}  // namespace api

Error::Error(const std::string& message, long sqlCode, std::vector<std::int64_t> gdsCodes)
    : std::runtime_error(message), m_sqlCode(sqlCode), m_gdsCodes(std::move(gdsCodes)) {}

bool Error::Has(std::int64_t gdsCode) const {
  for (std::int64_t c : m_gdsCodes)
    if (c == gdsCode) return true;
  return false;
}

}  // namespace db::fb
