// TBitmap and TPicture: the image bytes, their stream form and files. Decoding is in
// qt/QtPicture.cpp.
#include "vcl/Picture.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <iterator>
#include <span>

#include "base/ByteReader.h"
#include "base/Errors.h"
#include "vcl/Filer.h"

namespace vcl {

namespace {

struct GraphicClass {
  GraphicKind kind;
  const char* className;
  bool sized;  // the stream puts the byte count first
};
// One row per kind, shared by both directions of the stream: writing finds the row by kind through
// ClassEntry, reading finds it by an exact match of the class name.
constexpr GraphicClass kGraphicClasses[] = {
    {GraphicKind::Bitmap, "TBitmap", true},
    {GraphicKind::Jpeg, "TJPEGImage", true},
    {GraphicKind::Icon, "TIcon", false},
    {GraphicKind::Metafile, "TMetafile", true},
};

// Null for GraphicKind::None, which has no row.
const GraphicClass* ClassEntry(GraphicKind kind) {
  for (const auto& e : kGraphicClasses)
    if (e.kind == kind) return &e;
  return nullptr;
}

std::vector<std::uint8_t> ReadFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw base::IoError("Datei " + path + " kann nicht geöffnet werden");
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw base::IoError("Datei " + path + " kann nicht erstellt werden");
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw base::IoError("Fehler beim Schreiben von " + path);
}

// Size-prefixed image bytes from position at of data.
std::vector<std::uint8_t> ReadSized(std::span<const std::uint8_t> data, std::size_t at) {
  // The position must not lie past the end of data, or the unsigned subtraction wraps. Callers
  // pass 0, or a position already checked against the size.
  if (data.size() - at < 4) throw EInvalidGraphic("Bilddaten ohne Längenangabe");
  const std::uint32_t n = base::ReadLe32(data.data() + at);
  // The size is compared with what is left after its own four bytes: with 10 bytes and at 0, n may
  // be up to 6, and 7 raises. Bytes beyond n are ignored.
  if (n > data.size() - at - 4) throw EInvalidGraphic("Bilddaten kürzer als angegeben");
  return {data.begin() + static_cast<std::ptrdiff_t>(at + 4), data.begin() + static_cast<std::ptrdiff_t>(at + 4 + n)};
}

void WriteSized(std::vector<std::uint8_t>& out, const std::vector<std::uint8_t>& bytes) {
  auto n = static_cast<std::uint32_t>(bytes.size());
  // Low byte first, whatever the machine's byte order: 300 is written as 2C 01 00 00.
  for (int shift = 0; shift < 32; shift += 8) out.push_back(static_cast<std::uint8_t>(n >> shift));
  out.insert(out.end(), bytes.begin(), bytes.end());
}

// No bytes at all pass, since an empty picture is a valid value and Clear relies on it.
void CheckDecodes(const std::vector<std::uint8_t>& bytes) {
  if (!bytes.empty() && !DecodesAsImage(bytes)) throw EInvalidGraphic("Ungültiges Bild");
}

void CheckDecodes(const EncodedImage& image) {
  if (!image.Empty() && !DecodesAsGraphic(image)) throw EInvalidGraphic("Ungültiges Bild");
}

std::string LowerExtension(const std::string& path) {
  std::size_t dot = path.find_last_of('.');
  std::size_t slash = path.find_last_of("/\\");
  // A dot before the last slash belongs to a directory name, so "a.b/photo" has no extension.
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
  std::string ext = path.substr(dot);
  // The parameter is unsigned char because tolower is undefined for negative values, which a plain
  // char may hold for non-ASCII bytes.
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  return ext;
}

}  // namespace

// ---- TBitmap ----

const TMetaClass& TBitmap::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TBitmap, TPersistent>("TBitmap");
  return meta;
}

// The check comes before any member changes, so bytes that do not decode raise and leave the old
// bitmap in place. Afterwards the pixels are dropped and the stale mark cleared, which makes the
// file bytes the picture again; pixels left behind would still count in Empty.
void TBitmap::SetBytes(std::vector<std::uint8_t> bmp) {
  CheckDecodes(bmp);
  m_bmp = std::move(bmp);
  m_pixels.reset();
  m_bytesStale = false;
  m_onChange(this);
}

void TBitmap::Clear() { SetBytes({}); }

void TBitmap::LoadFromFile(const std::string& path) { SetBytes(ReadFileBytes(path)); }

void TBitmap::SaveToFile(const std::string& path) const { WriteFileBytes(path, Bytes()); }

// SetBytes takes its argument by value, so the source's bytes are copied first and assigning a
// bitmap to itself works.
void TBitmap::Assign(const TPersistent& source) {
  if (auto* other = dynamic_cast<const TBitmap*>(&source)) return SetBytes(other->Bytes());
  TPersistent::Assign(source);
}

// Reading goes through SetBytes, so streamed data is checked for decoding and fires OnChange like
// any other change.
void TBitmap::DefineProperties(TFiler& filer) {
  filer.DefineBinaryProperty(
      "Data", [this](std::span<const std::uint8_t> data) { SetBytes(ReadSized(data, 0)); },
      [this](std::vector<std::uint8_t>& out) { WriteSized(out, Bytes()); }, !Empty());
}

// ---- TIcon ----

const TMetaClass& TIcon::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TIcon, TPersistent>("TIcon");
  return meta;
}

// Unlike a bitmap, an icon takes bytes without a decoding check, and setting equal bytes returns
// early without firing OnChange.
void TIcon::SetBytes(std::vector<std::uint8_t> bytes) {
  if (bytes == m_bytes) return;
  m_bytes = std::move(bytes);
  m_onChange(this);
}

void TIcon::Assign(const TPersistent& source) {
  if (auto* other = dynamic_cast<const TIcon*>(&source)) return SetBytes(other->Bytes());
  TPersistent::Assign(source);
}

// With no size in front, the icon is all of the data up to its end.
void TIcon::DefineProperties(TFiler& filer) {
  filer.DefineBinaryProperty(
      "Data", [this](std::span<const std::uint8_t> data) { SetBytes({data.begin(), data.end()}); },
      [this](std::vector<std::uint8_t>& out) { out.insert(out.end(), m_bytes.begin(), m_bytes.end()); }, !Empty());
}

// ---- TPicture ----

const TMetaClass& TPicture::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TPicture, TPersistent>("TPicture");
  return meta;
}

// An image without bytes loses its kind, so every cleared picture equals a default one. The check
// precedes the move, so a raise keeps the old image.
void TPicture::SetGraphic(EncodedImage image) {
  if (image.Empty()) image.kind = GraphicKind::None;
  CheckDecodes(image);
  m_image = std::move(image);
  m_onChange(this);
}

void TPicture::LoadFromFile(const std::string& path) {
  static constexpr struct {
    const char* ext;
    GraphicKind kind;
  } kExtensions[] = {{".bmp", GraphicKind::Bitmap}, {".jpg", GraphicKind::Jpeg}, {".jpeg", GraphicKind::Jpeg},
                     {".ico", GraphicKind::Icon}, {".wmf", GraphicKind::Metafile}};
  std::string ext = LowerExtension(path);
  // The extension is matched before the file is opened, so an unknown one raises without touching
  // the file.
  for (const auto& e : kExtensions)
    if (ext == e.ext) return SetGraphic({e.kind, ReadFileBytes(path)});
  throw EInvalidGraphic("Unbekannte Bilddateierweiterung (" + ext + ")");
}

void TPicture::SaveToFile(const std::string& path) const { WriteFileBytes(path, m_image.bytes); }

void TPicture::Assign(const TPersistent& source) {
  if (auto* other = dynamic_cast<const TPicture*>(&source)) return SetGraphic(other->m_image);
  // Only the bitmap's file bytes are taken; an empty bitmap leaves the picture empty with kind
  // None.
  if (auto* bitmap = dynamic_cast<const TBitmap*>(&source))
    return SetGraphic({GraphicKind::Bitmap, bitmap->Bytes()});
  TPersistent::Assign(source);
}

void TPicture::DefineProperties(TFiler& filer) {
  filer.DefineBinaryProperty(
      "Data",
      [this](std::span<const std::uint8_t> data) {
        if (data.empty()) throw EInvalidGraphic("Bilddaten ohne Klassenname");
        std::size_t len = data[0];
        // Empty data was refused above, so the subtraction cannot wrap, and the graphic's position
        // stays within the data, as ReadSized requires.
        if (len > data.size() - 1) throw EInvalidGraphic("Bilddaten kürzer als angegeben");
        std::string name(data.begin() + 1, data.begin() + 1 + static_cast<std::ptrdiff_t>(len));
        for (const auto& e : kGraphicClasses) {
          if (name != e.className) continue;
          // For "TBitmap" the length is 7, so the size starts at 8 and the file bytes at 12; for
          // "TIcon" the file bytes start at 6.
          std::size_t at = 1 + len;
          return SetGraphic({e.kind, e.sized ? ReadSized(data, at)
                                             : std::vector<std::uint8_t>(data.begin() + static_cast<std::ptrdiff_t>(at),
                                                                         data.end())});
        }
        throw EInvalidGraphic("Unbekannte Bildklasse " + name);
      },
      [this](std::vector<std::uint8_t>& out) {
        const auto* entry = ClassEntry(m_image.kind);
        std::string name = entry->className;
        // The length must fit one byte, which holds for the names in the table.
        out.push_back(static_cast<std::uint8_t>(name.size()));
        out.insert(out.end(), name.begin(), name.end());
        if (entry->sized) return WriteSized(out, m_image.bytes);
        out.insert(out.end(), m_image.bytes.begin(), m_image.bytes.end());
      },
      !Empty());
}

}  // namespace vcl
