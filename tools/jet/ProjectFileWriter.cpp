// Writer of project and program files.
#include "jet/ProjectFileWriter.h"

#include <cstring>
#include <limits>
#include <string>

#include "core/ModuleDigest.h"
#include "jet/JetError.h"
#include "base/AnsiCase.h"

namespace kv::jet {
namespace {

using Bytes = std::vector<std::uint8_t>;

void PutU16(Bytes& out, std::uint16_t v) {
  out.push_back(static_cast<std::uint8_t>(v));
  out.push_back(static_cast<std::uint8_t>(v >> 8));
}

void PutU32(Bytes& out, std::size_t v, std::string_view what) {
  if (v > std::numeric_limits<std::uint32_t>::max())
    throw JetError(std::string(what) + " ist größer als 4 GB");
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

void PutBytes(Bytes& out, std::span<const std::uint8_t> bytes) { out.insert(out.end(), bytes.begin(), bytes.end()); }

void PutText(Bytes& out, std::string_view text) {
  PutBytes(out, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
}

// A short string in a field of fixed size: length byte, text, zeros.
void PutShortString(Bytes& out, std::string_view text, std::size_t fieldSize, std::string_view what) {
  if (text.size() > fieldSize - 1)
    throw JetError(std::string(what) + " \"" + std::string(text) + "\" ist länger als " +
                   std::to_string(fieldSize - 1) + " Zeichen");
  out.push_back(static_cast<std::uint8_t>(text.size()));
  PutText(out, text);
  out.insert(out.end(), fieldSize - 1 - text.size(), 0);
}

// Lines separated by CR LF and the text ended by a zero byte. A last line left empty needs
// a break of its own, and a last line with an open quote must have none. The run-time
// splits the text again, so lines that would not come back as they are (a zero byte, a
// line break outside double quotes, a quote left open before the last line) are refused.
void PutLinesField(Bytes& out, const std::vector<std::string>& lines, const std::string& what) {
  std::string text;
  for (std::size_t i = 0; i < lines.size(); ++i) text.append(i > 0 ? "\r\n" : "").append(lines[i]);
  if (!lines.empty() && lines.back().empty()) text.append("\r\n");
  if (SplitLines(text) != lines || text.find('\0') != std::string::npos)
    throw JetError(what + ": die Zeilen lassen sich nicht unverändert wieder lesen");
  text.push_back('\0');
  PutU32(out, text.size(), what);
  PutText(out, text);
}

void PutRecord(Bytes& out, const ResourceRecord& record) { PutBytes(out, MakeResourceRecord(record.name, record.stream)); }

void PutProjectRecord(Bytes& out, const LineCodeProcedure& procedure) {
  out.push_back(kProcedureRecord);
  PutShortString(out, procedure.name, kProcedureNameField, "Prozedurname");
  PutLinesField(out, procedure.lines, "Prozedur " + procedure.name);
}

void PutProjectRecord(Bytes& out, const EmbeddedFile& file) {
  PutU32(out, static_cast<std::uint32_t>(kEmbeddedFileMarker), "Kennung");
  PutU32(out, file.content.size(), "Datei " + file.name);
  PutShortString(out, file.name, kRecordNameField, "Dateiname");
  PutBytes(out, file.content);
}

void PutProjectRecord(Bytes& out, const ProgramForm& form) {
  // The marker's first byte must not read as another record's.
  const auto low = static_cast<std::uint8_t>(form.marker);
  if (form.marker == kEmbeddedFileMarker || form.marker == kModuleDigestMarker || low == kProcedureRecord ||
      low == kModuleLibraryRecord)
    throw JetError("Formular \"" + form.name + "\": Kennung " + std::to_string(form.marker) + " ist keine Formularkennung");
  const Bytes record = MakeResourceRecord(form.record.name, form.record.stream);
  PutU32(out, static_cast<std::uint32_t>(form.marker), "Kennung");
  PutU32(out, record.size(), "Formular " + form.name);
  PutShortString(out, base::AnsiLowerCase(form.name), kRecordNameField, "Formularname");
  PutBytes(out, record);
}

}  // namespace

std::vector<std::uint8_t> MakeResourceRecord(std::string_view name, std::span<const std::uint8_t> stream) {
  if (name.find('\0') != std::string_view::npos) throw JetError("Ressourcenname enthält ein Nullbyte");
  if (stream.size() < sizeof kStreamSignature || std::memcmp(stream.data(), kStreamSignature, sizeof kStreamSignature) != 0)
    throw JetError("Ressource \"" + std::string(name) + "\": Komponentenstream beginnt nicht mit \"TPF0\"");
  Bytes out;
  out.push_back(kResourceRecordStart);
  PutU16(out, kResourceTypeRcData);
  PutText(out, base::AnsiUpperCase(name));
  out.push_back(0);
  PutU16(out, kResourceFlags);
  PutU32(out, stream.size(), "Ressource " + std::string(name));
  PutBytes(out, stream);
  return out;
}

ResourceRecord RecordForStream(std::vector<std::uint8_t> stream) {
  StreamRoot root = ReadStreamRoot(stream);
  return {base::AnsiUpperCase(root.name), std::move(stream)};
}

std::vector<std::uint8_t> WriteProjectFile(const ProjectFile& project) {
  Bytes out;
  PutRecord(out, project.systemForm);
  PutLinesField(out, project.swapList, "Auslagerungsliste");
  const Bytes definitions = MakeResourceRecord(project.definitions.name, project.definitions.stream);
  PutU32(out, definitions.size(), "Definitionen");
  PutBytes(out, definitions);
  PutRecord(out, project.eventViewer);
  for (const auto& record : project.records)
    std::visit([&](const auto& r) { PutProjectRecord(out, r); }, record);
  if (project.moduleLibrary) {
    // The digest first, so that the loader refuses a damaged module before writing it out.
    PutU32(out, static_cast<std::uint32_t>(kModuleDigestMarker), "Kennung");
    PutU32(out, std::tuple_size_v<ModuleDigest>, "Prüfsumme");
    PutBytes(out, DigestOfModule(*project.moduleLibrary));
    out.push_back(kModuleLibraryRecord);
    PutBytes(out, *project.moduleLibrary);
  }
  return out;
}

}  // namespace kv::jet
