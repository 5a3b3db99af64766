// The host palettes (GUIPalettes.h).
#include "host/gui/GUIPalettes.h"

#include <type_traits>
#include <utility>
#include <vector>

namespace kv {

// Defines the host palettes of colours, fonts and shadows, and publishes the colours and shadows
// as properties under these names. The position of a name is the template index of its accessors,
// so reordering the list would attach names to other entries. Shadow entries are objects that
// labels point to, and InitShadows creates them.
const char* const kHostColourNames[kHostColours] = {
    "Black", "Blue",      "Green",      "Cyan",      "Red",      "Magenta",      "Brown",  "White",
    "Gray",  "LightBlue", "LightGreen", "LightCyan", "LightRed", "LightMagenta", "Yellow", "WhiteHigh"};

namespace {

template <typename T, int... I>
std::vector<vcl::PropInfo> ColourProps(std::integer_sequence<int, I...>) {
  // The untaken branch is not instantiated, so each palette class needs only its own pair of
  // accessors. The pack expands to one property per index, starting with "Black" at 0.
  if constexpr (std::is_same_v<T, TGUIColors>) {
    return {vcl::Prop(kHostColourNames[I], &T::template ColorAt<I>, &T::template SetColorAt<I>, vcl::Default{vcl::clBlack})...};
  } else {
    return {vcl::Prop(kHostColourNames[I], &T::template ShadowAt<I>, &T::template SetShadowAt<I>)...};
  }
}

}  // namespace

const vcl::TMetaClass& TGUIColors::StaticClass() {
  static const vcl::TMetaClass meta = vcl::MetaClassOf<TGUIColors, vcl::TPersistent>("TGUIColors")
                                          .Props(ColourProps<TGUIColors>(std::make_integer_sequence<int, kHostColours>{}));
  return meta;
}

const vcl::TMetaClass& TGUIFonts::StaticClass() {
  static const vcl::TMetaClass meta = vcl::MetaClassOf<TGUIFonts, vcl::TPersistent>("TGUIFonts");
  return meta;
}

TGUIFonts::TGUIFonts() {
  // Gives each slot its own font object, so none is null after construction.
  for (auto& f : m_fonts) f = std::make_unique<vcl::TFont>();
}

const vcl::TMetaClass& TShadow::StaticClass() {
  using T = TShadow;
  static const vcl::TMetaClass meta = vcl::MetaClassOf<T, vcl::TPersistent>("TShadow").Props({
      vcl::Prop("Color", &T::Color, &T::SetColor, vcl::Default{vcl::clBlack}),
      vcl::Prop("Depth", &T::Depth, &T::SetDepth, vcl::Default{0}),
  });
  return meta;
}

void TShadow::Assign(const vcl::TPersistent& source) {
  if (const auto* s = dynamic_cast<const TShadow*>(&source)) {
    m_color = s->m_color;
    m_depth = s->m_depth;
    return;
  }
  // A source of another type is left to the base class.
  vcl::TPersistent::Assign(source);
}

const vcl::TMetaClass& TGUIShadows::StaticClass() {
  static const vcl::TMetaClass meta = vcl::MetaClassOf<TGUIShadows, vcl::TPersistent>("TGUIShadows")
                                          .Props(ColourProps<TGUIShadows>(std::make_integer_sequence<int, kHostColours>{}));
  return meta;
}

void TGUIShadows::InitShadows(bool gray) {
  for (auto& s : m_shadows) {
    // Replaces the entries with new objects, so a label's Shadow pointer taken from an earlier
    // entry has to be set again.
    s = std::make_unique<TShadow>();
    // At depth 0 a label draws no shadow, so the colour shows only once a depth is set.
    s->SetDepth(0);
    s->SetColor(gray ? vcl::clGray : vcl::clSilver);
  }
}

}  // namespace kv
