// Reader of project and program files; the layout is in ProjectFile.h.
#include "core/ProjectFile.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "base/ByteReader.h"
#include "core/ModuleDigest.h"
#include "vcl/Exceptions.h"
#include "vcl/ResourceRecord.h"

namespace kv {
namespace {

// Reads outside bytes: every read checks what remains and names what it was reading.
class ByteCursor {
public:
  ByteCursor(std::span<const std::uint8_t> data, std::size_t offset) : m_data(data), m_pos(offset) {
    if (offset > data.size()) throw ProjectFileError("Leseposition", offset);
  }
  std::size_t Offset() const { return m_pos; }
  std::size_t Remaining() const { return m_data.size() - m_pos; }
  bool AtEnd() const { return m_pos >= m_data.size(); }

  void Need(std::size_t n, const char* field) const {
    if (n > Remaining()) throw ProjectFileError(field, m_pos);
  }
  std::uint8_t U8(const char* field) {
    Need(1, field);
    return m_data[m_pos++];
  }
  std::uint8_t PeekU8() const { return m_data[m_pos]; }
  std::span<const std::uint8_t> Data() const { return m_data; }
  void Skip(std::size_t n) { m_pos += n; }  // only over bytes already checked
  std::uint16_t U16(const char* field) {
    Need(2, field);
    const std::uint16_t v = base::ReadLe16(m_data.data() + m_pos);
    m_pos += 2;
    return v;
  }
  std::uint32_t U32(const char* field) {
    Need(4, field);
    const std::uint32_t v = base::ReadLe32(m_data.data() + m_pos);
    m_pos += 4;
    return v;
  }
  // A length field followed by that many bytes: the length is wrong when they are not there.
  std::size_t Length(const char* field) {
    const std::size_t at = m_pos;
    const std::uint32_t n = U32(field);
    if (n > Remaining()) throw ProjectFileError(field, at);
    return n;
  }
  std::span<const std::uint8_t> Bytes(std::size_t n, const char* field) {
    Need(n, field);
    auto s = m_data.subspan(m_pos, n);
    m_pos += n;
    return s;
  }
  // A short string in a field of fixed size: length byte, text, meaningless rest.
  std::string ShortString(std::size_t fieldSize, const char* field) {
    Need(fieldSize, field);
    const std::uint8_t length = m_data[m_pos];
    if (length > fieldSize - 1) throw ProjectFileError(field, m_pos);
    std::string text(reinterpret_cast<const char*>(m_data.data() + m_pos + 1), length);
    m_pos += fieldSize;
    return text;
  }

private:
  std::span<const std::uint8_t> m_data;
  std::size_t m_pos;
};

std::string_view AsText(std::span<const std::uint8_t> bytes) {
  return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

// A record that must fill the size given before it exactly, so that skipping it by that
// size (a kept form) and reading it lead to the same place.
ResourceRecord ReadSizedRecord(ByteCursor& in, std::size_t size, const char* field) {
  const std::size_t start = in.Offset();
  in.Need(size, field);
  std::size_t offset = start;
  ResourceRecord record = ReadResourceRecord(in.Data().first(start + size), offset);
  if (offset != start + size) throw ProjectFileError(field, offset);
  in.Skip(size);
  return record;
}

LineCodeProcedure ReadProcedure(ByteCursor& in) {
  LineCodeProcedure procedure;
  procedure.name = in.ShortString(kProcedureNameField, "Prozedurname");
  const std::size_t length = in.Length("Prozedurlänge");
  procedure.lines = SplitLines(AsText(in.Bytes(length, "Prozedurtext")));
  return procedure;
}

EmbeddedFile ReadEmbeddedFile(ByteCursor& in) {
  EmbeddedFile file;
  const std::size_t at = in.Offset();
  const std::uint32_t size = in.U32("Dateigröße");
  file.name = in.ShortString(kRecordNameField, "Dateiname");
  if (size > in.Remaining()) throw ProjectFileError("Dateigröße", at);
  auto content = in.Bytes(size, "Dateiinhalt");
  file.content.assign(content.begin(), content.end());
  return file;
}

ProgramForm ReadProgramForm(ByteCursor& in, std::int32_t marker) {
  ProgramForm form;
  form.marker = marker;
  const std::size_t at = in.Offset();
  const std::uint32_t size = in.U32("Formulargröße");
  form.name = in.ShortString(kRecordNameField, "Formularname");
  if (size > in.Remaining()) throw ProjectFileError("Formulargröße", at);
  form.record = ReadSizedRecord(in, size, "Formulargröße");
  return form;
}

// The "|" record: the rest of the file, compared with its digest when one stood before it.
void ReadModuleLibrary(ByteCursor& in, ProjectFile& project, const ModuleDigest* digest, std::string_view fileName) {
  in.Skip(1);
  auto rest = in.Bytes(in.Remaining(), "Modulbibliothek");
  if (digest != nullptr && !ModuleMatchesDigest(rest, *digest))
    throw ProgramFileDamaged(fileName, "das Modul stimmt nicht mit seiner Prüfsumme überein");
  project.moduleLibrary.emplace(rest.begin(), rest.end());
}

// A digest belongs to the module that follows it at once.
void ReadDigestAndModule(ByteCursor& in, ProjectFile& project, std::string_view fileName) {
  const std::size_t at = in.Offset();
  if (in.U32("Prüfsummenlänge") != std::tuple_size_v<ModuleDigest>) throw ProjectFileError("Prüfsummenlänge", at);
  ModuleDigest digest{};
  const auto bytes = in.Bytes(digest.size(), "Modulprüfsumme");
  std::copy(bytes.begin(), bytes.end(), digest.begin());
  if (in.AtEnd() || in.PeekU8() != kModuleLibraryRecord) throw ProjectFileError("Modul hinter der Prüfsumme", in.Offset());
  ReadModuleLibrary(in, project, &digest, fileName);
}

void ReadRecords(ByteCursor& in, ProjectFile& project, std::string_view fileName) {
  while (!in.AtEnd()) {
    const std::uint8_t first = in.PeekU8();
    if (first == kProcedureRecord) {
      in.Skip(1);
      project.records.emplace_back(ReadProcedure(in));
    } else if (first == kModuleLibraryRecord) {
      ReadModuleLibrary(in, project, nullptr, fileName);
    } else {
      const auto marker = static_cast<std::int32_t>(in.U32("Datensatzkennung"));
      if (marker == kEmbeddedFileMarker)
        project.records.emplace_back(ReadEmbeddedFile(in));
      else if (marker == kModuleDigestMarker)
        ReadDigestAndModule(in, project, fileName);
      else
        project.records.emplace_back(ReadProgramForm(in, marker));
    }
  }
}

// One read of the whole file: lengths inside it are checked against these bytes.
std::vector<std::uint8_t> ReadProjectBytes(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::error_code error;
  const auto size = std::filesystem::file_size(path, error);
  if (!file || error) throw RuntimeError("Projektdatei \"" + path + "\" kann nicht geöffnet werden");
  std::vector<std::uint8_t> bytes(size);
  file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(size));
  if (static_cast<std::uintmax_t>(file.gcount()) != size)
    throw RuntimeError("Projektdatei \"" + path + "\" kann nicht gelesen werden");
  return bytes;
}

}  // namespace

ProjectFileError::ProjectFileError(const std::string& field, std::size_t offset)
    : RuntimeError("Projektdatei fehlerhaft: " + field + " bei Position " + std::to_string(offset)),
      m_field(field),
      m_offset(offset) {}

ProgramFileDamaged::ProgramFileDamaged(std::string_view fileName, const std::string& reason)
    : RuntimeError("Die Programmdatei " + (fileName.empty() ? std::string() : "\"" + std::string(fileName) + "\" ") +
                   "ist beschädigt: " + reason),
      m_fileName(fileName),
      m_reason(reason) {}

// The header is the class library's; only the offsets are made the file's own.
ResourceRecord ReadResourceRecord(std::span<const std::uint8_t> bytes, std::size_t& offset) {
  if (offset > bytes.size()) throw ProjectFileError("Leseposition", offset);
  vcl::ResourceRecord framed;
  try {
    framed = vcl::ReadResourceRecord(bytes.subspan(offset));
  } catch (const vcl::EReadError& e) {
    throw ProjectFileError(e.Field(), offset + e.Offset());
  }
  if (framed.data.size() < sizeof kStreamSignature ||
      std::memcmp(framed.data.data(), kStreamSignature, sizeof kStreamSignature) != 0)
    throw ProjectFileError("Stream-Signatur", offset + framed.size - framed.data.size());
  ResourceRecord record;
  record.name = framed.name;
  record.stream.assign(framed.data.begin(), framed.data.end());
  offset += framed.size;
  return record;
}

ProjectFile ParseProjectFile(std::span<const std::uint8_t> bytes, std::string_view fileName) {
  ProjectFile project;
  std::size_t offset = 0;
  project.systemForm = ReadResourceRecord(bytes, offset);

  ByteCursor in(bytes, offset);
  const std::size_t swapLength = in.Length("Länge der Auslagerungsliste");
  project.swapList = SplitLines(AsText(in.Bytes(swapLength, "Auslagerungsliste")));

  const std::size_t definitionsSize = in.Length("Größe der Definitionen");
  project.definitions = ReadSizedRecord(in, definitionsSize, "Größe der Definitionen");

  offset = in.Offset();
  project.eventViewer = ReadResourceRecord(bytes, offset);

  ByteCursor rest(bytes, offset);
  ReadRecords(rest, project, fileName);
  return project;
}

ProjectFile ReadProjectFile(const std::string& path) { return ParseProjectFile(ReadProjectBytes(path), path); }

std::shared_ptr<const ProjectFile> ReadProjectFileKept(const std::string& path) {
  struct Kept {
    std::string path;
    std::vector<std::uint8_t> bytes;
    std::shared_ptr<const ProjectFile> project;
  };
  constexpr std::size_t kKeptFiles = 3;  // the main menu and the programs it chains to last
  static std::mutex mutex;
  static std::deque<Kept> kept;  // the last read first

  std::vector<std::uint8_t> bytes = ReadProjectBytes(path);
  const std::lock_guard<std::mutex> lock(mutex);
  const auto same = std::find_if(kept.begin(), kept.end(), [&](const Kept& k) { return k.path == path; });
  if (same != kept.end()) {
    Kept entry = std::move(*same);
    kept.erase(same);
    if (entry.bytes == bytes) {
      kept.push_front(std::move(entry));
      return kept.front().project;
    }
  }
  auto project = std::make_shared<const ProjectFile>(ParseProjectFile(bytes, path));
  kept.push_front({path, std::move(bytes), project});
  if (kept.size() > kKeptFiles) kept.pop_back();
  return project;
}

StreamRoot ReadStreamRoot(std::span<const std::uint8_t> stream) {
  ByteCursor in(stream, 0);
  in.Need(sizeof kStreamSignature, "Stream-Signatur");
  if (std::memcmp(stream.data(), kStreamSignature, sizeof kStreamSignature) != 0)
    throw ProjectFileError("Stream-Signatur", 0);
  in.Skip(sizeof kStreamSignature);
  // A prefix byte 0xF0 | flags may stand before the class; with ffChildPos an integer follows.
  if (in.Remaining() > 0 && (in.PeekU8() & 0xF0) == 0xF0) {
    const std::uint8_t flags = in.U8("Komponentenpräfix") & 0x0F;
    if (flags & 2) {
      const std::size_t at = in.Offset();
      const std::uint8_t type = in.U8("Komponentenposition");
      constexpr std::size_t kIntSize[] = {0, 0, 1, 2, 4};  // vaInt8, vaInt16, vaInt32
      if (type < 2 || type > 4) throw ProjectFileError("Komponentenposition", at);
      in.Bytes(kIntSize[type], "Komponentenposition");
    }
  }
  StreamRoot root;
  root.className = AsText(in.Bytes(in.U8("Klassenname"), "Klassenname"));
  root.name = AsText(in.Bytes(in.U8("Komponentenname"), "Komponentenname"));
  return root;
}

std::vector<std::string> SplitLines(std::string_view text) {
  const std::size_t end = std::min(text.find('\0'), text.size());
  std::vector<std::string> lines;
  bool quoted = false;
  std::size_t pos = 0;
  while (pos < end) {
    const std::size_t start = pos;
    while (pos < end && (quoted || (text[pos] != '\r' && text[pos] != '\n'))) {
      if (text[pos] == '"') quoted = !quoted;
      ++pos;
    }
    lines.emplace_back(text.substr(start, pos - start));
    if (pos < end && text[pos] == '\r') ++pos;
    if (pos < end && text[pos] == '\n') ++pos;
  }
  return lines;
}

}  // namespace kv
