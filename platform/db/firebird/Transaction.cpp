// Transactions and their parameter blocks.
#include "db/firebird/Transaction.h"

#include "db/firebird/Api.h"
#include "db/firebird/Connection.h"
#include "db/firebird/Error.h"

#include <utility>

namespace db::fb {

namespace {

void AddIsolation(api::ParamBlock& tpb, Isolation isolation) {
  switch (isolation) {
    case Isolation::DirtyRead:
    case Isolation::ReadCommitted:
      tpb.Tag(isc_tpb_read_committed);
      tpb.Tag(isc_tpb_rec_version);
      return;
    case Isolation::RepeatableRead:
      tpb.Tag(isc_tpb_concurrency);
      return;
  }
}

}  // namespace

Transaction::Transaction(Connection& connection, const TransactionOptions& options) {
  if (!connection.Attached()) throw Error("Transaktion ohne angemeldete Datenbank");
  if (!options.readOnly) connection.BeforeWrites();
  api::ParamBlock tpb(isc_tpb_version3);
  tpb.Tag(options.readOnly ? isc_tpb_read : isc_tpb_write);
  AddIsolation(tpb, options.isolation);
  tpb.Tag(options.wait ? isc_tpb_wait : isc_tpb_nowait);
  isc_db_handle db = connection.Handle();
  api::Status status;
  isc_start_transaction(&status, &m_handle, 1, &db, static_cast<int>(tpb.Size()), tpb.Data());
  api::Check(status, "Transaktion kann nicht begonnen werden");
}

Transaction::Transaction(Transaction&& other) noexcept : m_handle(std::exchange(other.m_handle, 0)) {}

Transaction::~Transaction() {
  if (!Active()) return;
  // An unfinished transaction is taken back, never committed by accident.
  api::Status status;
  isc_rollback_transaction(&status, &m_handle);
}

void Transaction::Commit() {
  if (!Active()) throw Error("Transaktion ist nicht aktiv");
  api::Status status;
  isc_commit_transaction(&status, &m_handle);
  api::Check(status, "Transaktion kann nicht bestätigt werden");
}

void Transaction::Rollback() {
  if (!Active()) throw Error("Transaktion ist nicht aktiv");
  api::Status status;
  isc_rollback_transaction(&status, &m_handle);
  api::Check(status, "Transaktion kann nicht zurückgenommen werden");
}

void Transaction::CommitRetaining() {
  if (!Active()) throw Error("Transaktion ist nicht aktiv");
  api::Status status;
  isc_commit_retaining(&status, &m_handle);
  api::Check(status, "Transaktion kann nicht bestätigt werden");
}

}  // namespace db::fb
