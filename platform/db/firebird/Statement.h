// A prepared SQL statement: parameters bound as Values, results fetched row by row or in
// batches. Prepared once, it can be executed again with other parameters and in other
// transactions of its connection; executing again closes an open cursor. Rows are copied
// out of the client's buffers, so a batch stays valid after the next fetch.
#pragma once

#include "db/firebird/Value.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace db::fb {

class Connection;
class Transaction;

enum class StatementType { Select, SelectForUpdate, Insert, Update, Delete, Ddl, ExecProcedure, Other };

enum class ColumnType {
  Char,  // CHAR(n): n bytes, padded with blanks
  VarChar,
  SmallInt,
  Integer,
  BigInt,  // SMALLINT/INTEGER/BIGINT, and NUMERIC/DECIMAL stored in them when scale > 0
  Float,
  Double,
  Date,
  Time,
  Timestamp,
  Blob,  // subType 1 is text (memo), 0 binary
  Boolean,
  Null,  // the type of a bare "? IS NULL" parameter
};

struct Column {
  std::string name;      // field or parameter name as the server reports it
  std::string alias;     // the name in the select list (AS ...)
  std::string relation;  // table, or empty for an expression
  ColumnType type = ColumnType::Null;
  int size = 0;   // bytes of the value: characters for WIN1252 text
  int scale = 0;  // digits after the decimal point
  int subType = 0;
  bool nullable = false;
};

class Statement {
public:
  Statement(Connection& connection, Transaction& transaction, std::string_view sql);
  Statement(Statement&& other) noexcept;
  Statement& operator=(Statement&& other) = delete;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;
  ~Statement();

  StatementType Type() const;
  const std::vector<Column>& Columns() const;
  const std::vector<Column>& Params() const;

  // Runs the statement; a SELECT opens its cursor, EXECUTE PROCEDURE leaves its outputs in
  // CurrentRow(). The number of parameters must match Params().
  void Execute(Transaction& transaction, const std::vector<Value>& params = {});
  // A SELECT of exactly one row, run and fetched in one round trip; the row is left in
  // CurrentRow(). More than one row is an error of the server's.
  void ExecuteSingleton(Transaction& transaction, const std::vector<Value>& params = {});
  // A SELECT of at most one row (SELECT FIRST 1 ...) run with its row fetched in the same
  // round trip, left in CurrentRow(); false when it has none. No cursor stays open.
  [[nodiscard]] bool ExecuteFirstRow(Transaction& transaction, const std::vector<Value>& params = {});
  // The next row into CurrentRow(); false at the end.
  [[nodiscard]] bool Fetch();
  const Row& CurrentRow() const;
  // Appends up to maxRows rows; returns how many (0: the cursor is at its end). The client
  // library already brings rows over the network many to a packet; a keyset cursor bounds
  // the batch in its SQL (SELECT FIRST n ...) so that the server reads no more than that.
  std::size_t FetchBatch(std::size_t maxRows, std::vector<Row>& rows);
  void Close();
  // Rows inserted, updated or deleted by the last Execute.
  std::int64_t RowsAffected() const;

private:
  // The two above: a select run with its row fetched in the same round trip; false only where
  // the row may be absent and is.
  bool ExecuteWithRow(Transaction& transaction, const std::vector<Value>& params, bool rowMayBeAbsent);

  struct Impl;
  std::unique_ptr<Impl> m_impl;
};

}  // namespace db::fb
