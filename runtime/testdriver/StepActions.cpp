// The test driver's actions on components, variables and properties; see StepActions.h.
#include "testdriver/StepActions.h"

#include <any>
#include <functional>
#include <typeinfo>

#include "base/AnsiCase.h"
#include "base/NumberText.h"
#include "core/Dispatcher.h"
#include "core/Finder.h"
#include "core/ModuleLibrary.h"
#include "core/PropertyBinding.h"
#include "core/RuntimeError.h"
#include "core/ServiceTable.h"
#include "vcl/Buttons.h"
#include "vcl/DBCtrls.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/Grids.h"
#include "vcl/Menus.h"
#include "vcl/PropAccess.h"
#include "vcl/StdCtrls.h"
#include "vcl/WidgetProbe.h"

namespace kv {
namespace {

// Carries out single actions of a test script on the live component tree. ComponentAt turns a path
// into a component, a check such as ShownControl or GridAt makes sure it can take the action, and
// then a widget helper or the component's own event does the work. RaiseEvent, CallProcedure and
// WriteOrder run program code inside vcl::CallHandler. Every refusal is thrown as a RuntimeError,
// which the step runner turns into a transcript line. Nothing is kept between calls; only the
// popup choice hook is set, and that for the length of one right click.
struct KeyName {
  const char* name;
  std::uint16_t virtualKey;
};
constexpr KeyName kKeys[] = {
    {"Backspace", 0x08}, {"Tab", 0x09},    {"Enter", 0x0D},  {"Escape", 0x1B}, {"Space", 0x20},
    {"PageUp", 0x21},    {"PageDown", 0x22}, {"End", 0x23},  {"Home", 0x24},   {"Left", 0x25},
    {"Up", 0x26},        {"Right", 0x27},  {"Down", 0x28},   {"Insert", 0x2D}, {"Delete", 0x2E},
};

std::string Quoted(const vcl::TComponent& component) { return "\"" + component.Name() + "\""; }

// Asks the widget for its state, not the component's properties, so a control whose widget does
// not exist yet counts as not visible. The checks run from type to visible to enabled, and the
// first that fails names the error. Some callers ignore the returned control and want only the
// throw.
vcl::TControl& ShownControl(vcl::TComponent& component) {
  auto* control = dynamic_cast<vcl::TControl*>(&component);
  if (control == nullptr) throw RuntimeError("Komponente " + Quoted(component) + " ist kein Steuerelement");
  const vcl::WidgetState state = vcl::ProbeWidget(*control);
  if (!state.exists || !state.visible) throw RuntimeError("Komponente " + Quoted(component) + " ist nicht sichtbar");
  if (!state.enabled) throw RuntimeError("Komponente " + Quoted(component) + " ist gesperrt");
  return *control;
}

bool IsButtonLike(const vcl::TComponent& component) {
  return dynamic_cast<const vcl::TButton*>(&component) != nullptr ||
         dynamic_cast<const vcl::TCheckBox*>(&component) != nullptr ||
         dynamic_cast<const vcl::TRadioButton*>(&component) != nullptr;
}

bool IsEdit(const vcl::TComponent& component) {
  return dynamic_cast<const vcl::TEdit*>(&component) != nullptr ||
         dynamic_cast<const vcl::TMemo*>(&component) != nullptr;
}

std::uint16_t VirtualKeyOf(const std::string& key) {
  if (key.size() == 1) {
    // For letters and digits the virtual key code equals the upper-case ASCII code, so "a" and "A"
    // both give 0x41 and "7" gives 0x37. Any other single character falls through to the name
    // table and ends in the error.
    const char c = base::AnsiUpperCase(key)[0];
    if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return static_cast<std::uint16_t>(c);
  }
  const std::string upper = base::AnsiUpperCase(key);
  if (upper.size() >= 2 && upper[0] == 'F') {
    const std::string digits = upper.substr(1);
    // The limit of two digits keeps std::stoi from overflowing on a long number.
    if (digits.find_first_not_of("0123456789") == std::string::npos && digits.size() <= 2) {
      const int n = std::stoi(digits);
      // F1 is 0x70, so "F5" gives 0x6F + 5 = 0x74 and "F12" gives 0x7B. "F13" passes the digit
      // check but not the range, finds no name below and is reported as unknown.
      if (n >= 1 && n <= 12) return static_cast<std::uint16_t>(0x6F + n);
    }
  }
  for (const KeyName& k : kKeys)
    if (base::AnsiUpperCase(k.name) == upper) return k.virtualKey;
  throw RuntimeError("unbekannte Taste \"" + key + "\"");
}

}  // namespace

// The run-time's own windows (the preview "PreviewForm", the date dialog "BrDateForm") are
// no dialog forms, which is all the finder searches: they are reached by their name among
// the main form's or the application's components, their controls through the window's.
static vcl::TComponent* OwnWindowControl(TFinder& finder, const std::string& path) {
  // Only the first "___" splits the path: "PreviewForm___A" looks for "A" in the window
  // "PreviewForm". Without a separator substr takes the whole path as the window's name, and the
  // window itself is the result.
  const std::size_t separator = path.find("___");
  const std::string windowName = path.substr(0, separator);
  vcl::TComponent* window = finder.Root() != nullptr ? finder.Root()->FindComponent(windowName) : nullptr;
  if (window == nullptr) window = vcl::Application().FindComponent(windowName);
  if (window == nullptr || separator == std::string::npos) return window;
  return window->FindComponent(path.substr(separator + 3));
}

vcl::TComponent& ComponentAt(const std::string& path) {
  TFinder* finder = Finder();
  vcl::TComponent* component = finder != nullptr ? finder->FindComponentByPath(nullptr, path) : nullptr;
  // The finder goes first, so a component it knows wins over one of the run-time's own windows
  // with the same path.
  if (component == nullptr && finder != nullptr) component = OwnWindowControl(*finder, path);
  // A part a control owns itself (a lookup combo's drop-down): its owner's path first.
  if (const std::size_t last = path.rfind("___"); component == nullptr && last != std::string::npos &&
                                                  path.find("___") != last) {
    // Strips the last part and resolves the rest by recursion: "A___B___C" looks up "A___B", then
    // "C" among that component's own. A path with a single "___" does not get here, which ends the
    // recursion. If the owner is missing, the inner call throws, so the message names the shorter
    // path.
    component = ComponentAt(path.substr(0, last)).FindComponent(path.substr(last + 3));
  }
  if (component == nullptr) throw RuntimeError("Komponente \"" + base::AnsiUpperCase(path) + "\" nicht gefunden");
  return *component;
}

void TypeText(vcl::TComponent& component, const std::string& text) {
  auto* control = dynamic_cast<vcl::TControl*>(&component);
  // Visibility is probed here before ShownControl is asked, because the two cases differ: a hidden
  // edit quietly gets its Text property set, while a visible but disabled one raises the "ist
  // gesperrt" error.
  if (control != nullptr && IsEdit(component) && vcl::ProbeWidget(*control).visible) {
    vcl::TypeIntoWidget(ShownControl(component), text);
    return;
  }
  vcl::SetPropText(component, "Text", text);
}

void PressCloseBox(vcl::TComponent& component) {
  auto* form = dynamic_cast<vcl::TCustomForm*>(&component);
  if (form == nullptr) throw RuntimeError("Komponente " + Quoted(component) + " ist kein Formular");
  // Called only for its throw: a hidden or disabled form is refused before its close box is
  // pressed.
  ShownControl(component);
  form->CloseBoxPressed();
}

void SetWindowState(vcl::TComponent& component, const std::string& state) {
  auto* form = dynamic_cast<vcl::TCustomForm*>(&component);
  if (form == nullptr) throw RuntimeError("Komponente " + Quoted(component) + " ist kein Formular");
  ShownControl(component);
  vcl::SetPropText(component, "WindowState", state);
  // The window system tells the form of its new state as of a new size, also when the size
  // stays (a minimised window keeps it).
  vcl::CallHandler([&] { form->OnResize()(form); });
}

void ClickControl(vcl::TComponent& component) {
  vcl::TControl& control = ShownControl(component);
  if (IsButtonLike(component)) {
    vcl::ClickWidget(control);
    return;
  }
  // Goes through the OnClick property, so a control without a connected handler raises the "ist
  // nicht verbunden" error and the step does not pass silently.
  RaiseEvent(component, "Click");
}

namespace {

vcl::TCustomGrid& GridAt(vcl::TComponent& component) {
  auto* grid = dynamic_cast<vcl::TCustomGrid*>(&component);
  if (grid == nullptr) throw RuntimeError("Komponente " + Quoted(component) + " ist kein Gitter");
  return *grid;
}

}  // namespace

// Only the type is checked here, not the widget's state, so a disabled grid can be read as well,
// unlike a click on its cells.
std::vector<std::string> GridRows(vcl::TComponent& component) { return vcl::ShownGridRows(GridAt(component)); }

void ClickGridCell(vcl::TComponent& component, const std::string& col, const std::string& row, bool twice) {
  vcl::TCustomGrid& grid = GridAt(component);
  ShownControl(component);
  std::int32_t c = 0, r = 0;
  if (!base::TryStrToInt(col, c) || !base::TryStrToInt(row, r))
    throw RuntimeError("Zelle \"" + col + " " + row + "\" ist keine Zahl");
  const vcl::TRect rect = grid.CellRect(c, r);
  // A cell without any area on the screen cannot be hit with the mouse, so an empty rectangle is
  // refused before the click is sent.
  if (rect.Width() <= 0 || rect.Height() <= 0)
    throw RuntimeError("Zelle " + col + " " + row + " von " + Quoted(component) + " ist nicht sichtbar");
  vcl::ClickGridCell(grid, c, r, twice);
}

namespace {

// Lines count from 0. A negative number gets the same message as text that is no number; the upper
// bound is left to the callers, since only they know the list.
int LineNumber(const std::string& line) {
  std::int32_t n = 0;
  if (!base::TryStrToInt(line, n) || n < 0) throw RuntimeError("Zeile \"" + line + "\" ist keine Zahl");
  return n;
}

}  // namespace

void ChooseListLine(vcl::TComponent& component, const std::string& line, LineChoice choice) {
  vcl::TControl& control = ShownControl(component);
  const int n = LineNumber(line);
  switch (choice) {
    case LineChoice::Select: vcl::SelectInWidget(control, n); break;
    case LineChoice::Toggle: vcl::ToggleInWidget(control, n); break;
    case LineChoice::DoubleClick: vcl::DoubleClickInWidget(control, n); break;
  }
}

void DragListLine(vcl::TComponent& source, const std::string& sourceLine, vcl::TComponent& target,
                  const std::string& targetLine) {
  vcl::TControl& from = ShownControl(source);
  vcl::TControl& to = ShownControl(target);
  int fromX = 0, fromY = 0, toX = 0, toY = 0;
  const int line = LineNumber(sourceLine);
  // The source line must be one of the list's items: with three items 0 to 2 pass and 3 is
  // refused. The cast to an unsigned type is sound because LineNumber has already thrown for
  // negative numbers.
  if (static_cast<std::size_t>(line) >= vcl::ProbeWidget(from).items.size() || !vcl::PointOfListLine(from, line, fromX, fromY))
    throw RuntimeError("Zeile " + sourceLine + " von " + Quoted(source) + " gibt es nicht");
  // The target line is not compared with the item count, because a drop may also aim below the
  // last line.
  if (!vcl::PointOfListLine(to, LineNumber(targetLine), toX, toY)) {
    // An empty list: its top left corner.
    toX = 4;
    toY = 4;
  }
  vcl::DragInWidget(from, fromX, fromY, to, toX, toY);
}

namespace {

std::string WithoutAccelerator(const std::string& caption) {
  std::string out;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    // A single "&" marks the accelerator and is dropped, while a doubled one stands for the
    // character itself: "&Save && Close" becomes "Save & Close".
    if (caption[i] == '&' && i + 1 < caption.size() && caption[i + 1] != '&') continue;
    if (caption[i] == '&') ++i;  // "&&" is one "&"
    out += caption[i];
  }
  return out;
}

// Searches depth first in menu order, so the first of several equal captions wins. A hidden item
// is skipped together with its submenu, and an item that has a submenu is never a match itself.
// Disabled entries are returned too, so that the caller can report them as such.
vcl::TMenuItem* PopupEntry(const vcl::TMenuItem& parent, const std::string& entry) {
  for (int i = 0; i < parent.Count(); ++i) {
    vcl::TMenuItem* item = parent.Items(i);
    if (!item->Visible() || item->IsLine()) continue;
    if (item->Count() > 0) {
      if (vcl::TMenuItem* inner = PopupEntry(*item, entry)) return inner;
    } else if (base::AnsiSameText(WithoutAccelerator(item->Caption()), entry)) {
      return item;
    }
  }
  return nullptr;
}

// The driver's choice for the menu it expects, while the click lasts.
class PopupChoiceScope {
public:
  PopupChoiceScope(vcl::TPopupMenu& menu, vcl::TMenuItem& item) {
    // The hook keeps this and references to the menu and the item, so all three must outlive it;
    // that is also why the scope cannot be copied. Any menu other than the expected one gets no
    // choice from here and leaves m_taken false.
    vcl::SetPopupChoiceHook([this, &menu, &item](vcl::TPopupMenu& shown) -> std::optional<vcl::TMenuItem*> {
      if (&shown != &menu) return std::nullopt;
      m_taken = true;
      return &item;
    });
  }
  // Removes the hook also when the click throws, before its references become invalid.
  ~PopupChoiceScope() { vcl::SetPopupChoiceHook(nullptr); }
  PopupChoiceScope(const PopupChoiceScope&) = delete;
  PopupChoiceScope& operator=(const PopupChoiceScope&) = delete;
  bool Taken() const { return m_taken; }

private:
  bool m_taken = false;
};

}  // namespace

void ChoosePopupEntry(vcl::TComponent& component, const std::string& entry) {
  vcl::TControl& control = ShownControl(component);
  vcl::TPopupMenu* menu = control.PopupMenu();
  if (!menu) throw RuntimeError("Komponente " + Quoted(component) + " hat kein Kontextmenü");
  const std::string where = "Kontextmenü von " + Quoted(component);
  // The entry is looked up and checked before the menu opens, so its state before the right click
  // is what counts.
  vcl::TMenuItem* item = PopupEntry(*menu->Items(), entry);
  if (!item) throw RuntimeError(where + " hat keinen Eintrag \"" + entry + "\"");
  if (!item->Enabled()) throw RuntimeError(where + ": Eintrag \"" + entry + "\" ist gesperrt");
  PopupChoiceScope scope(*menu, *item);
  // Clicks the middle of the control: at 200 by 100 this is the point (100, 50).
  vcl::RightClickInWidget(control, control.Width() / 2, control.Height() / 2);
  // If the right click did not bring up this menu, the hook was not asked for it and nothing was
  // chosen, which must not pass as success.
  if (!scope.Taken()) throw RuntimeError(where + " erscheint nicht");
}

void ClickNavigatorButton(vcl::TComponent& component, const std::string& button) {
  if (dynamic_cast<vcl::TDBNavigator*>(&component) == nullptr)
    throw RuntimeError("Komponente " + Quoted(component) + " ist kein Navigator");
  vcl::TControl& control = ShownControl(component);
  if (!vcl::ClickInnerButton(control, button))
    throw RuntimeError("Schalter \"" + button + "\" von " + Quoted(component) + " ist nicht sichtbar");
}

void RaiseEvent(vcl::TComponent& component, const std::string& event) {
  // A timer ticks the way its clock does, whatever its handler is bound by.
  if (auto* timer = dynamic_cast<vcl::TTimer*>(&component); timer != nullptr && base::AnsiSameText(event, "Timer")) {
    vcl::CallHandler([timer] { timer->Timer(); });
    return;
  }
  // A form's Close is its close box: the close event, then the form goes as it says.
  if (auto* form = dynamic_cast<vcl::TCustomForm*>(&component); form != nullptr && base::AnsiSameText(event, "Close")) {
    vcl::CallHandler([form] { form->Close(); });
    return;
  }
  // Leaving a control runs its own exit step before the form's OnExit.
  if (auto* control = dynamic_cast<vcl::TWinControl*>(&component); control != nullptr && base::AnsiSameText(event, "Exit")) {
    vcl::CallHandler([control] { control->DoExit(); });
    return;
  }
  // The event's name is the property's name without "On": "Click" looks up "OnClick". A property
  // that exists but holds no method is refused like a missing one.
  const vcl::PropRef ref = vcl::FindPropPath(component, "On" + event);
  if (!ref || ref.prop->kind != vcl::TypeKind::Method)
    throw RuntimeError("Komponente " + Quoted(component) + " hat kein Ereignis On" + event);
  // The script can supply only the sender, so an event with further parameters is refused here
  // instead of being called with made-up values.
  if (*ref.prop->eventSignature != typeid(void(vcl::TObject*)))
    throw RuntimeError("Ereignis On" + event + " hat weitere Angaben außer dem Absender");
  const vcl::TMethod method = ref.prop->getMethod(*ref.object);
  const vcl::MethodInfo* info = method.data != nullptr ? vcl::detail::FindMethodOf(*method.data, method.name) : nullptr;
  using Invoker = vcl::MethodInvoker<vcl::TObject*>;
  // The pointer form of any_cast gives null for another type instead of throwing. An unassigned
  // event, a method name not found and an invoker of another signature therefore all end in the
  // same error below.
  const auto* invoke = info != nullptr ? std::any_cast<Invoker>(&info->invoker) : nullptr;
  if (invoke == nullptr) throw RuntimeError("Ereignis On" + event + " von " + Quoted(component) + " ist nicht verbunden");
  vcl::TObject* data = method.data;
  // The method runs on the object it is bound to, while the component is passed as the sender.
  vcl::CallHandler([&] { (*invoke)(*data, &component); });
}

void CallProcedure(const std::string& name) {
  const ModuleLibrary* module = DispatchModule();
  // Builds the decorated export name, a leading underscore and "@0" for no argument bytes: "Start"
  // becomes "_start_exec@0". Checking it first gives the script its own error before any handler
  // frame is opened.
  if (module == nullptr || module->FindExport("_" + base::AnsiLowerCase(name) + "_exec@0") == nullptr)
    throw RuntimeError("Prozedur \"" + name + "\" nicht gefunden");
  vcl::CallHandler([&] { RunStartProcedure(name); });
}

void WriteOrder(vcl::TComponent& component, const std::string& command) {
  vcl::CallHandler([&] { BindProperty(component, "Order").SetValue(command); });
}

// Asks only for a control, not for a visible or enabled one, so disabled controls can be captured
// too. Whatever makes RenderToPng fail is reported as an image that cannot be written.
void CaptureControl(vcl::TComponent& component, const std::string& file) {
  auto* control = dynamic_cast<vcl::TControl*>(&component);
  if (control == nullptr) throw RuntimeError("Komponente " + Quoted(component) + " ist kein Steuerelement");
  if (!vcl::RenderToPng(*control, file)) throw RuntimeError("Bild \"" + file + "\" kann nicht geschrieben werden");
}

void PressNamedKey(vcl::TComponent& component, const std::string& key) {
  // The key's name is resolved before the control is checked, so a misspelt key is reported even
  // when the control is hidden.
  const std::uint16_t virtualKey = VirtualKeyOf(key);
  vcl::PressKey(ShownControl(component), virtualKey);
}

void SetVariableText(const std::string& name, const std::string& text) {
  const auto set = ServiceBodies().SetCharField;
  if (set == nullptr) throw RuntimeError("keine benannten Variablen in diesem Lauf");
  set(name.c_str(), text.c_str());
}

std::string VariableText(const std::string& name) {
  const auto get = ServiceBodies().GetCharField;
  if (get == nullptr) throw RuntimeError("keine benannten Variablen in diesem Lauf");
  const char* text = get(name.c_str());
  // std::string must not be built from a null pointer, so a null result reads as empty text.
  return text != nullptr ? std::string(text) : std::string();
}

std::string PropertyText(vcl::TComponent& component, const std::string& property) {
  // A list property shows its lines, not its class.
  if (const vcl::PropRef ref = vcl::FindPropPath(component, property); ref && ref.prop->kind == vcl::TypeKind::Class)
    if (const auto* lines = dynamic_cast<const vcl::TStrings*>(ref.prop->getObj(*ref.object))) return lines->Text();
  return BindProperty(component, property).GetValue();
}

}  // namespace kv
