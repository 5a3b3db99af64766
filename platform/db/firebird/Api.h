// Internal: the client library's C API and its status vector. Only this folder's .cpp
// files include it, so that ibase.h and its macros stay out of every other header.
#pragma once

#include <ibase.h>

#include <string>
#include <string_view>

namespace db::fb::api {

static_assert(sizeof(FB_API_HANDLE) == sizeof(std::uint32_t), "handles are kept as uint32");

void CountRequest();

// Made for each call into the client library, which counts it (Requests()).
struct Status {
  Status() { CountRequest(); }
  ISC_STATUS vector[ISC_STATUS_LENGTH] = {};
  ISC_STATUS* operator&() { return vector; }
  bool Failed() const { return vector[0] == 1 && vector[1] != 0; }
};

// Throws Error: "<context>:" and the server's lines.
[[noreturn]] void Throw(const Status& status, const std::string& context);
inline void Check(const Status& status, const std::string& context) {
  if (status.Failed()) Throw(status, context);
}

// Builds a parameter block (DPB, TPB, BPB): a version byte, then clumps.
class ParamBlock {
public:
  explicit ParamBlock(char version) { m_bytes.push_back(version); }
  ParamBlock(const ParamBlock&) = delete;
  ParamBlock& operator=(const ParamBlock&) = delete;
  ~ParamBlock();  // wipes the bytes: a DPB carries the password

  void Tag(char tag) { m_bytes.push_back(tag); }
  void String(char tag, std::string_view value, const char* what);
  void Int(char tag, std::int32_t value);

  const char* Data() const { return m_bytes.data(); }
  short Size() const { return static_cast<short>(m_bytes.size()); }

private:
  std::string m_bytes;
};

}  // namespace db::fb::api
