// Opens of a table seen by every attachment: the server has no shared row locks, so each
// table has kLockSlots rows in KV$TABLELOCKS. A shared open locks one free slot row, an
// exclusive open every one of them (SELECT ... WITH LOCK in a nowait transaction that
// lives as long as the open); a lock vanishes with the attachment that held it.
#include "db/firebird/engine/FbDriver.h"

#include "db/DbError.h"

#include <unistd.h>

namespace db::firebird {
namespace {

constexpr int kLockSlots = 32;

bool IsConflict(const fb::Error& e) {
  return e.Has(fb::codes::kUpdateConflict) || e.Has(fb::codes::kLockConflict) || e.Has(fb::codes::kDeadlock);
}

}  // namespace

void CreateLockCatalogue(fb::Connection& db) {
  fb::Transaction tx(db);
  fb::Statement st(db, tx, "CREATE TABLE KV$TABLELOCKS (TBL VARCHAR(31) CHARACTER SET WIN1252 NOT NULL, "
                           "N INTEGER NOT NULL, PRIMARY KEY (TBL, N))");
  st.Execute(tx);
  tx.Commit();
}

TableOpenLock::TableOpenLock(fb::Connection& db, std::string table, std::optional<fb::Statement>& slotLock)
    : m_db(db), m_table(std::move(table)), m_slotLock(slotLock) {}

TableOpenLock::~TableOpenLock() { Release(); }

void TableOpenLock::Release() {
  if (!m_tx) return;
  try {
    m_tx->Rollback();
  } catch (const fb::Error&) {
    // Ends with the attachment anyway.
  }
  m_tx.reset();
}

void TableOpenLock::EnsureSlots() {
  try {
    fb::Transaction tx(m_db);
    fb::Statement st(m_db, tx,
                     "EXECUTE BLOCK (T VARCHAR(31) CHARACTER SET WIN1252 = ?) AS DECLARE I INTEGER = 1; BEGIN "
                     "IF (NOT EXISTS (SELECT 1 FROM KV$TABLELOCKS WHERE TBL = :T)) THEN "
                     "WHILE (I <= " + std::to_string(kLockSlots) + ") DO BEGIN "
                     "INSERT INTO KV$TABLELOCKS (TBL, N) VALUES (:T, :I); I = I + 1; END END");
    st.Execute(tx, {m_table});
    tx.Commit();
  } catch (const fb::Error& e) {
    // Another attachment made them at the same moment.
    if (!e.Has(fb::codes::kUniqueKeyViolation) && !e.Has(fb::codes::kNoDup) && !IsConflict(e)) throw;
  }
}

// The slots are made at the table's first open; every later one only locks, and makes them
// when it finds none (another attachment dropped and made the table anew).
bool TableOpenLock::Acquire(bool exclusive) {
  Release();
  try {
    m_tx.emplace(m_db, fb::TransactionOptions{fb::Isolation::ReadCommitted, false, false});
    switch (LockSlots(exclusive)) {
      case Slots::Locked: return true;
      case Slots::Busy: break;
      case Slots::Missing:
        EnsureSlots();
        if (LockSlots(exclusive) == Slots::Locked) return true;
        break;
    }
  } catch (const fb::Error& e) {
    if (!IsConflict(e)) {
      Release();
      Rethrow(e, m_table, false);
    }
  }
  Release();
  return false;
}

TableOpenLock::Slots TableOpenLock::LockSlots(bool exclusive) {
  if (exclusive) {
    fb::Statement st(m_db, *m_tx, "SELECT N FROM KV$TABLELOCKS WHERE TBL = ? WITH LOCK");
    st.Execute(*m_tx, {m_table});
    bool any = false;
    while (st.Fetch()) any = true;
    return any ? Slots::Locked : Slots::Missing;
  }
  // Every shared open runs it: prepared once per connection. It reads only the lock catalogue,
  // which no definition of a table of ours touches.
  if (!m_slotLock) m_slotLock.emplace(m_db, *m_tx, "SELECT N FROM KV$TABLELOCKS WHERE TBL = ? AND N = ? WITH LOCK");
  fb::Statement& st = *m_slotLock;
  static int next = static_cast<int>(getpid());
  for (int tries = 0; tries < kLockSlots; ++tries) {
    const std::int64_t slot = 1 + (next++ % kLockSlots + kLockSlots) % kLockSlots;
    try {
      st.Execute(*m_tx, {m_table, slot});
      bool any = false;
      while (st.Fetch()) any = true;
      st.Close();
      return any ? Slots::Locked : Slots::Missing;
    } catch (const fb::Error& e) {
      if (!IsConflict(e)) throw;
    }
  }
  return Slots::Busy;
}

void TableOpenLock::DropSlots(fb::Connection& db, const std::string& table) {
  fb::Transaction tx(db);
  fb::Statement st(db, tx, "DELETE FROM KV$TABLELOCKS WHERE TBL = ?");
  st.Execute(tx, {table});
  tx.Commit();
}

}  // namespace db::firebird
