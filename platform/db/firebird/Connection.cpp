// Attach, create, drop and detach.
#include "db/firebird/Connection.h"

#include "db/firebird/Api.h"
#include "db/firebird/Error.h"

#include <array>
#include <csignal>
#include <utility>

namespace db::fb {

namespace {

constexpr const char* kCharset = "WIN1252";
constexpr int kDialect = 3;

std::string AddressOf(const ConnectParams& params) {
  return params.server.empty() ? params.path : params.server + ":" + params.path;
}

// What the login leaves empty the client library takes from ISC_USER and ISC_PASSWORD in
// the environment: how a program runs unattended without a login dialog.
void AddLogin(api::ParamBlock& dpb, const ConnectParams& params) {
  if (!params.user.empty()) dpb.String(isc_dpb_user_name, params.user, "Der Benutzername");
  if (!params.password.empty()) dpb.String(isc_dpb_password, params.password, "Das Kennwort");
  dpb.String(isc_dpb_lc_ctype, kCharset, "Der Zeichensatz");
}

std::string Quoted(const std::string& address) { return "\"" + address + "\""; }

void CheckAddress(const std::string& address) {
  if (address.size() > 32767) throw Error("Der Datenbankname ist zu lang");
}

// The client library's first call takes over SIGINT and SIGTERM: its handler shuts every
// attachment down and lets the process run on, so a stopped run went on failing with
// "connection shutdown" instead of ending. The process keeps the handlers it had; the
// server takes back what a process that ended left open.
class KeepStopSignals {
public:
  KeepStopSignals() {
    for (std::size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], nullptr, &m_before[i]);
  }
  ~KeepStopSignals() {
    for (std::size_t i = 0; i < kSignals.size(); ++i) sigaction(kSignals[i], &m_before[i], nullptr);
  }
  KeepStopSignals(const KeepStopSignals&) = delete;
  KeepStopSignals& operator=(const KeepStopSignals&) = delete;

private:
  static constexpr std::array<int, 2> kSignals = {SIGINT, SIGTERM};
  std::array<struct sigaction, 2> m_before{};
};

}  // namespace

Connection::Connection(std::uint32_t handle, std::string address)
    : m_handle(handle), m_address(std::move(address)) {}

Connection Connection::Attach(const ConnectParams& params) {
  const std::string address = AddressOf(params);
  CheckAddress(address);
  api::ParamBlock dpb(isc_dpb_version1);
  AddLogin(dpb, params);
  api::Status status;
  isc_db_handle handle = 0;
  const KeepStopSignals keep;
  isc_attach_database(&status, static_cast<short>(address.size()), address.c_str(), &handle,
                      dpb.Size(), dpb.Data());
  api::Check(status, "Anmeldung an der Datenbank " + Quoted(address) + " fehlgeschlagen");
  return Connection(handle, address);
}

Connection Connection::Create(const ConnectParams& params, const CreateOptions& options) {
  const std::string address = AddressOf(params);
  CheckAddress(address);
  api::ParamBlock dpb(isc_dpb_version1);
  AddLogin(dpb, params);
  dpb.String(isc_dpb_set_db_charset, kCharset, "Der Zeichensatz");
  dpb.Int(isc_dpb_sql_dialect, kDialect);
  if (options.pageSize > 0) dpb.Int(isc_dpb_page_size, options.pageSize);
  dpb.Int(isc_dpb_force_write, options.forcedWrites ? 1 : 0);
  api::Status status;
  isc_db_handle handle = 0;
  const KeepStopSignals keep;
  isc_create_database(&status, static_cast<short>(address.size()), address.c_str(), &handle,
                      dpb.Size(), dpb.Data(), kDialect);
  api::Check(status, "Datenbank " + Quoted(address) + " kann nicht angelegt werden");
  return Connection(handle, address);
}

Connection::Connection(Connection&& other) noexcept
    : m_handle(std::exchange(other.m_handle, 0)),
      m_address(std::move(other.m_address)),
      m_beforeWrites(std::move(other.m_beforeWrites)) {}

Connection& Connection::operator=(Connection&& other) noexcept {
  if (this == &other) return *this;
  if (Attached()) {
    api::Status status;
    isc_detach_database(&status, &m_handle);
  }
  m_handle = std::exchange(other.m_handle, 0);
  m_address = std::move(other.m_address);
  m_beforeWrites = std::move(other.m_beforeWrites);
  return *this;
}

Connection::~Connection() {
  if (!Attached()) return;
  // A destructor cannot report; Detach() is there for callers that want the error.
  api::Status status;
  isc_detach_database(&status, &m_handle);
}

void Connection::Detach() {
  if (!Attached()) return;
  api::Status status;
  isc_detach_database(&status, &m_handle);
  m_handle = 0;
  api::Check(status, "Abmelden von der Datenbank " + Quoted(m_address) + " fehlgeschlagen");
}

void Connection::Drop() {
  if (!Attached()) throw Error("Datenbank " + Quoted(m_address) + " ist nicht angemeldet");
  api::Status status;
  isc_drop_database(&status, &m_handle);
  // A failed drop leaves the attachment as it was.
  api::Check(status, "Datenbank " + Quoted(m_address) + " kann nicht gelöscht werden");
  m_handle = 0;
}

std::optional<std::uint64_t> Connection::NextTransaction() const {
  api::Status status;
  isc_db_handle handle = m_handle;
  const char items[] = {isc_info_next_transaction, isc_info_end};
  char buffer[32] = {};
  isc_database_info(&status, &handle, sizeof items, items, sizeof buffer, buffer);
  if (status.Failed() || buffer[0] != isc_info_next_transaction) return std::nullopt;
  const auto length = static_cast<short>(isc_vax_integer(buffer + 1, 2));
  return static_cast<std::uint64_t>(isc_portable_integer(reinterpret_cast<const ISC_UCHAR*>(buffer + 3), length));
}

}  // namespace db::fb
