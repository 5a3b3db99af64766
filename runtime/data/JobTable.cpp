/*
 * Works on one database row per server, over which two programs exchange jobs. A caller opens the
 * table afresh, finds the row and then reads or changes the fields of that current row; changes
 * wait briefly for a foreign record lock and can be tied to a condition on the row. Apart from the
 * table, the parameter text can be given a keyed MAC line and checked for it, for which both
 * directions must build the same message byte for byte.
 */
#include "data/JobTable.h"

#include "core/InstallationLogin.h"
#include "core/RuntimeError.h"
#include "db/Database.h"
#include "db/DbError.h"

#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <thread>
#include <filesystem>

namespace kv {

namespace {

constexpr const char* kJobTableName = "kvjobs.db";
constexpr std::string_view kMacKey = "KVJOB-MAC=";
constexpr auto kLockPatience = std::chrono::milliseconds(250);

using MacKey = std::array<unsigned char, crypto_auth_KEYBYTES>;
using Mac = std::array<unsigned char, crypto_auth_BYTES>;

// The token of any length, hashed to the key length of the HMAC.
MacKey KeyOf(const std::string& token) {
  MacKey key{};
  crypto_generichash(key.data(), key.size(), reinterpret_cast<const unsigned char*>(token.data()), token.size(),
                     nullptr, 0);
  return key;
}

Mac MacOf(const std::string& token, const std::string& serverName, std::string_view text) {
  const MacKey key = KeyOf(token);
  // The server name is part of the message, so a text signed for one server does not verify for
  // another. Name "A" and text "x" give "A", LF, "x"; Verified puts its message together in the
  // same way.
  std::string message = serverName + "\n";
  message.append(text);
  Mac mac{};
  crypto_auth(mac.data(), reinterpret_cast<const unsigned char*>(message.data()), message.size(), key.data());
  return mac;
}

// 022 are the write bits of group and others: mode 0755 passes, 0775 does not. A foreign owner
// counts whatever the bits are, since an owner can change them.
bool OthersMayWrite(const struct stat& st) { return st.st_uid != ::getuid() || (st.st_mode & 022) != 0; }

const std::string& JobDirectory(db::Session& session) {
  if (session.NetFileDir().empty()) throw RuntimeError("Das Netzverzeichnis für die Jobtabelle ist nicht gesetzt");
  return session.NetFileDir();
}

}  // namespace

JobTable::JobTable(db::Session& session)
    : m_table(std::make_unique<db::TableCursor>(session, JobDirectory(session), kJobTableName)) {}

void JobTable::CreateIfMissing(db::Session& session) {
  db::Database& database = session.OpenDatabase(JobDirectory(session));
  // An existing table is left as it is, so a change to the fields below reaches new tables only.
  if (database.TableExists(kJobTableName)) return;
  db::TableDef def;
  def.name = "kvjobs";
  def.fields = {{"ServerName", db::ftString, 30}, {"AcceptJobs", db::ftBoolean}, {"ExecJob", db::ftBoolean},
                {"Params", db::ftMemo, 10}};
  db::IndexDef primary;
  primary.primary = primary.unique = true;
  primary.fields = {"ServerName"};
  def.indexes = {primary};
  database.CreateTable(def);
}

void JobTable::OpenFresh() {
  if (!m_table->Active()) m_table->Open();
  else m_table->Refresh();
}

void JobTable::Close() { m_table->Close(); }

// Moves the cursor; the field accessors below work on the row it stands on, so a false result has
// to be heeded before they are used.
bool JobTable::Find(const std::string& serverName) { return m_table->FindKey({db::Value::Text(serverName)}); }

bool JobTable::AcceptJobs() const { return m_table->FieldByName("AcceptJobs").AsBool(); }
bool JobTable::ExecJob() const { return m_table->FieldByName("ExecJob").AsBool(); }
std::string JobTable::Params() const { return m_table->FieldByName("Params").AsText(); }
void JobTable::SetAcceptJobs(bool on) { m_table->SetFieldByName("AcceptJobs", db::Value::Bool(on)); }
void JobTable::SetExecJob(bool on) { m_table->SetFieldByName("ExecJob", db::Value::Bool(on)); }
void JobTable::SetParams(const std::string& text) { m_table->SetFieldByName("Params", db::Value::Text(text)); }

void JobTable::Edit() {
  WhileLocked([&] { m_table->Edit(); });
}

// The other side holds the row's lock only for one write; a lock that outlasts that is
// someone else's, and its error stands.
void JobTable::WhileLocked(const std::function<void()>& edit) {
  // The steady clock keeps the waiting time independent of changes to the system time.
  const auto giveUp = std::chrono::steady_clock::now() + kLockPatience;
  for (;;) {
    try {
      edit();
      return;
    } catch (const db::DbError& e) {
      // The deadline is looked at after a failed try, so edit runs at least once. Errors other
      // than a held lock are passed on at once.
      if (e.Code() != db::DbErrorCode::RecordLocked || std::chrono::steady_clock::now() >= giveUp) throw;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    m_table->Refresh();
  }
}
void JobTable::Post() { m_table->Post(); }
void JobTable::Cancel() { m_table->Cancel(); }
void JobTable::Delete() { m_table->Delete(); }

void JobTable::Insert(const std::string& serverName) {
  m_table->Insert();
  m_table->SetFieldByName("ServerName", db::Value::Text(serverName));
}


bool JobTable::ChangeIf(const std::function<bool()>& holds, const std::function<void()>& change) {
  // The row goes into edit before holds() is asked, so the answer and the write concern the same
  // reading of the row.
  WhileLocked([&] { m_table->EditAsFetched(); });
  try {
    if (!holds()) {
      m_table->Cancel();
      return false;
    }
    change();
    return m_table->PostIfUnchanged();
  } catch (...) {
    // The failing step may already have left the edit state, so Cancel is called only while it
    // lasts; the caller gets the original error.
    if (m_table->State() == db::CursorState::Edit) m_table->Cancel();
    throw;
  }
}

bool JobTable::WritableByOthers(db::Session& session) {
  const std::string& dir = JobDirectory(session);
  struct stat st {};
  // What cannot be examined counts as writable, so a failing stat answers true.
  if (::stat(dir.c_str(), &st) != 0 || OthersMayWrite(st)) return true;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
    // lstat looks at a link itself and not at its target. Linux gives symbolic links mode 0777, so
    // a link in the directory answers true.
    if (::lstat(entry.path().c_str(), &st) != 0 || OthersMayWrite(st)) return true;
  }
  return static_cast<bool>(error);
}

std::string JobTable::Token() { return ReadInstallationLogin().jobToken; }

std::string JobTable::Signed(const std::string& token, const std::string& serverName, const std::string& text) {
  std::string body = text;
  // The MAC line needs a line of its own, and the added break is signed with the rest: "A=1"
  // becomes "A=1" CR LF before the MAC is taken. An empty text stays empty.
  if (!body.empty() && body.back() != '\n') body += "\r\n";
  const Mac mac = MacOf(token, serverName, body);
  // Two hex digits for each byte and the closing zero that sodium_bin2hex writes.
  std::array<char, crypto_auth_BYTES * 2 + 1> hex{};
  sodium_bin2hex(hex.data(), hex.size(), mac.data(), mac.size());
  return body + std::string(kMacKey) + hex.data() + "\r\n";
}

std::optional<std::string> JobTable::Verified(const std::string& token, const std::string& serverName,
                                              const std::string& text) {
  std::size_t end = text.size();
  while (end > 0 && (text[end - 1] == '\n' || text[end - 1] == '\r')) --end;
  const std::size_t lineStart = text.rfind('\n', end == 0 ? 0 : end - 1);
  const std::size_t from = lineStart == std::string::npos ? 0 : lineStart + 1;
  const std::string_view line(text.data() + from, end - from);
  if (!line.starts_with(kMacKey)) return std::nullopt;
  const std::string_view hex = line.substr(kMacKey.size());
  Mac given{};
  std::size_t length = 0;
  // The length is compared first, and no characters to be skipped are passed to the decoder, so
  // separators within the digits make the line invalid.
  if (hex.size() != given.size() * 2 ||
      sodium_hex2bin(given.data(), given.size(), hex.data(), hex.size(), nullptr, &length, nullptr) != 0 ||
      length != given.size())
    return std::nullopt;
  // The body keeps its closing line break because the MAC covers it: with "A=1" CR LF before the
  // MAC line, from is 5 and the body is those five characters.
  const std::string body = text.substr(0, from);
  const std::string message = serverName + "\n" + body;
  // Zero means that the MAC fits; sodium compares in constant time.
  if (crypto_auth_verify(given.data(), reinterpret_cast<const unsigned char*>(message.data()), message.size(),
                         KeyOf(token).data()) != 0)
    return std::nullopt;
  return body;
}

}  // namespace kv
