// The standard property editors and their registration.
#include "vcl/DesignEditors.h"

#include <cctype>

#include "vcl/Controls.h"
#include "vcl/DesignDialogs.h"
#include "vcl/Dialogs.h"
#include "vcl/Menus.h"
#include "vcl/NameCompare.h"
#include "vcl/Picture.h"
#include "vcl/PropAccess.h"

namespace vcl {

namespace {

// Shows, lists and changes property values as text, with editors suited to the kind or type of the
// property. CreateKindEditor picks an editor by kind alone, while RegisterStandardPropertyEditors
// binds special ones to type names and classes, which the registry prefers. Ordinal editors write
// through SetOrdValue, which also tells the designer; editors that change a sub-object in place
// call Modified themselves. The font and string-list dialogs work on a copy, so a cancelled edit
// leaves the property untouched. References and events go by name through the designer and its
// form.
void ListIdents(const PropInfo& prop, const TGetStrProc& proc) {
  if (!prop.idents) return;
  for (const EnumName& e : prop.idents->Entries()) proc(e.name);
}

[[noreturn]] void InvalidEditorValue(std::string_view text) {
  throw EPropertyError("Ungültiger Eigenschaftswert \"" + std::string(text) + "\"");
}

}  // namespace

void TEnumProperty::GetValues(const TGetStrProc& proc) { ListIdents(Prop(), proc); }

void TIdentIntegerProperty::GetValues(const TGetStrProc& proc) { ListIdents(Prop(), proc); }

void TColorProperty::Edit() {
  // Cancelling yields no value, so nothing is written and the designer is not told of a change.
  if (std::optional<TColor> chosen = RunColorDialog(static_cast<TColor>(GetOrdValue()))) SetOrdValue(*chosen);
}

// ---- short cuts --------------------------------------------------------------------------

namespace {

// The keys the value list offers, as the class library's list: Ctrl+A..Z, F1..F12,
// Ctrl+F1..F12, Shift+F1..F12, Shift+Ctrl+F1..F12, Ins, Shift+Ins, Ctrl+Ins, Del,
// Shift+Del, Ctrl+Del, Alt+BkSp, Shift+Alt+BkSp.
std::vector<TShortCut> OfferedShortCuts() {
  std::vector<TShortCut> keys;
  for (std::uint16_t k = 'A'; k <= 'Z'; ++k) keys.push_back(ShortCut(k, false, true, false));
  constexpr std::uint16_t kF1 = 0x70, kInsert = 0x2D, kDelete = 0x2E, kBack = 0x08;
  // The passes add modifiers to F1..F12: 0 none, 1 Ctrl, 2 Shift, 3 both. The last key is 0x70 +
  // 11 = 0x7B, F12.
  for (int pass = 0; pass < 4; ++pass)
    for (std::uint16_t f = kF1; f < kF1 + 12; ++f) keys.push_back(ShortCut(f, pass >= 2, pass == 1 || pass == 3, false));
  // Here pass 0 is the bare key, 1 adds Shift and 2 adds Ctrl.
  for (std::uint16_t k : {kInsert, kDelete})
    for (int pass = 0; pass < 3; ++pass) keys.push_back(ShortCut(k, pass == 1, pass == 2, false));
  keys.push_back(ShortCut(kBack, false, false, true));
  keys.push_back(ShortCut(kBack, true, false, true));
  return keys;
}

}  // namespace

std::string TShortCutProperty::GetValue() {
  const auto value = static_cast<TShortCut>(GetOrdValue());
  // SetValue must accept the same "(Keine)" text, so that a displayed empty short cut can be
  // written back as 0.
  return value == 0 ? std::string("(Keine)") : ShortCutToText(value);
}

// Tries the cheap readings first: no key, then the offered keys, then 255 * 8 = 2040 key and
// modifier combinations, and last a plain number. The first match wins, so an offered key takes
// precedence over another combination with the same text. Empty text has returned by then and
// cannot match a combination that has no text.
void TShortCutProperty::SetValue(const std::string& text) {
  if (text.empty() || text == "(Keine)") return SetOrdValue(0);
  std::vector<TShortCut> candidates = OfferedShortCuts();
  for (TShortCut k : candidates)
    if (SameName(ShortCutToText(k), text)) return SetOrdValue(k);
  // Any other key combination: the texts of every key with every modifier.
  for (int key = 1; key < 256; ++key)
    for (int mods = 0; mods < 8; ++mods) {
      // The bits of mods are 1 Shift, 2 Ctrl and 4 Alt; mods 5, for example, is Shift+Alt.
      const TShortCut k = ShortCut(static_cast<std::uint16_t>(key), mods & 1, mods & 2, mods & 4);
      if (SameName(ShortCutToText(k), text)) return SetOrdValue(k);
    }
  TPropertyEditor::SetValue(text);  // a number
}

void TShortCutProperty::GetValues(const TGetStrProc& proc) {
  proc("(Keine)");
  for (TShortCut k : OfferedShortCuts()) proc(ShortCutToText(k));
}

// ---- sets --------------------------------------------------------------------------------

void TSetProperty::GetProperties(const TGetEditorProc& proc) {
  // The element editors share the set's own PropInfo and object; only the element number tells
  // them apart. The set must carry an identifier table, since its entries supply those numbers.
  for (const EnumName& e : Prop().idents->Entries())
    proc(std::make_unique<TSetElementProperty>(Designer(), GetComponent(), Prop(), e.value));
}

TSetElementProperty::TSetElementProperty(TFormDesigner& designer, TPersistent& object, const PropInfo& set,
                                         int element)
    : TPropertyEditor(designer, object, set), m_element(element) {
  const char* name = set.idents->NameOf(element);
  // An element without an identifier is shown by its number.
  m_name = name ? name : std::to_string(element);
}

// The element is a bit position in the ordinal value. With the set at 5 (binary 101), elements 0
// and 2 read True and element 1 reads False.
std::string TSetElementProperty::GetValue() { return (GetOrdValue() >> m_element) & 1 ? "True" : "False"; }

void TSetElementProperty::SetValue(const std::string& text) {
  const std::optional<int> on = BooleanIdents().ValueOf(text);
  // This tests whether the text was recognised at all; a recognised "False" holds 0 and passes.
  if (!on) InvalidEditorValue(text);
  // The one is 64 bits wide because shifting a plain int would not reach elements above 31.
  const std::int64_t bit = std::int64_t{1} << m_element;
  // The current set is read again here, so the other elements keep their state. From 5, setting
  // element 1 gives 5 | 2 = 7, and clearing element 2 gives 5 & ~4 = 1.
  SetOrdValue(*on ? (GetOrdValue() | bit) : (GetOrdValue() & ~bit));
}

void TSetElementProperty::GetValues(const TGetStrProc& proc) {
  proc("False");
  proc("True");
}

// ---- sub-objects -------------------------------------------------------------------------

void TClassProperty::GetProperties(const TGetEditorProc& proc) {
  TObject* sub = GetObjectValue();
  if (!sub) return;
  // The sub-editors work on the sub-object itself, so their GetComponent returns the font or list
  // and not the component that holds it. The object must be a TPersistent, as the cast does not
  // check.
  GetComponentProperties(static_cast<TPersistent&>(*sub), Designer(), proc);
}

void TFontProperty::Edit() {
  auto* font = dynamic_cast<TFont*>(GetObjectValue());
  if (!font) return;
  // The dialog or its hook gets a copy, so whatever it changes before a cancel never reaches the
  // real font.
  TFont copy;
  copy.Assign(*font);
  if (!RunFontDialog(copy)) return;
  font->Assign(copy);
  // The change went into the sub-object and not through SetOrdValue or SetValue, so the designer
  // is told here.
  Modified();
}

void TFontNameProperty::GetValues(const TGetStrProc& proc) {
  for (const std::string& name : ScreenFontNames()) proc(name);
}

void TStringListProperty::Edit() {
  auto* lines = dynamic_cast<TStrings*>(GetObjectValue());
  if (!lines) return;
  TStringList copy;
  copy.Assign(*lines);
  if (!RunStringListDialog(copy, "Stringlisten-Editor")) return;
  lines->Assign(copy);
  Modified();
}

void TPictureProperty::Edit() {
  FileDialogRequest request;
  request.title = "Bild laden";
  request.filter = "Bilder (*.bmp;*.jpg;*.jpeg;*.ico)|*.bmp;*.jpg;*.jpeg;*.ico|Alle Dateien (*.*)|*.*";
  const std::optional<std::string> path = RunFileDialog(request);
  if (!path) return;
  TObject* sub = GetObjectValue();
  // The editor is registered for both TPicture and TBitmap, hence the two casts. The file is
  // loaded into the existing object; if loading throws, Modified is not reached.
  if (auto* picture = dynamic_cast<TPicture*>(sub))
    picture->LoadFromFile(*path);
  else if (auto* bitmap = dynamic_cast<TBitmap*>(sub))
    bitmap->LoadFromFile(*path);
  Modified();
}

// ---- references and events ---------------------------------------------------------------

void TComponentProperty::GetValues(const TGetStrProc& proc) {
  // Root returns the designer's form when it has one, so this only fills in a missing form from
  // the edited object. The plain designer lists no names without a form. The form stays set
  // afterwards.
  Designer().SetForm(Root());
  Designer().GetComponentNames(Prop().ClassOf(), proc);
}

std::string TMethodProperty::GetValue() { return Designer().GetMethodName(Prop().getMethod(GetComponent())); }

void TMethodProperty::SetValue(const std::string& text) {
  // Refused before the designer is asked for a method, so a read-only event leaves no trace.
  if (!Prop().setMethod) throw EPropertyError("Eigenschaft kann nur gelesen werden");
  // Trailing blanks are dropped from this copy. Text made only of blanks ends up empty, for which
  // the plain designer gives the empty method, and the event is unbound.
  std::string name = text;
  while (!name.empty() && std::isspace(static_cast<unsigned char>(name.back()))) name.pop_back();
  // The plain designer stores its form in the method it creates. With a null form there,
  // GetMethodName would show the event as unbound.
  if (!Designer().Form()) Designer().SetForm(Root());
  Prop().setMethod(GetComponent(), Designer().CreateMethod(name, Prop()));
  Modified();
}

void TMethodProperty::GetValues(const TGetStrProc& proc) { Designer().GetMethods(Prop(), proc); }

// ---- choice by kind and registration -----------------------------------------------------

TPropertyEditorPtr CreateKindEditor(TFormDesigner& designer, TPersistent& object, const PropInfo& prop) {
  switch (prop.kind) {
    case TypeKind::Integer:
      // Integers with an identifier table get a value list; without one there would be nothing to
      // list.
      if (prop.idents) return std::make_unique<TIdentIntegerProperty>(designer, object, prop);
      return std::make_unique<TIntegerProperty>(designer, object, prop);
    case TypeKind::Int64: return std::make_unique<TIntegerProperty>(designer, object, prop);
    case TypeKind::Char: return std::make_unique<TCharProperty>(designer, object, prop);
    case TypeKind::Enumeration: return std::make_unique<TEnumProperty>(designer, object, prop);
    case TypeKind::Float: return std::make_unique<TFloatProperty>(designer, object, prop);
    case TypeKind::String: return std::make_unique<TStringProperty>(designer, object, prop);
    case TypeKind::Set: return std::make_unique<TSetProperty>(designer, object, prop);
    case TypeKind::Class:
      // A reference is chosen by name from the form's components; another class property is opened
      // up into its sub-properties.
      if (prop.componentReference) return std::make_unique<TComponentProperty>(designer, object, prop);
      return std::make_unique<TClassProperty>(designer, object, prop);
    case TypeKind::Method: return std::make_unique<TMethodProperty>(designer, object, prop);
  }
  return std::make_unique<TPropertyEditor>(designer, object, prop);
}

// These entries name no component class or property, so they count as unspecific, and a fitting
// later or more specific registration beats them. Non-class types go by type name: without the
// "TColor" entry, such a property would be served by its kind and lose its dialog. Class entries
// also cover descendants, as with TStrings for a TStringList.
void RegisterStandardPropertyEditors() {
  RegisterPropertyEditor(TComponent::StaticClass(), {}, "", EditorClass<TComponentProperty>());
  RegisterPropertyEditor("TComponentName", {}, "", EditorClass<TComponentNameProperty>());
  RegisterPropertyEditor("TShortCut", {}, "", EditorClass<TShortCutProperty>());
  RegisterPropertyEditor("TColor", {}, "", EditorClass<TColorProperty>());
  RegisterPropertyEditor("TCursor", {}, "", EditorClass<TCursorProperty>());
  RegisterPropertyEditor("TModalResult", {}, "", EditorClass<TModalResultProperty>());
  RegisterPropertyEditor("TFontName", {}, "", EditorClass<TFontNameProperty>());
  RegisterPropertyEditor(TFont::StaticClass(), {}, "", EditorClass<TFontProperty>());
  RegisterPropertyEditor("TCaption", {}, "", EditorClass<TCaptionProperty>());
  RegisterPropertyEditor(TPicture::StaticClass(), {}, "", EditorClass<TPictureProperty>());
  RegisterPropertyEditor(TBitmap::StaticClass(), {}, "", EditorClass<TPictureProperty>());
  RegisterPropertyEditor(TStrings::StaticClass(), {}, "", EditorClass<TStringListProperty>());
}

}  // namespace vcl
