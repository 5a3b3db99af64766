// BLOBs in segments of at most 32 KiB.
#include "db/firebird/Blob.h"

#include "db/firebird/Api.h"
#include "db/firebird/Connection.h"
#include "db/firebird/Error.h"
#include "db/firebird/Transaction.h"

namespace db::fb {

namespace {

constexpr std::size_t kSegment = 32768;

// Closes (or, after a failure, cancels) the BLOB handle on every way out.
class BlobHandle {
public:
  ~BlobHandle() {
    if (!handle) return;
    api::Status status;
    isc_cancel_blob(&status, &handle);
  }
  void Close(const std::string& context) {
    api::Status status;
    isc_close_blob(&status, &handle);
    api::Check(status, context);
    handle = 0;
  }
  isc_blob_handle handle = 0;
};

}  // namespace

std::string ReadBlob(Connection& connection, Transaction& transaction, BlobId id) {
  const std::string context = "BLOB kann nicht gelesen werden";
  isc_db_handle db = connection.Handle();
  ISC_QUAD quad{static_cast<ISC_LONG>(id.high), id.low};
  BlobHandle blob;
  api::Status status;
  isc_open_blob2(&status, &db, &transaction.Handle(), &blob.handle, &quad, 0, nullptr);
  api::Check(status, context);
  std::string bytes;
  char buffer[kSegment];
  for (;;) {
    unsigned short length = 0;
    const ISC_STATUS rc = isc_get_segment(&status, &blob.handle, &length, sizeof buffer, buffer);
    if (rc == isc_segstr_eof) break;
    // isc_segment: a longer segment continues in the next call.
    if (rc != 0 && rc != isc_segment) api::Throw(status, context);
    bytes.append(buffer, length);
  }
  blob.Close(context);
  return bytes;
}

BlobId WriteBlob(Connection& connection, Transaction& transaction, std::string_view bytes) {
  const std::string context = "BLOB kann nicht geschrieben werden";
  isc_db_handle db = connection.Handle();
  ISC_QUAD quad{};
  BlobHandle blob;
  api::Status status;
  isc_create_blob2(&status, &db, &transaction.Handle(), &blob.handle, &quad, 0, nullptr);
  api::Check(status, context);
  for (std::size_t at = 0; at < bytes.size(); at += kSegment) {
    const std::size_t n = std::min(kSegment, bytes.size() - at);
    isc_put_segment(&status, &blob.handle, static_cast<unsigned short>(n), bytes.data() + at);
    api::Check(status, context);
  }
  blob.Close(context);
  return {static_cast<std::uint32_t>(quad.gds_quad_high), quad.gds_quad_low};
}

}  // namespace db::fb
