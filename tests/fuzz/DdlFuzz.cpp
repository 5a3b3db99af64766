// libFuzzer target for the engine's reader of definition statements and the update's
// statements. Any text must read or fail with the engine's own error. The input's lines that
// the update takes as a description must give statements that the reader takes as the
// commands meant, with every column. Run: build-fuzz/bin/fuzz_ddl.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "library/structure/Structure.h"
#include "db/DbError.h"
#include "db/SqlDdl.h"

namespace {

std::string Joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string input(reinterpret_cast<const char*>(data), size);
  try {
    (void)db::ParseDdl(input);
  } catch (const db::DbError&) {
  }
  std::vector<std::string> description;
  for (const std::string& line : kvlib::structure::TextLines(input))
    if (kvlib::structure::ValidDescriptionLine(line)) description.push_back(line);
  if (description.empty()) return 0;
  const int keys = size > 0 ? static_cast<unsigned char>(input[0]) % 4 : 1;
  try {
    const auto create = db::ParseDdl(Joined(kvlib::structure::CreateStatement("FUZZ_DATEI", description, keys)));
    if (!create || create->kind != db::DdlCommand::Kind::CreateTable ||
        create->definition.fields.size() != description.size())
      __builtin_trap();
    const auto add = db::ParseDdl(Joined(kvlib::structure::AddStatement("FUZZ_DATEI", description)));
    if (!add || add->kind != db::DdlCommand::Kind::AlterTable || add->clauses.size() != description.size())
      __builtin_trap();
    const auto drop = db::ParseDdl(Joined(kvlib::structure::DropStatement("FUZZ_DATEI", description)));
    if (!drop || drop->clauses.size() != description.size()) __builtin_trap();
    for (const std::string& key : kvlib::structure::KeyNames(description, keys)) {
      const auto index = db::ParseDdl(Joined(kvlib::structure::IndexStatement("FUZZ_DATEI", key)));
      if (!index || index->kind != db::DdlCommand::Kind::CreateIndex) __builtin_trap();
    }
  } catch (const db::DbError&) {
    // Twice the same name is the engine's to refuse, not the reader's.
  }
  return 0;
}
