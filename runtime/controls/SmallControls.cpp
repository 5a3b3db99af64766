// The bitmap button, check box and group box of the 4GL.
#include "controls/SmallControls.h"

#include "base/AnsiCase.h"
#include "base/WinPath.h"
#include "core/KeywordList.h"
#include "core/RuntimeError.h"
#include "core/StrUtils.h"

namespace kv {

// Publishes the extra properties of three small controls, whose RTL goes straight to the base
// class's right-to-left setting. Only TBitmapButton adds behaviour: writing its Order cuts off a
// command word and loads or saves the glyph with the rest as the file. Order is declared as not
// stored, so a saved form does not carry the command.
const vcl::TMetaClass& TBitmapButton::StaticClass() {
  using B = TBitmapButton;
  static const vcl::TMetaClass meta = vcl::MetaClassOf<B, vcl::TBitBtn>("TBitmapButton").Props({
      vcl::Prop("jURL", &B::jURL, &B::SetjURL),
      vcl::Prop("Order", &B::Order, &B::SetOrder, vcl::Stored<B>{false}),
      vcl::Prop("RTL", &B::RTL, &B::SetRTL, vcl::Default{false}),
  });
  return meta;
}

TBitmapButton::TBitmapButton(vcl::TComponent* owner) : vcl::TBitBtn(owner) {}

void TBitmapButton::SetOrder(const std::string& v) {
  m_order = v;
  std::string rest = v;
  std::string word;
  CutNextToken(rest, word);
  // Lower-cased before the translation and again after it, so that neither the written case nor
  // that of the translated word matters below.
  const std::string command = base::AnsiLowerCase(TranslateToEnglish(base::AnsiLowerCase(word)));
  const std::size_t start = rest.find_first_not_of(' ');
  // Only leading blanks are dropped; those inside a path stay. With no file given the result is an
  // empty string, since substr at npos would throw.
  const std::string file = start == std::string::npos ? std::string() : rest.substr(start);
  if (command == "loadfromfile") {
    Glyph()->LoadFromFile(base::MapWinPath(file));
    // Only loading changes the glyph, so only this branch redraws the button.
    Invalidate();
  } else if (command == "savetofile") {
    Glyph()->SaveToFile(base::MapWinPath(file));
  } else {
    throw RuntimeError("Befehl unbekannt");
  }
}

const vcl::TMetaClass& TKVCheckBox::StaticClass() {
  using C = TKVCheckBox;
  static const vcl::TMetaClass meta = vcl::MetaClassOf<C, vcl::TCheckBox>("TKVCheckBox").Props({
      vcl::Prop("RTL", &C::RTL, &C::SetRTL, vcl::Default{false}),
  });
  return meta;
}

TKVCheckBox::TKVCheckBox(vcl::TComponent* owner) : vcl::TCheckBox(owner) {}

const vcl::TMetaClass& TKVGroupBox::StaticClass() {
  using G = TKVGroupBox;
  static const vcl::TMetaClass meta = vcl::MetaClassOf<G, vcl::TGroupBox>("TKVGroupBox").Props({
      vcl::Prop("RTL", &G::RTL, &G::SetRTL, vcl::Default{false}),
  });
  return meta;
}

TKVGroupBox::TKVGroupBox(vcl::TComponent* owner) : vcl::TGroupBox(owner) {}

}  // namespace kv
