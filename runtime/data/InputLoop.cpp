/*
 * Leads the user through a list of dialog fields and returns when the input is finished. KVInput
 * resolves the names, puts one field at a time into input and handles messages until a key ends
 * it. The key handler that FieldInInput installs passes keys to HandleInputKey, whose InputEnd
 * decides which field follows. The variable EingabeEnde and the stop mark are shared with the rest
 * of the program, and either one ends the loop from outside.
 */
#include "data/InputLoop.h"

#include "base/AnsiCase.h"
#include "core/Finder.h"
#include "core/RuntimeError.h"
#include "core/ServiceTable.h"
#include "core/UpperLayers.h"
#include "data/SystemCalls.h"
#include "data/VariableServices.h"
#include "data/FieldCache.h"
#include "vcl/Buttons.h"
#include "vcl/Forms.h"
#include "vcl/PropAccess.h"
#include "vcl/StdCtrls.h"

#include <vector>

namespace kv {

namespace {

constexpr std::uint16_t kVkCancel = 3, kVkTab = 9, kVkReturn = 13, kVkPause = 19, kVkEscape = 27;
constexpr std::uint16_t kVkUp = 38, kVkDown = 40;

bool g_inputMode = false;

void SetEingabeEnde(bool value) {
  // Without a variable of this name nothing is written, and the reading side below answers false.
  if (!TheFieldCache().GetFieldsByName("EingabeEnde")) return;
  for (TMemField* f : VariableFields("EingabeEnde")) f->SetValue(db::Value::Bool(value));
}
bool EingabeEnde() {
  TMemField* f = TheFieldCache().GetFieldsByName("EingabeEnde");
  return f && f->AsBool();
}

std::string Trimmed(std::string_view text) {
  const auto first = text.find_first_not_of(' ');
  // A text of blanks only gives an empty one, which KVInput skips as a list entry.
  if (first == std::string_view::npos) return {};
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

vcl::TWinControl& FindField(const std::string& reference) {
  TFinder* finder = Finder();
  // The reference is tried as a path first and then on the forms. A component that is found but is
  // no window control counts as not found.
  vcl::TComponent* found = finder ? finder->FindComponentByPath(nullptr, reference) : nullptr;
  if (!found && finder) found = finder->FindComponentOnForms(reference);
  auto* control = dynamic_cast<vcl::TWinControl*>(found);
  if (!control) throw RuntimeError("Dialogfeld " + base::AnsiUpperCase(reference) + " nicht gefunden");
  return *control;
}

vcl::TCustomForm* FormOf(vcl::TControl& control) {
  for (vcl::TControl* c = &control; c; c = c->Parent())
    if (auto* form = dynamic_cast<vcl::TCustomForm*>(c)) return form;
  return nullptr;
}

// Default and cancel buttons would otherwise receive Enter and Escape, which have to reach the
// field in input.
void DropButtonRoles(vcl::TCustomForm& form) {
  for (int i = 0; i < form.ComponentCount(); ++i)
    if (auto* button = dynamic_cast<vcl::TBitBtn*>(form.Components(i))) {
      button->SetCancel(false);
      button->SetDefault(false);
    }
}

// False means that the error has been shown and the field has to stay in input.
bool StoreText(vcl::TWinControl& field) {
  try {
    Layers().StoreFieldText(field);
    return true;
  } catch (const std::exception& e) {
    vcl::Application().ShowException(e);
    return false;
  }
}

// A field in input: its look while it edits, and what it looked like before.
class FieldInInput {
public:
  explicit FieldInInput(vcl::TWinControl& field) : m_field(field), m_edit(dynamic_cast<vcl::TEdit*>(&field)) {
    // The old state is saved before it is changed, as the destructor puts it back.
    m_tabStop = field.TabStop();
    m_colour = field.Color();
    field.SetTabStop(false);
    if (vcl::FindPropPath(field, "ColorSel"))
      field.SetColor(static_cast<vcl::TColor>(vcl::GetOrdProp(field, "ColorSel")));
    if (m_edit) {
      m_passwordChar = m_edit->PasswordChar();
      if (PasswordMark()) m_edit->SetPasswordChar('*');
    }
    m_keyHandler = field.OnKeyDown();
    // The handler refers to this object, so it must be removed before the object goes; the
    // destructor does that, and copying is barred.
    field.OnKeyDown() = vcl::TKeyEvent([this](vcl::TObject*, std::uint16_t& key, vcl::TShiftState shift) {
      const InputEnd end = HandleInputKey(m_field, key, shift);
      // Only a real end is stored, so a later ordinary key cannot cancel one already given.
      if (end != InputEnd::None) m_end = end;
    });
  }
  ~FieldInInput() {
    m_field.OnKeyDown() = m_keyHandler;
    m_field.SetTabStop(m_tabStop);
    m_field.SetColor(m_colour);
    if (m_edit) m_edit->SetPasswordChar(m_passwordChar);
  }
  FieldInInput(const FieldInInput&) = delete;
  FieldInInput& operator=(const FieldInInput&) = delete;

  InputEnd End() const { return m_end; }

private:
  vcl::TWinControl& m_field;
  vcl::TEdit* m_edit;
  bool m_tabStop = false;
  vcl::TColor m_colour{};
  char m_passwordChar = '\0';
  vcl::TKeyEvent m_keyHandler;
  InputEnd m_end = InputEnd::None;
};

}  // namespace

bool InputModeActive() { return g_inputMode; }

InputEnd HandleInputKey(vcl::TWinControl& field, std::uint16_t& key, vcl::TShiftState shift) {
  using vcl::ssCtrl;
  using vcl::ssShift;
  // Ctrl+Break reports no end; it sets the stop mark, which both loops of KVInput test.
  if (key == kVkCancel && shift.Contains(ssCtrl)) {
    SetStopMark(true);
    return InputEnd::None;
  }
  // Tab acts as Down, and only Ctrl+Shift+Tab as Up.
  if (key == kVkTab) key = shift.Contains(ssShift) && shift.Contains(ssCtrl) ? kVkUp : kVkDown;
  switch (key) {
    case kVkUp:
    case kVkDown: {
      const InputEnd end = key == kVkUp ? InputEnd::Up : InputEnd::Down;
      key = 0;
      return end;
    }
    case kVkReturn: return StoreText(field) ? InputEnd::Enter : InputEnd::None;
    case kVkPause:
    case kVkEscape:
      // This ends the outer loop of KVInput, so no further field is entered after the old text is
      // restored.
      SetEingabeEnde(true);
      Layers().RestoreFieldText(field);
      return InputEnd::Escape;
    default: break;
  }
  const bool digit = key >= '0' && key <= '9', letter = key >= 'A' && key <= 'Z';
  auto* edit = dynamic_cast<vcl::TEdit*>(&field);
  if ((digit || letter) && edit && edit->MaxLength() > 0) {
    std::string text = field.Text();
    while (!text.empty() && text.back() == '_') text.pop_back();
    // Trailing underscores count as places not yet filled. With a maximum of 5, "1234_" has 4
    // characters, so the key 5 makes "12345" and ends the field.
    if (static_cast<int>(text.size()) == edit->MaxLength() - 1) {
      // The last character completes the field: it ends as with Enter.
      const char c = static_cast<char>(letter && !shift.Contains(ssShift) ? key - 'A' + 'a' : key);
      edit->SetText(text + c);
      key = 0;
      return StoreText(field) ? InputEnd::Enter : InputEnd::None;
    }
  }
  return InputEnd::None;
}

void KVInput(std::string_view fieldList, bool enterOnLastLeaves) {
  g_inputMode = true;
  // The destructor clears both marks on every way out, also when FindField raises.
  struct ClearMarks {
    ~ClearMarks() {
      g_inputMode = false;
      SetPasswordMark(false);
    }
  } clearMarks;
  // A true left from an earlier input would end the loop before the first field.
  SetEingabeEnde(false);
  std::vector<vcl::TWinControl*> fields;
  std::size_t from = 0;
  for (;;) {
    const std::size_t comma = fieldList.find(',', from);
    const std::string reference = Trimmed(fieldList.substr(from, comma == std::string_view::npos ? comma : comma - from));
    // All names are resolved before input starts, so a wrong one raises before any field is
    // touched. Empty entries are passed over: "A, ,B" gives two fields.
    if (!reference.empty()) fields.push_back(&FindField(reference));
    if (comma == std::string_view::npos) break;
    from = comma + 1;
  }
  if (fields.empty()) return;
  std::size_t at = 0;
  while (!EingabeEnde() && !StopMark()) {
    vcl::TWinControl& field = *fields[at];
    vcl::TCustomForm* form = FormOf(field);
    if (form) DropButtonRoles(*form);
    // A stop mark leaves this at None, so the position stays and the outer loop ends.
    InputEnd end;
    {
      FieldInInput input(field);
      while (input.End() == InputEnd::None && !StopMark()) {
        // Repeated before each message, so a form hidden, a field disabled or a focus moved in the
        // meantime is put right again.
        if (form && !form->Visible()) form->Show();
        field.SetEnabled(true);
        if (!field.Focused()) field.SetFocus();
        vcl::Application().HandleMessage();
      }
      end = input.End();
    }
    const std::size_t n = fields.size();
    // With three fields this leaves on Enter at index 2; otherwise the step below wraps from 2 to
    // 0.
    if (end == InputEnd::Enter && enterOnLastLeaves && at + 1 == n) break;
    // Enter and a step forward move on to the next field, after the last to the first again.
    if (end == InputEnd::Enter || end == InputEnd::Down) at = (at + 1) % n;
    else if (end == InputEnd::Up) at = at == 0 ? n - 1 : at - 1;
  }
}

void PlugInputService() {
  // A null list is treated as an empty one, for which KVInput returns without waiting for a key.
  ServiceBodies().KVInput = [](const char* fieldList) { KVInput(fieldList ? fieldList : ""); };
}

}  // namespace kv
