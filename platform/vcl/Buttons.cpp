// TBitBtn: kinds and the property table. The widget is in qt/QtButtons.cpp.
#include "vcl/Buttons.h"

namespace vcl {

const EnumName kBitBtnKindNames[11] = {{bkCustom, "bkCustom"}, {bkOK, "bkOK"},         {bkCancel, "bkCancel"},
                                       {bkHelp, "bkHelp"},     {bkYes, "bkYes"},       {bkNo, "bkNo"},
                                       {bkClose, "bkClose"},   {bkAbort, "bkAbort"},   {bkRetry, "bkRetry"},
                                       {bkIgnore, "bkIgnore"}, {bkAll, "bkAll"}};
const EnumName kButtonLayoutNames[4] = {
    {blGlyphLeft, "blGlyphLeft"}, {blGlyphRight, "blGlyphRight"}, {blGlyphTop, "blGlyphTop"}, {blGlyphBottom, "blGlyphBottom"}};

namespace {

// What each kind gives the button, with the German captions of the class library.
struct KindRole {
  const char* caption;
  TModalResult modalResult;
  bool isDefault;
  bool isCancel;
};
constexpr KindRole kKindRoles[] = {
    {"", mrNone, false, false},            // bkCustom
    {"OK", mrOk, true, false},             // bkOK
    {"Abbrechen", mrCancel, false, true},  // bkCancel
    {"&Hilfe", mrNone, false, false},      // bkHelp
    {"&Ja", mrYes, true, false},           // bkYes
    {"&Nein", mrNo, false, true},          // bkNo
    {"&Schließen", mrNone, false, false},  // bkClose
    {"&Abbrechen", mrAbort, false, false},  // bkAbort
    {"&Wiederholen", mrRetry, false, false},
    {"&Ignorieren", mrIgnore, false, false},
    {"&Alle", mrAll, false, false},
};
static_assert(std::size(kKindRoles) == std::size(kBitBtnKindNames));

}  // namespace

const TMetaClass& TBitBtn::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TBitBtn, TButton>("TBitBtn").Props({
      Prop("Cancel", &TBitBtn::Cancel, &TBitBtn::SetCancel, vcl::Default{false}, Stored<TBitBtn>{&TBitBtn::IsCustom}),
      Prop("Caption", &TBitBtn::Caption, &TBitBtn::SetCaption, TypeName{"TCaption"},
           Stored<TBitBtn>{&TBitBtn::IsCustomCaption}),
      Prop("Default", &TBitBtn::Default, &TBitBtn::SetDefault, vcl::Default{false},
           Stored<TBitBtn>{&TBitBtn::IsCustom}),
      Prop("Glyph", &TBitBtn::Glyph, &TBitBtn::SetGlyph, Stored<TBitBtn>{&TBitBtn::IsGlyphStored}),
      Prop("Kind", &TBitBtn::Kind, &TBitBtn::SetKind, vcl::Default{bkCustom}),
      Prop("Layout", &TBitBtn::Layout, &TBitBtn::SetLayout, vcl::Default{blGlyphLeft}),
      Prop("Margin", &TBitBtn::Margin, &TBitBtn::SetMargin, vcl::Default{-1}),
      Prop("ModalResult", &TBitBtn::ModalResult, &TBitBtn::SetModalResult, vcl::Default{mrNone},
           Stored<TBitBtn>{&TBitBtn::IsCustom}),
      Prop("NumGlyphs", &TBitBtn::NumGlyphs, &TBitBtn::SetNumGlyphs, vcl::Default{1}),
      Prop("Spacing", &TBitBtn::Spacing, &TBitBtn::SetSpacing, vcl::Default{4}),
  }).Skip({{"Style", "Windows-3.1-Schaltflächenstil; Qt zeichnet im Stil des Systems"}});
  return meta;
}

TBitBtn::TBitBtn(TComponent* owner) : TButton(owner), m_glyph(std::make_unique<TBitmap>()) {
  m_glyph->OnChange() = TNotifyEvent([this](TObject*) { Sync(Aspect::Specific); });
}

TBitBtn::~TBitBtn() = default;

bool TBitBtn::IsCustomCaption() const { return Caption() != kKindRoles[m_kind].caption; }

void TBitBtn::SetKind(TBitBtnKind v) {
  m_kind = v;
  if (v == bkCustom) return Sync(Aspect::Specific);
  const KindRole& role = kKindRoles[v];
  // A stream may give the caption before the kind; a caption read stays.
  if (!IsLoading() || Caption().empty()) SetCaption(role.caption);
  SetModalResult(role.modalResult);
  SetDefault(role.isDefault);
  SetCancel(role.isCancel);
  Sync(Aspect::Specific);
}

void TBitBtn::SetLayout(TButtonLayout v) {
  m_layout = v;
  Sync(Aspect::Specific);
}

void TBitBtn::Click() {
  // The form may be closed and freed by the click; look it up first.
  TCustomForm* form = m_kind == bkClose ? GetParentForm(*this) : nullptr;
  TButton::Click();
  if (form) form->Close();
}

}  // namespace vcl
