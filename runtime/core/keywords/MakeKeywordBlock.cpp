// Build step: turns the keyword list source (UTF-8, LF) into the bytes of block A of the
// executable's tail (Windows-1252, every line ended by CR LF). It refuses a source that the
// run-time would read differently from what it shows: characters outside Windows-1252,
// CR or zero bytes, empty lines, blanks at a line's ends, a line without an English word
// or a missing final line end.
//   kv_make_keyword_block <source.txt> <block-a.bin>
#include "base/Cp1252.h"
#include "core/StrUtils.h"

#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <string_view>

namespace {

// Messages are Windows-1252 literals; the terminal reads UTF-8. File names are the
// system's own bytes and pass unchanged.
bool Fail(const std::string& where, std::string_view what) {
  std::cerr << where << ": " << base::Cp1252ToUtf8(what) << '\n';
  return false;
}

// Checks one source line and appends its block bytes; false (with a message) on a fault.
bool ConvertLine(std::string_view utf8, const std::string& where, std::string& block) {
  if (utf8.empty()) return Fail(where, "leere Zeile");
  if (utf8.front() == ' ' || utf8.back() == ' ') return Fail(where, "Leerzeichen am Zeilenrand");
  if (utf8.find_first_of(std::string_view("\r\t\0", 3)) != std::string_view::npos)
    return Fail(where, "CR, Tabulator oder Nullbyte in der Zeile");
  std::string cp1252;
  if (!base::TryUtf8ToCp1252(utf8, cp1252) || base::Cp1252ToUtf8(cp1252) != utf8)
    return Fail(where, "kein gültiges UTF-8 oder ein Zeichen ohne Windows-1252-Entsprechung");
  std::string rest = cp1252, english;
  kv::CutNextToken(rest, english);
  if (english.empty()) return Fail(where, "kein englisches Wort am Zeilenanfang");
  block += cp1252;
  block += "\r\n";
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "Aufruf: kv_make_keyword_block <Quelle.txt> <Block-A.bin>\n";
    return 2;
  }
  const std::string sourceName = argv[1];
  std::ifstream in(sourceName, std::ios::binary);
  if (!in) {
    Fail(sourceName, "Datei kann nicht geöffnet werden");
    return 1;
  }
  std::ostringstream buffer;
  buffer << in.rdbuf();
  const std::string source = buffer.str();
  if (source.empty() || source.back() != '\n') {
    Fail(sourceName, "letzte Zeile ohne Zeilenende");
    return 1;
  }

  std::string block;
  std::size_t start = 0;
  int lineNumber = 0;
  bool ok = true;
  while (start < source.size()) {
    const std::size_t end = source.find('\n', start);
    ++lineNumber;
    const std::string where = sourceName + ":" + std::to_string(lineNumber);
    ok = ConvertLine(std::string_view(source).substr(start, end - start), where, block) && ok;
    start = end + 1;
  }
  if (!ok) return 1;

  std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
  out.write(block.data(), static_cast<std::streamsize>(block.size()));
  out.close();
  if (!out) {
    Fail(argv[2], "Datei kann nicht geschrieben werden");
    return 1;
  }
  return 0;
}
