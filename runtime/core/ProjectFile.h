// The bytes of a project or program file (".jet") taken apart into a plain structure. This
// reader knows no components: streams stay bytes for the loader, which reads them into
// forms, merges "DEFS", collects code lists and installs event hooks. The writer is kvjet's.
//
// All integers little-endian. A resource record frames one component stream:
//   off 0   u8   0xFF
//       1   u16  resource type 10
//       3   name in upper case, ended by 0x00 (no meaning for the reader)
//       .   u16  flags (0x1030 as written; not checked, as the class library does not)
//       .   u32  size s of the data
//       .   s    a component stream beginning with "TPF0"
//
// A project, in order:
//   resource record    system form ("SystemForm")
//   u32 n, n bytes     swap list: lines (CR, LF or CR LF), ended by 0x00 (n = 1 when empty)
//   u32 d              size of the definitions record, header included
//   d bytes            resource record "Definitionen"
//   resource record    event viewer ("Ereignisviewer")
//   then records up to the end, told by their first byte:
//     0x7B "{"         line-code procedure: 128-byte short string (name, at most 127),
//                      u32 t, t bytes of lines separated by CR LF, ended by 0x00
//     0x7C "|"         module library: the rest of the file; always the last record
//     else             i32 marker starting at that byte:
//       -1             embedded file: u32 s, 255-byte short string (name, at most 254), s bytes
//       -3             module digest: u32 32, the BLAKE2b-256 of the module library's bytes
//                      (ModuleDigest.h); kvjet writes it directly before the "|" record
//       other (-2)     program form: u32 s, 255-byte short string (lower-case name),
//                      s bytes holding exactly one resource record
// Bytes behind a short string's text are meaningless. Every length is checked against what
// remains before anything is allocated; a damaged file raises ProjectFileError naming the
// field and the file offset where it failed. A module whose bytes differ from its digest
// raises ProgramFileDamaged before the module leaves the reader; a module without a digest
// (as older tools wrote files) is taken as it is.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "core/RuntimeError.h"

namespace kv {

// "Projektdatei fehlerhaft: Prozedurlänge bei Position 1234".
class ProjectFileError : public RuntimeError {
public:
  ProjectFileError(const std::string& field, std::size_t offset);
  const std::string& Field() const { return m_field; }
  std::size_t Offset() const { return m_offset; }

private:
  std::string m_field;
  std::size_t m_offset;
};

// "Die Programmdatei "x.jet" ist beschädigt: …": the file is whole but its module is not.
class ProgramFileDamaged : public RuntimeError {
public:
  ProgramFileDamaged(std::string_view fileName, const std::string& reason);
  const std::string& FileName() const { return m_fileName; }
  const std::string& Reason() const { return m_reason; }

private:
  std::string m_fileName;
  std::string m_reason;
};

constexpr std::uint8_t kResourceRecordStart = 0xFF;
constexpr std::uint16_t kResourceTypeRcData = 10;
constexpr std::uint16_t kResourceFlags = 0x1030;
constexpr char kStreamSignature[4] = {'T', 'P', 'F', '0'};

constexpr std::uint8_t kProcedureRecord = 0x7B;      // "{"
constexpr std::uint8_t kModuleLibraryRecord = 0x7C;  // "|"
constexpr std::int32_t kEmbeddedFileMarker = -1;
constexpr std::int32_t kProgramFormMarker = -2;
constexpr std::int32_t kModuleDigestMarker = -3;

constexpr std::size_t kProcedureNameField = 128;  // short string: at most 127 characters
constexpr std::size_t kRecordNameField = 255;     // short string: at most 254 characters

struct ResourceRecord {
  std::string name;                  // as written (upper case)
  std::vector<std::uint8_t> stream;  // the component stream, "TPF0" first
  friend bool operator==(const ResourceRecord&, const ResourceRecord&) = default;
};

struct LineCodeProcedure {
  std::string name;  // as written; the loader keys it "$" + lower case + "$"
  std::vector<std::string> lines;
  friend bool operator==(const LineCodeProcedure&, const LineCodeProcedure&) = default;
};

struct EmbeddedFile {
  std::string name;
  std::vector<std::uint8_t> content;
  friend bool operator==(const EmbeddedFile&, const EmbeddedFile&) = default;
};

struct ProgramForm {
  std::int32_t marker = kProgramFormMarker;  // any marker but -1 means a form
  std::string name;                          // as written (lower case)
  ResourceRecord record;
  friend bool operator==(const ProgramForm&, const ProgramForm&) = default;
};

using ProjectRecord = std::variant<LineCodeProcedure, EmbeddedFile, ProgramForm>;

struct ProjectFile {
  ResourceRecord systemForm;
  std::vector<std::string> swapList;
  ResourceRecord definitions;
  ResourceRecord eventViewer;
  // In file order: the first ProgramForm is the start form; an embedded file's name
  // overwrites an earlier key of the same name in the swapped-out forms list.
  std::vector<ProjectRecord> records;
  // The "|" record. Absent: the loader keeps the module file of the previous load.
  std::optional<std::vector<std::uint8_t>> moduleLibrary;
  friend bool operator==(const ProjectFile&, const ProjectFile&) = default;
};

// fileName names the file in a ProgramFileDamaged message.
ProjectFile ParseProjectFile(std::span<const std::uint8_t> bytes, std::string_view fileName = {});
// Raises RuntimeError when the file cannot be read, ProjectFileError or ProgramFileDamaged
// when it is damaged.
ProjectFile ReadProjectFile(const std::string& path);
// The same, for the loader: a file whose bytes equal those it had when it was read last in
// this process comes back as the project parsed then, without parsing it and checking its
// module again (a chain back to the main menu). The last few files are kept.
std::shared_ptr<const ProjectFile> ReadProjectFileKept(const std::string& path);

// Reads one resource record at offset and moves offset behind it; errors name file offsets.
ResourceRecord ReadResourceRecord(std::span<const std::uint8_t> bytes, std::size_t& offset);

// Class and component name at the head of a component stream ("TKVDialogForm", "SystemForm").
struct StreamRoot {
  std::string className;
  std::string name;
};
StreamRoot ReadStreamRoot(std::span<const std::uint8_t> stream);

// The lines of a zero-terminated text: a line ends at CR, LF, CR LF or the end, but CR and
// LF between double quotes (each quote toggling, counted from the start) belong to the line.
// Reading stops at the first zero byte or the end of the view, whichever comes first.
std::vector<std::string> SplitLines(std::string_view text);

}  // namespace kv
