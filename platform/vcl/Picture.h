// Pictures as the class library streams them: TBitmap (a button's "Glyph") and TPicture (an
// image's "Picture") keep the image file's bytes as they came, so that a form written back
// carries them unchanged; the toolkit decodes them only to show or measure them
// (qt/QtPicture.cpp). Stream layout of the binary "Data" property:
//   TBitmap   off 0  4  size n (little-endian)   off 4  n  BMP file ("BM" ...)
//   TPicture  off 0  1  length k of the class name   off 1  k  "TBitmap", "TJPEGImage", "TIcon"
//             then the graphic's data: TBitmap and TJPEGImage as above (size, file bytes),
//             TIcon the icon file without a size.
// Not here: drawing (TCanvas), metafiles.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "vcl/Classes.h"

namespace vcl {

// The kinds of image file a picture holds, by the class name streams give them.
enum class GraphicKind { None, Bitmap, Jpeg, Icon };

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

class TBitmap : public TPersistent {
public:
  KV_CLASS(TBitmap)
  bool Empty() const { return m_bmp.empty(); }
  const std::vector<std::uint8_t>& Bytes() const { return m_bmp; }
  // Raises EInvalidGraphic when the bytes are no image.
  void SetBytes(std::vector<std::uint8_t> bmp);
  void Clear();
  int Width() const { return ImageWidth(m_bmp); }
  int Height() const { return ImageHeight(m_bmp); }
  void LoadFromFile(const std::string& path);
  void SaveToFile(const std::string& path) const;

  void Assign(const TPersistent& source) override;
  void DefineProperties(TFiler& filer) override;
  TNotifyEvent& OnChange() { return m_onChange; }

private:
  std::vector<std::uint8_t> m_bmp;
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
  int Width() const { return ImageWidth(m_image.bytes); }
  int Height() const { return ImageHeight(m_image.bytes); }
  // The kind follows the extension: ".bmp", ".jpg"/".jpeg", ".ico"; any other raises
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
