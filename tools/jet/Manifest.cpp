// Manifest of a program file: parsing and the reading of the parts it names.
#include "jet/Manifest.h"

#include <fstream>
#include <iterator>
#include <optional>

#include "jet/JetError.h"
#include "jet/ProjectFileWriter.h"

namespace kv::jet {
namespace {

class ManifestParser {
public:
  ManifestParser(const std::filesystem::path& baseDir) : m_baseDir(baseDir) {}

  void Line(int number, std::string_view line) {
    m_line = number;
    const std::vector<std::string> words = Words(line);
    if (words.empty() || words[0][0] == '#') return;
    const std::string& kind = words[0];
    const std::vector<std::string> args(words.begin() + 1, words.end());
    if (kind == "system") {
      Once(m_system, Record(One(args)), kind);
    } else if (kind == "definitions") {
      Once(m_definitions, Record(One(args)), kind);
    } else if (kind == "eventviewer") {
      Once(m_eventViewer, Record(One(args)), kind);
    } else if (kind == "swap") {
      m_project.swapList.push_back(One(args));
    } else if (kind == "procedure") {
      Arguments(args, 2);
      const auto text = ReadFileBytes(Path(args[1]));
      m_project.records.emplace_back(
          LineCodeProcedure{args[0], SplitLines({reinterpret_cast<const char*>(text.data()), text.size()})});
    } else if (kind == "file") {
      Arguments(args, 2);
      m_project.records.emplace_back(EmbeddedFile{args[0], ReadFileBytes(Path(args[1]))});
    } else if (kind == "form") {
      if (args.size() != 1) Arguments(args, 2);
      ProgramForm form;
      form.record = Record(args.back());
      form.name = args.size() == 2 ? args[0] : ReadStreamRoot(form.record.stream).name;
      m_project.records.emplace_back(std::move(form));
    } else if (kind == "module") {
      if (m_project.moduleLibrary) Fail("module steht mehrfach im Manifest");
      m_project.moduleLibrary = ReadFileBytes(Path(One(args)));
    } else {
      Fail("unbekannter Teil \"" + kind + "\"");
    }
  }

  ProjectFile Finish() {
    m_line = 0;
    m_project.systemForm = Required(m_system, "system");
    m_project.definitions = Required(m_definitions, "definitions");
    m_project.eventViewer = Required(m_eventViewer, "eventviewer");
    return std::move(m_project);
  }

private:
  [[noreturn]] void Fail(const std::string& message) const {
    throw JetError(m_line > 0 ? "Manifest Zeile " + std::to_string(m_line) + ": " + message : "Manifest: " + message);
  }

  static std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> words;
    std::size_t pos = 0;
    while (pos < line.size()) {
      if (line[pos] == ' ' || line[pos] == '\t' || line[pos] == '\r') {
        ++pos;
      } else if (line[pos] == '"') {
        const std::size_t end = line.find('"', pos + 1);
        words.emplace_back(line.substr(pos + 1, end == std::string_view::npos ? end : end - pos - 1));
        pos = end == std::string_view::npos ? line.size() : end + 1;
      } else {
        const std::size_t end = line.find_first_of(" \t\r", pos);
        words.emplace_back(line.substr(pos, end == std::string_view::npos ? end : end - pos));
        pos = end == std::string_view::npos ? line.size() : end;
      }
    }
    return words;
  }

  void Arguments(const std::vector<std::string>& args, std::size_t count) const {
    if (args.size() != count) Fail("erwartet " + std::to_string(count) + " Angaben, nicht " + std::to_string(args.size()));
  }
  const std::string& One(const std::vector<std::string>& args) const {
    Arguments(args, 1);
    return args[0];
  }
  std::filesystem::path Path(const std::string& name) const { return m_baseDir / name; }

  ResourceRecord Record(const std::string& stream) const {
    try {
      return RecordForStream(ReadFileBytes(Path(stream)));
    } catch (const ProjectFileError& e) {
      Fail("\"" + stream + "\" ist kein Komponentenstream (" + e.what() + ")");
    }
  }

  void Once(std::optional<ResourceRecord>& slot, ResourceRecord record, const std::string& kind) const {
    if (slot) Fail(kind + " steht mehrfach im Manifest");
    slot = std::move(record);
  }
  ResourceRecord Required(std::optional<ResourceRecord>& slot, const char* kind) const {
    if (!slot) Fail(std::string(kind) + " fehlt");
    return std::move(*slot);
  }

  std::filesystem::path m_baseDir;
  int m_line = 0;
  ProjectFile m_project;
  std::optional<ResourceRecord> m_system, m_definitions, m_eventViewer;
};

}  // namespace

ProjectFile ParseManifest(std::string_view text, const std::filesystem::path& baseDir) {
  ManifestParser parser(baseDir);
  int number = 0;
  std::size_t pos = 0;
  while (pos <= text.size()) {
    const std::size_t end = std::min(text.find('\n', pos), text.size());
    parser.Line(++number, text.substr(pos, end - pos));
    pos = end + 1;
  }
  return parser.Finish();
}

ProjectFile ReadManifest(const std::filesystem::path& path) {
  const auto text = ReadFileBytes(path);
  return ParseManifest({reinterpret_cast<const char*>(text.data()), text.size()}, path.parent_path());
}

std::vector<std::uint8_t> ReadFileBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) throw JetError("\"" + path.string() + "\" kann nicht geöffnet werden");
  // One read of the known size: executables are tens of megabytes, and a byte-wise copy of
  // them took seconds.
  const std::streamoff size = in.tellg();
  if (size < 0) throw JetError("\"" + path.string() + "\" kann nicht gelesen werden");
  std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(bytes.data()), size);
  if (!in) throw JetError("\"" + path.string() + "\" kann nicht gelesen werden");
  return bytes;
}

void WriteFileBytes(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  if (!out) throw JetError("\"" + path.string() + "\" kann nicht geschrieben werden");
}

}  // namespace kv::jet
