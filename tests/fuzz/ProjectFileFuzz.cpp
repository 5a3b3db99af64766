// libFuzzer target for the project-file reader: every input is a whole project. A damaged
// one must raise ProjectFileError, or ProgramFileDamaged for a module that differs from its
// digest, and nothing else; an intact one must write back through kvjet's writer into a
// file that reads again and writes the same bytes a second time (the writer only normalises
// the case of names). The same bytes also go through the executable-tail reader.
#include <cstdlib>
#include <span>

#include "core/ExecutableTail.h"
#include "core/ProjectFile.h"
#include "jet/ProjectFileWriter.h"

namespace {

void CheckIntact(const kv::ProjectFile& project) {
  const auto written = kv::jet::WriteProjectFile(project);
  const kv::ProjectFile again = kv::ParseProjectFile(written);
  if (kv::jet::WriteProjectFile(again) != written) std::abort();
  if (again.records.size() != project.records.size() || again.moduleLibrary != project.moduleLibrary) std::abort();
  for (const auto& record : again.records) {
    if (const auto* form = std::get_if<kv::ProgramForm>(&record)) (void)kv::ReadStreamRoot(form->record.stream);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  try {
    CheckIntact(kv::ParseProjectFile(bytes));
  } catch (const kv::ProjectFileError&) {
  } catch (const kv::ProgramFileDamaged&) {
  }
  try {
    const kv::ExecutableTail tail = kv::ReadExecutableTail(bytes);
    if (tail.keywordList.size() + tail.project.size() + 263 > size) std::abort();
  } catch (const kv::ExecutableTailError&) {
  }
  return 0;
}
