// The bitmap button whose glyph is loaded and saved by command, and the check box and group
// box that show their captions right to left (RTL). The paint box and the gauge are apart.
#pragma once

#include <string>

#include "vcl/Buttons.h"
#include "vcl/StdCtrls.h"

namespace kv {

class TBitmapButton : public vcl::TBitBtn {
public:
  KV_CLASS(TBitmapButton)
  explicit TBitmapButton(vcl::TComponent* owner);
  // Kept with the form; the button does not interpret it.
  const std::string& jURL() const { return m_url; }
  void SetjURL(const std::string& v) { m_url = v; }
  const std::string& Order() const { return m_order; }
  // "loadfromfile <file>" ("LadeDatei"), "savetofile <file>" ("SichereDatei") on the glyph;
  // else "Befehl unbekannt". The file is a Windows path.
  void SetOrder(const std::string& v);
  bool RTL() const { return RightToLeft(); }
  void SetRTL(bool v) { SetRightToLeft(v); }

private:
  std::string m_url;
  std::string m_order;
};

class TKVCheckBox : public vcl::TCheckBox {
public:
  KV_CLASS(TKVCheckBox)
  explicit TKVCheckBox(vcl::TComponent* owner);
  bool RTL() const { return RightToLeft(); }
  void SetRTL(bool v) { SetRightToLeft(v); }
};

// Right to left, the caption stands at the right: its box starts at the width minus the
// caption's width minus 8, else at 8 (the group box's widget draws it so).
class TKVGroupBox : public vcl::TGroupBox {
public:
  KV_CLASS(TKVGroupBox)
  explicit TKVGroupBox(vcl::TComponent* owner);
  bool RTL() const { return RightToLeft(); }
  void SetRTL(bool v) { SetRightToLeft(v); }
};

}  // namespace kv
