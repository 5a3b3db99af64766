// libFuzzer target for the writer of named SQL parameters: the input up to the first zero
// byte is the statement, the rest the value of ":nr" (":name" is always 'x'). A bound
// statement must read again as SQL and hold one "?" more for each bound value than the
// statement had; a refused one raises. The shown statement never crashes.
// Run: build-fuzz/bin/fuzz_sql_parameters.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <map>
#include <string>
#include <string_view>

#include "data/SqlParameters.h"
#include "db/SqlTokens.h"

namespace {

std::size_t QuestionMarks(std::string_view sql) {
  std::size_t count = 0;
  for (const db::sqltok::Token& token : db::sqltok::Tokenize(sql))
    if (token.kind == db::sqltok::Tok::Symbol && token.text == "?") ++count;
  return count;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view all(reinterpret_cast<const char*>(data), size);
  const std::size_t zero = all.find('\0');
  const std::string_view sql = all.substr(0, zero);
  const std::map<std::string, std::string> values = {
      {"nr", zero == std::string_view::npos ? std::string() : std::string(all.substr(zero + 1))}, {"name", "'x'"}};
  (void)kv::SqlWithValues(sql, values);
  kv::BoundSql bound;
  try {
    bound = kv::BindSqlParameters(sql, values);
  } catch (const std::exception&) {
    return 0;
  }
  if (QuestionMarks(bound.sql) != QuestionMarks(sql) + bound.params.size()) __builtin_trap();
  return 0;
}
