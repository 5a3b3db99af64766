// The range checks of a module library's ELF headers; the rules are in ElfImage.h.
#include "core/ElfImage.h"

#include <elf.h>

#include <cstring>

namespace kv {
namespace {

#if defined(__LP64__)
using ElfEhdr = Elf64_Ehdr;
using ElfPhdr = Elf64_Phdr;
using ElfShdr = Elf64_Shdr;
constexpr unsigned char kElfClass = ELFCLASS64;
#else
using ElfEhdr = Elf32_Ehdr;
using ElfPhdr = Elf32_Phdr;
using ElfShdr = Elf32_Shdr;
constexpr unsigned char kElfClass = ELFCLASS32;
#endif

#if __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
constexpr unsigned char kElfData = ELFDATA2LSB;
#else
constexpr unsigned char kElfData = ELFDATA2MSB;
#endif

#if defined(__x86_64__)
constexpr unsigned kElfMachine = EM_X86_64;
#elif defined(__aarch64__)
constexpr unsigned kElfMachine = EM_AARCH64;
#elif defined(__i386__)
constexpr unsigned kElfMachine = EM_386;
#elif defined(__arm__)
constexpr unsigned kElfMachine = EM_ARM;
#else
#error "unknown machine for module libraries"
#endif

bool Inside(std::size_t size, std::uint64_t offset, std::uint64_t length) {
  return offset <= size && length <= size - offset;
}

template <class T>
T ReadAt(std::string_view bytes, std::uint64_t offset) {
  T value;
  std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

std::string CheckProgramHeaders(std::string_view bytes, const ElfEhdr& header) {
  if (header.e_phnum == 0) return "keine Programmkopfzeilen";
  if (header.e_phentsize != sizeof(ElfPhdr)) return "Größe der Programmkopfzeilen falsch";
  if (!Inside(bytes.size(), header.e_phoff, std::uint64_t{header.e_phnum} * sizeof(ElfPhdr)))
    return "Programmkopfzeilen außerhalb der Datei";
  for (unsigned i = 0; i < header.e_phnum; ++i) {
    const auto segment = ReadAt<ElfPhdr>(bytes, header.e_phoff + std::uint64_t{i} * sizeof(ElfPhdr));
    if (!Inside(bytes.size(), segment.p_offset, segment.p_filesz))
      return "Segment " + std::to_string(i) + " außerhalb der Datei";
  }
  return {};
}

std::string CheckSectionHeaders(std::string_view bytes, const ElfEhdr& header) {
  if (header.e_shnum == 0) return {};  // sections are optional for the loader
  if (header.e_shentsize != sizeof(ElfShdr)) return "Größe der Abschnittskopfzeilen falsch";
  if (!Inside(bytes.size(), header.e_shoff, std::uint64_t{header.e_shnum} * sizeof(ElfShdr)))
    return "Abschnittskopfzeilen außerhalb der Datei";
  for (unsigned i = 0; i < header.e_shnum; ++i) {
    const auto section = ReadAt<ElfShdr>(bytes, header.e_shoff + std::uint64_t{i} * sizeof(ElfShdr));
    if (section.sh_type != SHT_NOBITS && !Inside(bytes.size(), section.sh_offset, section.sh_size))
      return "Abschnitt " + std::to_string(i) + " außerhalb der Datei";
  }
  return {};
}

}  // namespace

std::string CheckElfImage(std::string_view bytes) {
  if (bytes.size() < sizeof(ElfEhdr) || std::memcmp(bytes.data(), ELFMAG, SELFMAG) != 0)
    return "keine ELF-Bibliothek";
  const auto header = ReadAt<ElfEhdr>(bytes, 0);
  if (header.e_ident[EI_CLASS] != kElfClass || header.e_ident[EI_DATA] != kElfData ||
      header.e_machine != kElfMachine)
    return "Bibliothek für einen anderen Rechnertyp";
  if (header.e_type != ET_DYN) return "keine gemeinsam genutzte Bibliothek";
  if (std::string reason = CheckProgramHeaders(bytes, header); !reason.empty()) return reason;
  return CheckSectionHeaders(bytes, header);
}

}  // namespace kv
