// Prepared statements over XSQLDA descriptors.
//
// Output: every column gets a buffer of the described type once, at prepare; a fetch
// fills them and CopyRow turns them into Values. Input: each Execute re-describes every
// parameter by the Value given (SQL_INT64 with its scale, SQL_TEXT, ...), and the server
// converts to the column's type, so a Decimal of another scale or a date text binds too.
#include "db/firebird/Statement.h"

#include "db/firebird/Api.h"
#include "db/firebird/Blob.h"
#include "db/firebird/Connection.h"
#include "db/firebird/Convert.h"
#include "db/firebird/Error.h"
#include "db/firebird/Transaction.h"

#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <utility>

namespace db::fb {

namespace {

struct FreeSqlda {
  void operator()(XSQLDA* p) const { std::free(p); }
};
using SqldaPtr = std::unique_ptr<XSQLDA, FreeSqlda>;

SqldaPtr NewSqlda(int columns) {
  const int n = columns < 1 ? 1 : columns;
  auto* p = static_cast<XSQLDA*>(std::calloc(1, XSQLDA_LENGTH(n)));
  if (!p) throw std::bad_alloc();
  p->version = SQLDA_VERSION1;
  p->sqln = static_cast<ISC_SHORT>(n);
  return SqldaPtr(p);
}

// An 8-byte aligned buffer for one value of a column.
struct Slot {
  std::vector<std::int64_t> data;
  short indicator = 0;
  std::string text;  // an input text: sqldata points into it
  ISC_QUAD blob{};   // an input BLOB id

  char* Bytes(std::size_t size) {
    data.assign((size + 7) / 8 + 1, 0);
    return reinterpret_cast<char*>(data.data());
  }
};

std::string Name(const char* text, short length) {
  return std::string(text, static_cast<std::size_t>(length < 0 ? 0 : length));
}

ColumnType TypeOf(const XSQLVAR& v, const std::string& context) {
  switch (v.sqltype & ~1) {
    case SQL_TEXT: return ColumnType::Char;
    case SQL_VARYING: return ColumnType::VarChar;
    case SQL_SHORT: return ColumnType::SmallInt;
    case SQL_LONG: return ColumnType::Integer;
    case SQL_INT64: return ColumnType::BigInt;
    case SQL_FLOAT: return ColumnType::Float;
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return ColumnType::Double;
    case SQL_TYPE_DATE: return ColumnType::Date;
    case SQL_TYPE_TIME: return ColumnType::Time;
    case SQL_TIMESTAMP: return ColumnType::Timestamp;
    case SQL_BLOB: return ColumnType::Blob;
    case SQL_BOOLEAN: return ColumnType::Boolean;
    case SQL_NULL: return ColumnType::Null;
    default:
      throw Error(context + ": Datentyp " + std::to_string(v.sqltype & ~1) + " wird nicht unterstützt");
  }
}

Column Describe(const XSQLVAR& v) {
  Column c;
  c.name = Name(v.sqlname, v.sqlname_length);
  c.alias = Name(v.aliasname, v.aliasname_length);
  c.relation = Name(v.relname, v.relname_length);
  c.type = TypeOf(v, "Spalte \"" + (c.alias.empty() ? c.name : c.alias) + "\"");
  c.size = v.sqllen;
  c.scale = v.sqlscale < 0 ? -v.sqlscale : 0;
  c.subType = v.sqlsubtype;
  c.nullable = (v.sqltype & 1) != 0;
  return c;
}

template <typename T>
T Load(const char* p) {
  T value;
  std::memcpy(&value, p, sizeof value);
  return value;
}

Value Number(std::int64_t raw, short sqlscale) {
  if (sqlscale >= 0) return raw;
  return Decimal{raw, -sqlscale};
}

Value ToValue(const XSQLVAR& v) {
  if ((v.sqltype & 1) && *v.sqlind < 0) return std::monostate{};
  const char* p = v.sqldata;
  switch (v.sqltype & ~1) {
    case SQL_TEXT: return std::string(p, static_cast<std::size_t>(v.sqllen));
    case SQL_VARYING: {
      const auto length = Load<ISC_USHORT>(p);
      return std::string(p + 2, length);
    }
    case SQL_SHORT: return Number(Load<ISC_SHORT>(p), v.sqlscale);
    case SQL_LONG: return Number(Load<ISC_LONG>(p), v.sqlscale);
    case SQL_INT64: return Number(Load<ISC_INT64>(p), v.sqlscale);
    case SQL_FLOAT: return static_cast<double>(Load<float>(p));
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return Load<double>(p);
    case SQL_TYPE_DATE: return convert::FromIscDate(Load<ISC_DATE>(p));
    case SQL_TYPE_TIME: return convert::FromIscTime(Load<ISC_TIME>(p));
    case SQL_TIMESTAMP: {
      const auto ts = Load<ISC_TIMESTAMP>(p);
      return Timestamp{convert::FromIscDate(ts.timestamp_date), convert::FromIscTime(ts.timestamp_time)};
    }
    case SQL_BLOB: {
      const auto quad = Load<ISC_QUAD>(p);
      return BlobId{static_cast<std::uint32_t>(quad.gds_quad_high), quad.gds_quad_low};
    }
    case SQL_BOOLEAN: return Load<FB_BOOLEAN>(p) != FB_FALSE;
    case SQL_NULL: return std::monostate{};
  }
  return std::monostate{};  // TypeOf refused every other type at prepare
}

// ToValue into a row's place: a text goes into the room the place's text had, since the
// current row is filled anew at every fetch.
void AssignValue(Value& into, const XSQLVAR& v) {
  const short type = static_cast<short>(v.sqltype & ~1);
  const bool null = (v.sqltype & 1) && *v.sqlind < 0;
  if (null || (type != SQL_TEXT && type != SQL_VARYING)) {
    into = ToValue(v);
    return;
  }
  const char* p = v.sqldata;
  std::size_t length = static_cast<std::size_t>(v.sqllen);
  if (type == SQL_VARYING) {
    length = Load<ISC_USHORT>(p);
    p += 2;
  }
  if (auto* text = std::get_if<std::string>(&into)) text->assign(p, length);
  else into.emplace<std::string>(p, length);
}

StatementType TypeFromInfo(int code) {
  switch (code) {
    case isc_info_sql_stmt_select: return StatementType::Select;
    case isc_info_sql_stmt_select_for_upd: return StatementType::SelectForUpdate;
    case isc_info_sql_stmt_insert: return StatementType::Insert;
    case isc_info_sql_stmt_update: return StatementType::Update;
    case isc_info_sql_stmt_delete: return StatementType::Delete;
    case isc_info_sql_stmt_ddl: return StatementType::Ddl;
    case isc_info_sql_stmt_exec_procedure: return StatementType::ExecProcedure;
    default: return StatementType::Other;
  }
}

const std::string kPrepare = "SQL-Anweisung kann nicht vorbereitet werden";
const std::string kExecute = "SQL-Anweisung kann nicht ausgeführt werden";
const std::string kFetch = "Datensatz kann nicht gelesen werden";

}  // namespace

struct Statement::Impl {
  Connection* connection = nullptr;  // for BLOB parameters; must outlive the statement
  isc_stmt_handle handle = 0;
  StatementType type = StatementType::Other;
  SqldaPtr out;
  SqldaPtr in;
  std::vector<Slot> outSlots;
  std::vector<Slot> inSlots;
  std::vector<Column> columns;
  std::vector<Column> params;
  std::vector<XSQLVAR> described;  // each parameter as the server described it
  Row current;
  bool cursorOpen = false;
  bool atEnd = false;

  int Info(char item, std::int64_t* counts = nullptr) const;
  void DescribeOutput();
  void DescribeInput();
  void Bind(std::size_t i, const Value& value, Transaction& transaction);
  void CopyRow(Row& row) const;
};

int Statement::Impl::Info(char item, std::int64_t* counts) const {
  const char items[] = {item};
  char buffer[128] = {};
  api::Status status;
  isc_dsql_sql_info(&status, const_cast<isc_stmt_handle*>(&handle), sizeof items, items, sizeof buffer,
                    buffer);
  api::Check(status, kExecute);
  if (buffer[0] != item) return 0;
  const auto length = static_cast<short>(isc_vax_integer(buffer + 1, 2));
  if (!counts) return static_cast<int>(isc_vax_integer(buffer + 3, length));
  // isc_info_sql_records: clumps of item, 2-byte length, value, up to isc_info_end.
  for (const char* p = buffer + 3; p < buffer + 3 + length && *p != isc_info_end;) {
    const char what = *p;
    const auto size = static_cast<short>(isc_vax_integer(p + 1, 2));
    const std::int64_t count = isc_vax_integer(p + 3, size);
    if (what == isc_info_req_insert_count) counts[0] = count;
    if (what == isc_info_req_update_count) counts[1] = count;
    if (what == isc_info_req_delete_count) counts[2] = count;
    p += 3 + size;
  }
  return 0;
}

void Statement::Impl::DescribeOutput() {
  api::Status status;
  if (out->sqld > out->sqln) {
    out = NewSqlda(out->sqld);
    isc_dsql_describe(&status, &handle, SQLDA_VERSION1, out.get());
    api::Check(status, kPrepare);
  }
  outSlots.resize(static_cast<std::size_t>(out->sqld));
  for (int i = 0; i < out->sqld; ++i) {
    XSQLVAR& v = out->sqlvar[i];
    columns.push_back(Describe(v));
    Slot& slot = outSlots[static_cast<std::size_t>(i)];
    const std::size_t size = static_cast<std::size_t>(v.sqllen) + ((v.sqltype & ~1) == SQL_VARYING ? 2 : 0);
    v.sqldata = slot.Bytes(size);
    v.sqlind = &slot.indicator;
  }
}

void Statement::Impl::DescribeInput() {
  in = NewSqlda(1);
  api::Status status;
  isc_dsql_describe_bind(&status, &handle, SQLDA_VERSION1, in.get());
  api::Check(status, kPrepare);
  if (in->sqld > in->sqln) {
    in = NewSqlda(in->sqld);
    isc_dsql_describe_bind(&status, &handle, SQLDA_VERSION1, in.get());
    api::Check(status, kPrepare);
  }
  inSlots.resize(static_cast<std::size_t>(in->sqld));
  for (int i = 0; i < in->sqld; ++i) {
    params.push_back(Describe(in->sqlvar[i]));
    described.push_back(in->sqlvar[i]);
  }
}

void Statement::Impl::Bind(std::size_t i, const Value& value, Transaction& transaction) {
  XSQLVAR& v = in->sqlvar[i];
  Slot& slot = inSlots[i];
  const Column& param = params[i];
  v = described[i];
  v.sqlind = &slot.indicator;
  slot.indicator = 0;
  auto set = [&](short sqltype, std::size_t size) {
    v.sqltype = static_cast<ISC_SHORT>(sqltype | 1);
    v.sqlscale = 0;
    v.sqllen = static_cast<ISC_SHORT>(size);
    v.sqldata = slot.Bytes(size);
    return v.sqldata;
  };
  std::visit(
      [&](const auto& x) {
        using T = std::decay_t<decltype(x)>;
        if constexpr (std::is_same_v<T, std::monostate>) {
          // The described type stays; only the indicator says NULL.
          v.sqltype = static_cast<ISC_SHORT>(v.sqltype | 1);
          v.sqldata = slot.Bytes(static_cast<std::size_t>(v.sqllen) + 2);
          slot.indicator = -1;
        } else if constexpr (std::is_same_v<T, bool>) {
          *set(SQL_BOOLEAN, sizeof(FB_BOOLEAN)) = x ? FB_TRUE : FB_FALSE;
        } else if constexpr (std::is_same_v<T, std::int64_t>) {
          std::memcpy(set(SQL_INT64, sizeof(ISC_INT64)), &x, sizeof x);
        } else if constexpr (std::is_same_v<T, Decimal>) {
          std::memcpy(set(SQL_INT64, sizeof(ISC_INT64)), &x.unscaled, sizeof x.unscaled);
          v.sqlscale = static_cast<ISC_SHORT>(-x.scale);
        } else if constexpr (std::is_same_v<T, double>) {
          std::memcpy(set(SQL_DOUBLE, sizeof(double)), &x, sizeof x);
        } else if constexpr (std::is_same_v<T, std::string>) {
          if (param.type == ColumnType::Blob) {
            const BlobId id = WriteBlob(*connection, transaction, x);
            slot.blob.gds_quad_high = static_cast<ISC_LONG>(id.high);
            slot.blob.gds_quad_low = id.low;
            std::memcpy(set(SQL_BLOB, sizeof(ISC_QUAD)), &slot.blob, sizeof slot.blob);
            return;
          }
          if (x.size() > 32767)
            throw Error(kExecute + ": Text für Parameter " + std::to_string(i + 1) + " ist zu lang", 0,
                        {codes::kStringTruncation});
          slot.text = x;
          v.sqltype = SQL_TEXT | 1;
          v.sqllen = static_cast<ISC_SHORT>(x.size());
          v.sqldata = slot.text.data();
          // Text for a text parameter keeps its character set; for a number or a date the
          // server reads the characters.
          const bool textParam = param.type == ColumnType::Char || param.type == ColumnType::VarChar;
          v.sqlsubtype = static_cast<ISC_SHORT>(textParam ? param.subType : 0);
        } else if constexpr (std::is_same_v<T, Date>) {
          const ISC_DATE d = convert::ToIscDate(x);
          std::memcpy(set(SQL_TYPE_DATE, sizeof d), &d, sizeof d);
        } else if constexpr (std::is_same_v<T, Time>) {
          const ISC_TIME t = convert::ToIscTime(x);
          std::memcpy(set(SQL_TYPE_TIME, sizeof t), &t, sizeof t);
        } else if constexpr (std::is_same_v<T, Timestamp>) {
          const ISC_TIMESTAMP ts{convert::ToIscDate(x.date), convert::ToIscTime(x.time)};
          std::memcpy(set(SQL_TIMESTAMP, sizeof ts), &ts, sizeof ts);
        } else if constexpr (std::is_same_v<T, BlobId>) {
          slot.blob.gds_quad_high = static_cast<ISC_LONG>(x.high);
          slot.blob.gds_quad_low = x.low;
          std::memcpy(set(SQL_BLOB, sizeof(ISC_QUAD)), &slot.blob, sizeof slot.blob);
        }
      },
      value);
}

void Statement::Impl::CopyRow(Row& row) const {
  row.resize(static_cast<std::size_t>(out->sqld));
  for (int i = 0; i < out->sqld; ++i) AssignValue(row[static_cast<std::size_t>(i)], out->sqlvar[i]);
}

Statement::Statement(Connection& connection, Transaction& transaction, std::string_view sql)
    : m_impl(std::make_unique<Impl>()) {
  Impl& s = *m_impl;
  s.connection = &connection;
  if (sql.find('\0') != std::string_view::npos) throw Error(kPrepare + ": Nullzeichen im SQL-Text");
  isc_db_handle db = connection.Handle();
  api::Status status;
  isc_dsql_allocate_statement(&status, &db, &s.handle);
  api::Check(status, kPrepare);
  s.out = NewSqlda(8);
  const std::string text(sql);
  // Length 0: the text ends at its zero byte, so statements of any length prepare.
  isc_dsql_prepare(&status, &transaction.Handle(), &s.handle, 0, text.c_str(), 3, s.out.get());
  api::Check(status, kPrepare);
  s.type = TypeFromInfo(s.Info(isc_info_sql_stmt_type));
  s.DescribeOutput();
  s.DescribeInput();
}

Statement::Statement(Statement&& other) noexcept = default;

Statement::~Statement() {
  if (!m_impl || !m_impl->handle) return;
  api::Status status;
  isc_dsql_free_statement(&status, &m_impl->handle, DSQL_drop);
}

namespace {

void CheckParamCount(std::size_t expected, std::size_t given) {
  if (given != expected)
    throw Error(kExecute + ": " + std::to_string(expected) + " Parameter erwartet, " + std::to_string(given) +
                " übergeben");
}

}  // namespace

StatementType Statement::Type() const { return m_impl->type; }
const std::vector<Column>& Statement::Columns() const { return m_impl->columns; }
const std::vector<Column>& Statement::Params() const { return m_impl->params; }
const Row& Statement::CurrentRow() const { return m_impl->current; }

void Statement::Execute(Transaction& transaction, const std::vector<Value>& params) {
  Impl& s = *m_impl;
  CheckParamCount(s.params.size(), params.size());
  Close();
  for (std::size_t i = 0; i < params.size(); ++i) s.Bind(i, params[i], transaction);
  const XSQLDA* in = s.params.empty() ? nullptr : s.in.get();
  api::Status status;
  if (s.type == StatementType::ExecProcedure) {
    isc_dsql_execute2(&status, &transaction.Handle(), &s.handle, SQLDA_VERSION1, in,
                      s.out->sqld ? s.out.get() : nullptr);
    api::Check(status, kExecute);
    if (s.out->sqld) s.CopyRow(s.current);
    return;
  }
  isc_dsql_execute(&status, &transaction.Handle(), &s.handle, SQLDA_VERSION1, in);
  api::Check(status, kExecute);
  s.cursorOpen = s.out->sqld > 0;
  s.atEnd = false;
}

void Statement::ExecuteSingleton(Transaction& transaction, const std::vector<Value>& params) {
  ExecuteWithRow(transaction, params, false);
}

bool Statement::ExecuteFirstRow(Transaction& transaction, const std::vector<Value>& params) {
  return ExecuteWithRow(transaction, params, true);
}

bool Statement::ExecuteWithRow(Transaction& transaction, const std::vector<Value>& params, bool rowMayBeAbsent) {
  Impl& s = *m_impl;
  CheckParamCount(s.params.size(), params.size());
  if (s.type != StatementType::Select || s.out->sqld == 0) throw Error(kExecute + ": keine Abfrage einer Zeile");
  Close();
  for (std::size_t i = 0; i < params.size(); ++i) s.Bind(i, params[i], transaction);
  api::Status status;
  const ISC_STATUS rc = isc_dsql_execute2(&status, &transaction.Handle(), &s.handle, SQLDA_VERSION1,
                                          s.params.empty() ? nullptr : s.in.get(), s.out.get());
  // The server answers a select that found no row with the end of its record stream.
  if (rowMayBeAbsent && (rc == 100 || (status.Failed() && status.vector[1] == isc_stream_eof))) return false;
  api::Check(status, kExecute);
  s.CopyRow(s.current);
  return true;
}

bool Statement::Fetch() {
  Impl& s = *m_impl;
  if (!s.cursorOpen || s.atEnd) return false;
  api::Status status;
  const ISC_STATUS rc = isc_dsql_fetch(&status, &s.handle, SQLDA_VERSION1, s.out.get());
  if (rc == 100) {
    s.atEnd = true;
    return false;
  }
  api::Check(status, kFetch);
  s.CopyRow(s.current);
  return true;
}

std::size_t Statement::FetchBatch(std::size_t maxRows, std::vector<Row>& rows) {
  std::size_t n = 0;
  while (n < maxRows && Fetch()) {
    rows.push_back(m_impl->current);
    ++n;
  }
  return n;
}

void Statement::Close() {
  Impl& s = *m_impl;
  if (!s.cursorOpen) return;
  s.cursorOpen = false;
  // The end of its transaction may have closed the cursor already; that is no error.
  api::Status status;
  isc_dsql_free_statement(&status, &s.handle, DSQL_close);
}

std::int64_t Statement::RowsAffected() const {
  std::int64_t counts[3] = {0, 0, 0};  // insert, update, delete
  m_impl->Info(isc_info_sql_records, counts);
  switch (m_impl->type) {
    case StatementType::Insert: return counts[0];
    case StatementType::Update: return counts[1];
    case StatementType::Delete: return counts[2];
    default: return counts[0] + counts[1] + counts[2];
  }
}

}  // namespace db::fb
