// One attachment to a Firebird database, in SQL dialect 3 with the connection character
// set WIN1252, so that Windows-1252 bytes pass unchanged to and from WIN1252 columns.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

namespace db::fb {

// The calls into the client library this process has made so far, on every connection: each
// may be a round trip to the server. Equal counts: nothing was asked of any server between.
std::uint64_t Requests();

struct ConnectParams {
  // "127.0.0.1/3050". Empty: the engine inside this process, which run as root may
  // leave lock files in /tmp/firebird owned by root instead of the server's user.
  std::string server;
  std::string path;    // the database file as the server sees it
  std::string user;
  std::string password;  // goes into the attach request only; never kept or shown
};

struct CreateOptions {
  int pageSize = 8192;
  // Set by the creating attachment itself, before anything else can attach: switching
  // forced writes under another attachment has broken a database.
  bool forcedWrites = true;
};

class Connection {
public:
  static Connection Attach(const ConnectParams& params);
  // A new database with default character set WIN1252.
  static Connection Create(const ConnectParams& params, const CreateOptions& options = {});

  Connection(Connection&& other) noexcept;
  Connection& operator=(Connection&& other) noexcept;
  Connection(const Connection&) = delete;
  Connection& operator=(const Connection&) = delete;
  ~Connection();  // detaches; transactions and statements must have ended before

  void Detach();
  // Deletes the database file; the connection ends with it.
  void Drop();

  bool Attached() const { return m_handle != 0; }
  // "server:path" for messages.
  const std::string& Address() const { return m_address; }
  std::uint32_t Handle() const { return m_handle; }
  // The number the next transaction of the database will get (any attachment's), or none
  // when the server does not say.
  std::optional<std::uint64_t> NextTransaction() const;
  // Called before a transaction that may write begins.
  void SetBeforeWrites(std::function<void()> hook) { m_beforeWrites = std::move(hook); }
  void BeforeWrites() {
    if (m_beforeWrites) m_beforeWrites();
  }

private:
  Connection(std::uint32_t handle, std::string address);

  std::uint32_t m_handle = 0;
  std::string m_address;
  std::function<void()> m_beforeWrites;
};

}  // namespace db::fb
