// BLOB contents (memos and graphics), read and written whole. Bytes pass unchanged: text
// BLOBs of a WIN1252 database hold Windows-1252 as the connection does.
#pragma once

#include "db/firebird/Value.h"

#include <string>
#include <string_view>

namespace db::fb {

class Connection;
class Transaction;

std::string ReadBlob(Connection& connection, Transaction& transaction, BlobId id);
// A new BLOB to be bound to a parameter in the same transaction.
BlobId WriteBlob(Connection& connection, Transaction& transaction, std::string_view bytes);

}  // namespace db::fb
