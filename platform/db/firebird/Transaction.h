// A transaction on one connection. The engine's three isolation levels map onto
// Firebird's two: a Firebird transaction never sees another one's uncommitted changes, so
// DirtyRead reads committed data exactly as ReadCommitted does (record version: the last
// committed version, without waiting for a writer); RepeatableRead is a snapshot.
#pragma once

#include <cstdint>

namespace db::fb {

class Connection;

enum class Isolation { DirtyRead, ReadCommitted, RepeatableRead };

struct TransactionOptions {
  Isolation isolation = Isolation::ReadCommitted;
  bool readOnly = false;
  // A record another transaction has changed and not committed raises at once
  // (codes::kDeadlock followed by codes::kUpdateConflict) unless the transaction waits for
  // the other to end.
  bool wait = false;
};

class Transaction {
public:
  explicit Transaction(Connection& connection, const TransactionOptions& options = {});
  Transaction(Transaction&& other) noexcept;
  Transaction& operator=(Transaction&& other) = delete;
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  ~Transaction();  // rolls back what is still open

  void Commit();
  void Rollback();
  // Commits and goes on in a new transaction context; open cursors stay open.
  void CommitRetaining();

  bool Active() const { return m_handle != 0; }
  std::uint32_t& Handle() { return m_handle; }

private:
  std::uint32_t m_handle = 0;
};

}  // namespace db::fb
