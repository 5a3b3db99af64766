/*
 * Runs a picture control's text commands and tells picture kinds apart by their bytes. A write to
 * Order is split into a command word and an argument, and the argument goes to LoadFile or
 * SaveFile as a path. Loading settles which kind it expects before it reads the file, compares
 * that with what the bytes say, and only then hands them to the picture.
 */
#include "data/controls/Graphik.h"

#include "base/AnsiCase.h"
#include "base/WinPath.h"
#include "core/KeywordList.h"
#include "core/RuntimeError.h"
#include "core/StrUtils.h"
#include "vcl/Metafile.h"

#include <fstream>
#include <iterator>

namespace kv {
namespace {

// Lower case and with its dot: "SIGN-1.BMP" gives ".bmp". A dot before the last slash belongs to a
// folder name, so "C:\A.B\BILD" gives an empty text.
std::string GraphikExtension(const std::string& path) {
  const std::size_t dot = path.find_last_of('.');
  const std::size_t slash = path.find_last_of("/\\");
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  return base::AnsiLowerCase(path.substr(dot));
}

// The path is the module's Windows path ("C:\\DATEN\\SIGN-1.BMP"); the message names it so.
std::vector<std::uint8_t> GraphikFileBytes(const std::string& path) {
  std::ifstream in(base::MapWinPath(path), std::ios::binary);
  if (!in) throw RuntimeError("Datei " + path + " nicht gefunden");
  // Stream iterators are no byte values, so the braces pick the vector's range constructor. An
  // empty file gives an empty vector.
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

vcl::GraphicKind GraphicKindOfBytes(const std::vector<std::uint8_t>& bytes) {
  // Each size test comes before the indexing it covers, so a file too short for one signature
  // falls through to the next test.
  if (bytes.size() >= 2 && bytes[0] == 'B' && bytes[1] == 'M') return vcl::GraphicKind::Bitmap;
  if (bytes.size() >= 4 && bytes[0] == 0 && bytes[1] == 0 && bytes[2] == 1 && bytes[3] == 0)
    return vcl::GraphicKind::Icon;
  if (bytes.size() >= 2 && bytes[0] == 0xFF && bytes[1] == 0xD8) return vcl::GraphicKind::Jpeg;
  if (vcl::LooksLikeMetafile(bytes)) return vcl::GraphicKind::Metafile;
  return vcl::GraphicKind::None;
}

const vcl::TMetaClass& TGraphik::StaticClass() {
  using G = TGraphik;
  static const vcl::TMetaClass meta = vcl::MetaClassOf<G, vcl::TImage>("TGraphik").Props({
      vcl::Prop("Order", &G::Order, &G::SetOrder, vcl::Stored<G>{false}),
      vcl::Prop("jURL", &G::JURL, &G::SetJURL),
  });
  return meta;
}

TGraphik::TGraphik(vcl::TComponent* owner) : vcl::TImage(owner) {}

void TGraphik::SetOrder(const std::string& v) {
  // Kept before the command runs, so Order reads back even a command that failed.
  m_order = v;
  std::string rest = v;
  const std::string word = Lower(TranslateToEnglish(Lower(NextWord(rest))));
  // Only the blanks in front of the argument go. Those inside stay, so a path may contain them.
  const std::size_t first = rest.find_first_not_of(' ');
  const std::string argument = first == std::string::npos ? std::string() : rest.substr(first);
  if (word == "loadfromfile") return LoadFile(argument);
  if (word == "savetofile") return SaveFile(argument);
  throw RuntimeError("Befehl unbekannt");
}

void TGraphik::LoadFile(const std::string& path) {
  // The kind held now is the one expected; the extension is not looked at unless the picture is
  // empty. A picture holding a bitmap thus refuses an icon file whatever its name.
  vcl::GraphicKind kind = Picture()->Graphic().kind;
  if (Picture()->Empty()) {
    const std::string ext = GraphikExtension(path);
    if (ext == ".bmp") {
      kind = vcl::GraphicKind::Bitmap;
    } else if (ext == ".ico") {
      kind = vcl::GraphicKind::Icon;
    } else if (ext == ".wmf") {
      kind = vcl::GraphicKind::Metafile;
    } else {
      throw RuntimeError("Unbekannte Bilddateierweiterung (" + ext + ")");
    }
  }
  std::vector<std::uint8_t> bytes = GraphikFileBytes(path);
  // The graphic's own reader: a file of another kind is no picture to it.
  if (GraphicKindOfBytes(bytes) != kind) throw RuntimeError("Ungültiges Bild");
  try {
    Picture()->SetGraphic({kind, std::move(bytes)});
  } catch (const std::exception&) {
    throw RuntimeError("Ungültiges Bild");
  }
}

void TGraphik::SaveFile(const std::string& path) const {
  if (Picture()->Empty()) throw RuntimeError("Kein Bild zum Speichern vorhanden");
  Picture()->SaveToFile(base::MapWinPath(path));
}

}  // namespace kv
