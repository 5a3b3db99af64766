// TGraphik: the picture control with file commands through Order ("LadeDatei <file>",
// "SichereDatei <file>"), and a URL text kept with it (jURL).
#pragma once

#include "vcl/ExtCtrls.h"

#include <string>

namespace kv {

class TGraphik : public vcl::TImage {
public:
  KV_CLASS(TGraphik)
  explicit TGraphik(vcl::TComponent* owner);

  std::string Order() const { return m_order; }
  // "loadfromfile": the extension chooses bitmap, icon or metafile only while the picture is
  // empty; a picture that holds a graphic takes the file as a graphic of its own kind. A file
  // that is no such picture: "Ungültiges Bild", nothing changed. Any other word: "Befehl
  // unbekannt".
  void SetOrder(const std::string& v);
  std::string JURL() const { return m_url; }
  void SetJURL(const std::string& v) { m_url = v; }

private:
  void LoadFile(const std::string& path);
  void SaveFile(const std::string& path) const;

  std::string m_order;
  std::string m_url;
};

// What the bytes of a picture file are, judged by their first bytes; None for none of them.
vcl::GraphicKind GraphicKindOfBytes(const std::vector<std::uint8_t>& bytes);

}  // namespace kv
