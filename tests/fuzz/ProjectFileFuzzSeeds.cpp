// Writes a seed corpus of intact projects for fuzz_projectfile: fuzz_projectfile_seeds <directory>
#include <cstdio>
#include <filesystem>
#include <string>

#include "jet/ExecutableTailWriter.h"
#include "jet/Manifest.h"
#include "jet/ProjectFileWriter.h"

namespace {

std::vector<std::uint8_t> Stream(const std::string& className, const std::string& name) {
  std::vector<std::uint8_t> s = {'T', 'P', 'F', '0', static_cast<std::uint8_t>(className.size())};
  s.insert(s.end(), className.begin(), className.end());
  s.push_back(static_cast<std::uint8_t>(name.size()));
  s.insert(s.end(), name.begin(), name.end());
  s.push_back(0);
  s.push_back(0);
  return s;
}

kv::ProjectFile Head() {
  kv::ProjectFile p;
  p.systemForm = kv::jet::RecordForStream(Stream("TKVDialogForm", "SystemForm"));
  p.definitions = kv::jet::RecordForStream(Stream("TKVDialogForm", "Definitionen"));
  p.eventViewer = kv::jet::RecordForStream(Stream("TEventManager", "Ereignisviewer"));
  return p;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "Aufruf: fuzz_projectfile_seeds <Verzeichnis>\n");
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);

  kv::ProjectFile attached = Head();
  kv::jet::WriteFileBytes(dir / "attached.jet", kv::jet::WriteProjectFile(attached));

  kv::ProjectFile full = Head();
  full.swapList = {"karte", "liste"};
  full.records.emplace_back(kv::LineCodeProcedure{"summe", {"a = 1", "b = \"x\r\ny\""}});
  full.records.emplace_back(kv::EmbeddedFile{"logo.bmp", {'B', 'M', 0, 1}});
  full.records.emplace_back(kv::ProgramForm{kv::kProgramFormMarker, "karte", kv::jet::RecordForStream(Stream("TKVDialogForm", "Karte"))});
  full.records.emplace_back(kv::ProgramForm{kv::kProgramFormMarker, "defs", kv::jet::RecordForStream(Stream("TKVDialogForm", "DEFS"))});
  full.moduleLibrary = std::vector<std::uint8_t>{0x7F, 'E', 'L', 'F'};
  const auto fullBytes = kv::jet::WriteProjectFile(full);
  kv::jet::WriteFileBytes(dir / "full.jet", fullBytes);
  // The same with its module's last byte changed: refused by the module's digest.
  auto damaged = fullBytes;
  damaged.back() ^= 0x01;
  kv::jet::WriteFileBytes(dir / "damaged.jet", damaged);

  auto exe = std::vector<std::uint8_t>{0x7F, 'E', 'L', 'F'};
  const auto tail = kv::jet::MakeExecutableTail(std::vector<std::uint8_t>{'O', 'n', '=', 'B', 'e', 'i'}, fullBytes);
  exe.insert(exe.end(), tail.begin(), tail.end());
  kv::jet::WriteFileBytes(dir / "executable", exe);
  return 0;
}
