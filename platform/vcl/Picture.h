// Pictures as the class library streams them: TBitmap (a button's "Glyph") and TPicture (an
// image's "Picture") keep the image file's bytes as they came, so that a form written back
// carries them unchanged; the toolkit decodes them only to show or measure them
// (qt/QtPicture.cpp). Stream layout of the binary "Data" property:
//   TBitmap   off 0  4  size n (little-endian)   off 4  n  BMP file ("BM" ...)
//   TPicture  off 0  1  length k of the class name   off 1  k  "TBitmap", "TJPEGImage", "TIcon",
//             "TMetafile", then the graphic's data: TBitmap, TJPEGImage and TMetafile as above
//             (size, file bytes), TIcon the icon file without a size.
// A bitmap may also be drawn on (Canvas): then its pixels are the picture, and its file bytes
// are made again from them when they are asked for. A metafile is drawn by Metafile.h's
// reader (Windows metafiles only; enhanced metafiles are not read).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "vcl/Canvas.h"
#include "vcl/Classes.h"

namespace vcl {

// The kinds of image file a picture holds, by the class name streams give them.
enum class GraphicKind { None, Bitmap, Jpeg, Icon, Metafile };

// An encoded image: its kind and file bytes. Width and height are decoded on demand.
struct EncodedImage {
  GraphicKind kind = GraphicKind::None;
  std::vector<std::uint8_t> bytes;
  bool Empty() const { return bytes.empty(); }
  friend bool operator==(const EncodedImage&, const EncodedImage&) = default;
};

// Implemented under qt/: whether the bytes decode as an image, and its size (0 when not).
[[nodiscard]] bool DecodesAsImage(const std::vector<std::uint8_t>& bytes);
int ImageWidth(const std::vector<std::uint8_t>& bytes);
int ImageHeight(const std::vector<std::uint8_t>& bytes);
// The same for a graphic of its kind: a metafile through the metafile reader, the other
// kinds as above.
[[nodiscard]] bool DecodesAsGraphic(const EncodedImage& image);
int GraphicWidth(const EncodedImage& image);
int GraphicHeight(const EncodedImage& image);

// The decoded pixels of a bitmap that is drawn on (under qt/).
struct BitmapPixels;
struct BitmapPixelsDeleter {
  void operator()(BitmapPixels* pixels) const;
};

class TBitmap : public TPersistent {
public:
  KV_CLASS(TBitmap)
  TBitmap();
  ~TBitmap() override;
  TBitmap(const TBitmap&) = delete;
  TBitmap& operator=(const TBitmap&) = delete;

  bool Empty() const { return !m_pixels && m_bmp.empty(); }
  // The BMP file; after drawing, made from the pixels.
  const std::vector<std::uint8_t>& Bytes() const;
  // Raises EInvalidGraphic when the bytes are no image.
  void SetBytes(std::vector<std::uint8_t> bmp);
  // A picture's graphic: its file bytes as SetBytes takes them, a metafile as the pixels of
  // its drawing (under qt/).
  void SetGraphic(const EncodedImage& image);
  void Clear();
  int Width() const;
  int Height() const;
  // A new size keeps the pixels that still fit; new ones are white. 0 by 0 is empty.
  void SetSize(int width, int height);
  void SetWidth(int width) { SetSize(width, Height()); }
  void SetHeight(int height) { SetSize(Width(), height); }
  void LoadFromFile(const std::string& path);
  void SaveToFile(const std::string& path) const;

  // Drawing on the bitmap; an empty bitmap must be given a size first.
  TCanvas* Canvas();

  void Assign(const TPersistent& source) override;
  void DefineProperties(TFiler& filer) override;
  TNotifyEvent& OnChange() { return m_onChange; }

private:
  friend struct BitmapPixelsAccess;  // under qt/
  void Changed() { m_onChange(this); }

  mutable std::vector<std::uint8_t> m_bmp;
  mutable bool m_bytesStale = false;  // the pixels changed since m_bmp was made
  std::unique_ptr<BitmapPixels, BitmapPixelsDeleter> m_pixels;
  std::unique_ptr<CanvasSurface, CanvasSurfaceDeleter> m_surface;
  std::unique_ptr<TCanvas> m_canvas;
  TNotifyEvent m_onChange;
};

// A window's icon: the icon file's bytes as the stream's "Data" carries them (no size
// first). The window shows them where the toolkit reads the format; any bytes are kept and
// written back unchanged.
class TIcon : public TPersistent {
public:
  KV_CLASS(TIcon)
  bool Empty() const { return m_bytes.empty(); }
  const std::vector<std::uint8_t>& Bytes() const { return m_bytes; }
  void SetBytes(std::vector<std::uint8_t> bytes);
  void Clear() { SetBytes({}); }

  void Assign(const TPersistent& source) override;
  void DefineProperties(TFiler& filer) override;
  TNotifyEvent& OnChange() { return m_onChange; }

private:
  std::vector<std::uint8_t> m_bytes;
  TNotifyEvent m_onChange;
};

class TPicture : public TPersistent {
public:
  KV_CLASS(TPicture)
  const EncodedImage& Graphic() const { return m_image; }
  bool Empty() const { return m_image.Empty(); }
  // Raises EInvalidGraphic when the bytes are no image.
  void SetGraphic(EncodedImage image);
  void Clear() { SetGraphic({}); }
  int Width() const { return GraphicWidth(m_image); }
  int Height() const { return GraphicHeight(m_image); }
  // The kind follows the extension: ".bmp", ".jpg"/".jpeg", ".ico", ".wmf"; any other raises
  // EInvalidGraphic, as the class library refuses an unknown extension.
  void LoadFromFile(const std::string& path);
  void SaveToFile(const std::string& path) const;

  void Assign(const TPersistent& source) override;
  void DefineProperties(TFiler& filer) override;
  TNotifyEvent& OnChange() { return m_onChange; }

private:
  EncodedImage m_image;
  TNotifyEvent m_onChange;
};

}  // namespace vcl
