/*
 * Gives module code one file to work on through text commands and a text buffer. Setting Active
 * opens or closes a C stream, and setting Order then runs one command: the reading ones fill
 * Buffer from the current position, the writing one sends Buffer to it. m_position mirrors the
 * stream's position and has to move with every transfer or seek, while m_writing tells which
 * direction the stream was last used in. While the component is still loading, an order is only
 * noted and opening waits for Loaded.
 */
#include "data/Filer.h"

#include "base/AnsiCase.h"
#include "base/Errors.h"
#include "base/NumberText.h"
#include "base/WinPath.h"
#include "core/StrUtils.h"
#include "core/KeywordList.h"
#include "core/RuntimeError.h"
#include "vcl/Forms.h"

#include <algorithm>
#include <fcntl.h>
#include <limits>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace kv {

using namespace vcl;

namespace {

// One "readuntil" delivers at most this many bytes. A longer stretch comes in pieces, since the
// position then stands behind the piece and the next call goes on from there.
constexpr std::size_t kFilerReadUntilLimit = 65535;
constexpr std::int64_t kFilerMaxSize = std::numeric_limits<std::int32_t>::max();

// The delimiter of "readuntil": the first character after the command word and the blanks
// behind it, so that "," and "." work as well; none when nothing follows.
bool FilerDelimiterOf(const std::string& order, char& delimiter) {
  // In "readuntil ;" the word starts at 0 and ends at the blank at 9, so the delimiter is the ';'
  // at 10.
  std::size_t at = order.find_first_not_of(" \",.:");
  if (at == std::string::npos) return false;
  at = order.find_first_of(" ,:", at);
  if (at == std::string::npos) return false;
  // A run of blanks is skipped, so "readuntil  ," yields the comma. Behind a comma or colon the
  // very next character counts, which is how "readuntil, " makes a blank the delimiter.
  if (order[at] == ' ') at = order.find_first_not_of(' ', at);
  else ++at;
  if (at == std::string::npos || at >= order.size()) return false;
  delimiter = order[at];
  return true;
}

// Buffer holds C texts: what was read counts up to its first zero byte.
std::string FilerTextUpToZero(const char* data, std::size_t size) {
  // The bytes "ab", zero, "cd" give "ab". The callers still move the position past everything they
  // took, not just past the text kept here.
  const char* end = std::find(data, data + size, '\0');
  return std::string(data, end);
}

}  // namespace

const TMetaClass& TKVFiler::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TKVFiler, TComponent>("TKVFiler").Props({
      Prop("Order", &TKVFiler::Order, &TKVFiler::SetOrder, Stored<TKVFiler>{false}),
      Prop("KVFileName", &TKVFiler::KVFileName, &TKVFiler::SetKVFileName),
      Prop("FileMode", &TKVFiler::FileMode, &TKVFiler::SetFileMode),
      Prop("Active", &TKVFiler::Active, &TKVFiler::SetActive, Default{false}),
      Prop("Buffer", &TKVFiler::Buffer, &TKVFiler::SetBuffer),
      Prop("Pos", &TKVFiler::Pos, &TKVFiler::SetPos, Stored<TKVFiler>{false}),
      Prop("CharCount", &TKVFiler::CharCount, &TKVFiler::SetCharCount, Stored<TKVFiler>{false}),
  });
  return meta;
}

TKVFiler::TKVFiler(TComponent* owner) : TComponent(owner) {}

// With false, Close raises nothing, which a destructor must not do.
TKVFiler::~TKVFiler() { Close(false); }

void TKVFiler::SetKVFileName(const std::string& name) {
  // The name is used again in the messages of an open file, so it has to stay the one that was
  // opened.
  if (Active()) throw RuntimeError("Datei darf nicht aktiv sein");
  m_fileName = name;
}

void TKVFiler::SetFileMode(const std::string& mode) {
  // The mode is recognised by its translated name, but m_modeText keeps the spelling given. It is
  // set last, so an invalid mode raises and leaves both the old mode and the old text in place.
  const std::string english = TranslateToEnglish(mode);
  if (mode.empty()) m_mode = Mode::Read;
  else if (english == "fmOpenRead") m_mode = Mode::Read;
  else if (english == "fmOpenWrite") m_mode = Mode::Write;
  else if (english == "fmOpenReadWrite") m_mode = Mode::ReadWrite;
  else if (english == "fmCreate") m_mode = Mode::Create;
  else throw RuntimeError("ungültiger Dateimodus");
  m_modeText = mode;
}

void TKVFiler::SetActive(bool on) {
  // The name and the mode may still be unread at this point, so the wish is kept and Loaded
  // carries it out.
  if (IsLoading()) {
    m_wantActive = on;
    return;
  }
  // Setting Active to true again does not reopen the file, so the position and, with fmCreate, the
  // contents survive.
  if (on == Active()) return;
  if (!on) {
    // Unlike a failed opening, a failed closing is raised to the caller.
    Close(true);
    return;
  }
  try {
    Open();
  } catch (const std::exception& e) {
    Application().ShowException(e);
  }
}

void TKVFiler::Loaded() {
  TComponent::Loaded();
  if (m_wantActive) SetActive(true);
}

std::string TKVFiler::NativeName() const { return base::MapWinPath(m_fileName); }

void TKVFiler::Open() {
  const std::string path = NativeName();
  int flags = O_RDONLY;
  const char* streamMode = "rb";
  // Only Create makes a missing file or empties an existing one. Write and ReadWrite need the file
  // to exist and keep its contents, overwriting from position 0 onwards.
  switch (m_mode) {
    case Mode::Read: break;
    case Mode::Write: flags = O_WRONLY, streamMode = "wb"; break;  // fdopen does not truncate
    case Mode::ReadWrite: flags = O_RDWR, streamMode = "r+b"; break;
    case Mode::Create: flags = O_RDWR | O_CREAT | O_TRUNC, streamMode = "r+b"; break;
  }
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
  if (fd < 0) {
    if (m_mode == Mode::Create) throw base::IoError("Datei " + m_fileName + " kann nicht erstellt werden");
    throw base::IoError("Datei " + m_fileName + " kann nicht geöffnet werden");
  }
  // The check looks at the descriptor just opened, not at the path again, and refuses directories
  // and devices. Until fdopen succeeds, each way out has to close the descriptor itself;
  // afterwards fclose does it.
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    throw base::IoError("Datei " + m_fileName + " kann nicht geöffnet werden");
  }
  // Positions and sizes are 32-bit numbers for the modules.
  if (info.st_size > kFilerMaxSize) {
    ::close(fd);
    throw base::IoError("Datei " + m_fileName + " ist größer als 2 GB und kann nicht geöffnet werden");
  }
  m_file = ::fdopen(fd, streamMode);
  if (!m_file) {
    ::close(fd);
    throw base::IoError("Datei " + m_fileName + " kann nicht geöffnet werden");
  }
  m_position = 0;
  m_writing = false;
}

void TKVFiler::Close(bool flush) {
  if (!m_file) return;
  std::FILE* file = m_file;
  // Cleared before anything can fail, so the component is inactive even when the closing raises.
  m_file = nullptr;
  bool ok = std::fflush(file) == 0;
  // The C buffer has been handed to the system by the fflush above; only then can fsync bring it
  // to disk. The calls stand left of "&& ok" so that an earlier failure does not skip them.
  if (flush && m_mode != Mode::Read) ok = ::fsync(::fileno(file)) == 0 && ok;
  ok = std::fclose(file) == 0 && ok;
  if (!ok && flush) throw base::IoError("Stream-Schreibfehler");
}

int TKVFiler::Pos() const {
  if (!m_file) return -1;
  return static_cast<int>(std::clamp<std::int64_t>(m_position, 0, kFilerMaxSize));
}

void TKVFiler::SetPos(int position) {
  if (!m_file) throw RuntimeError("Datei nicht geöffnet");
  if (position < 0) throw RuntimeError("Position " + std::to_string(position) + " liegt vor dem Dateianfang");
  // A position behind the end is accepted: a read there delivers nothing, and a write leaves a gap
  // that reads as zero bytes.
  if (::fseeko(m_file, static_cast<off_t>(position), SEEK_SET) != 0) throw base::IoError("Stream-Lesefehler");
  m_position = position;
  m_writing = false;
}

int TKVFiler::CharCount() const {
  if (!m_file) return -1;
  // Bytes still in the C buffer are not part of the size fstat reports, so they are flushed first.
  if (m_writing) (void)std::fflush(m_file);
  struct stat info {};
  if (::fstat(::fileno(m_file), &info) != 0) return -1;
  return static_cast<int>(std::clamp<std::int64_t>(info.st_size, 0, kFilerMaxSize));
}

void TKVFiler::SetCharCount(int) { throw RuntimeError("ZeichenZahl einer Datei kann nur gelesen werden"); }

void TKVFiler::PrepareRead() {
  if (!m_writing) return;
  // C forbids reading straight after writing on an update stream. Seeking by zero flushes and
  // allows the change without moving.
  if (::fseeko(m_file, 0, SEEK_CUR) != 0) throw base::IoError("Stream-Schreibfehler");
  m_writing = false;
}

void TKVFiler::PrepareWrite() {
  if (m_writing) return;
  if (::fseeko(m_file, 0, SEEK_CUR) != 0) throw base::IoError("Stream-Schreibfehler");
  m_writing = true;
}

void TKVFiler::SetOrder(const std::string& order) {
  // Kept before any check, so Order shows the last command even if it raised.
  m_order = order;
  if (IsLoading()) return;
  if (!m_file) throw RuntimeError("Datei nicht geöffnet");
  std::string rest = order;
  const std::string command = base::AnsiLowerCase(CutOrderCommand(rest));
  // ReadUntil gets the whole order because FilerDelimiterOf skips the command word itself; Read
  // gets what follows the command.
  if (command == "readuntil") ReadUntil(order);
  else if (command == "read") Read(rest);
  else if (command == "write") Write();
  else throw RuntimeError("Befehl unbekannt");
}

void TKVFiler::ReadUntil(const std::string& order) {
  char delimiter = 0;
  const bool hasDelimiter = FilerDelimiterOf(order, delimiter);
  PrepareRead();
  const std::int64_t start = m_position;
  // A whole block is read at once and the stream is then set back to where the text ended.
  std::vector<char> block(kFilerReadUntilLimit);
  const std::size_t got = std::fread(block.data(), 1, block.size(), m_file);
  if (std::ferror(m_file)) {
    std::clearerr(m_file);
    throw base::IoError("Stream-Lesefehler");
  }
  std::clearerr(m_file);
  std::size_t taken = got;
  // From position 10, "abc;def" with ';' takes 3 bytes and leaves the position at 13. A second
  // call with ';' delivers an empty text and stays there, so the module has to step over the
  // delimiter. If none is found, the whole block is taken.
  if (hasDelimiter) taken = static_cast<std::size_t>(std::find(block.data(), block.data() + got, delimiter) - block.data());
  // The position stands on the delimiter; without one, behind the last byte delivered.
  if (::fseeko(m_file, static_cast<off_t>(start + static_cast<std::int64_t>(taken)), SEEK_SET) != 0)
    throw base::IoError("Stream-Lesefehler");
  m_position = start + static_cast<std::int64_t>(taken);
  m_buffer = FilerTextUpToZero(block.data(), taken);
}

void TKVFiler::Read(const std::string& arguments) {
  std::string rest = arguments, word;
  CutNextToken(rest, word);
  const std::int32_t wanted = base::StrToInt(word);
  PrepareRead();
  const std::int64_t position = m_position;
  // This also flushes pending output. A failure gives -1, which makes the available count 0.
  const std::int64_t size = CharCount();
  // Only what the file still holds is allocated, whatever count the module asks for.
  const std::int64_t available = std::max<std::int64_t>(0, size - position);
  // With 100 bytes in the file and the position at 90, "read 50" delivers 10. A negative count
  // reads nothing and empties Buffer.
  const auto count = static_cast<std::size_t>(std::clamp<std::int64_t>(wanted, 0, available));
  std::vector<char> block(count);
  const std::size_t got = count == 0 ? 0 : std::fread(block.data(), 1, count, m_file);
  if (std::ferror(m_file)) {
    std::clearerr(m_file);
    throw base::IoError("Stream-Lesefehler");
  }
  std::clearerr(m_file);
  m_position += static_cast<std::int64_t>(got);
  m_buffer = FilerTextUpToZero(block.data(), got);
}

void TKVFiler::Write() {
  if (m_mode == Mode::Read) throw base::IoError("Stream-Schreibfehler");
  PrepareWrite();
  // Checked before the first byte goes out, so a text that is too long is not written in part: 10
  // bytes at position 2147483640 would end at 2147483650, above 2147483647.
  if (m_position + static_cast<std::int64_t>(m_buffer.size()) > kFilerMaxSize)
    throw base::IoError("Datei " + m_fileName + " darf nicht größer als 2 GB werden");
  // Success only means that the stream took the bytes; a full disk may not show until a flush or
  // Close.
  if (!m_buffer.empty() && std::fwrite(m_buffer.data(), 1, m_buffer.size(), m_file) != m_buffer.size()) {
    std::clearerr(m_file);
    throw base::IoError("Stream-Schreibfehler");
  }
  m_position += static_cast<std::int64_t>(m_buffer.size());
}

}  // namespace kv
