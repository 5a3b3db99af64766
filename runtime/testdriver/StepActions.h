// What the test driver's steps do to the running program: find components by path, type,
// click, raise events and press keys as a person would, read and write named variables
// and properties, and read a table's rows through the engine. Each failure raises
// kv::RuntimeError with the German text the transcript shows.
#pragma once

#include <string>
#include <vector>

namespace vcl {
class TComponent;
}

namespace kv {

// Raises "Komponente "<PATH>" nicht gefunden".
vcl::TComponent& ComponentAt(const std::string& path);

// A shown edit gets the text typed in; any other component gets its Text property set.
void TypeText(vcl::TComponent& component, const std::string& text);
// A click on a shown, enabled control: buttons, check boxes and radio buttons through their
// widget, other controls through their OnClick.
void ClickControl(vcl::TComponent& component);
// The close box of a shown form, as its window reports it: the form decides what follows;
// "Komponente "<name>" ist kein Formular" for any other component.
void PressCloseBox(vcl::TComponent& component);
// The window manager's change of a shown form's window state, which resizes the form.
void SetWindowState(vcl::TComponent& component, const std::string& state);
// The event "On<event>" as the component raises it: through the method its stream bound.
void RaiseEvent(vcl::TComponent& component, const std::string& event);
// "Enter", "Escape", "Tab", "Backspace", "Space", "F1" ... "F12", arrows "Up", "Down",
// "Left", "Right", "Home", "End", "PageUp", "PageDown", "Insert", "Delete", a letter, a digit.
void PressNamedKey(vcl::TComponent& component, const std::string& key);

// The loaded module's procedure by its name, its exception shown as a handler's is;
// "Prozedur "<name>" nicht gefunden" without such an export.
void CallProcedure(const std::string& name);
// The command written to the component's Order property inside a handler's frame.
void WriteOrder(vcl::TComponent& component, const std::string& command);

// The control's window as a PNG file; a component without a window raises
// "Komponente "<name>" ist kein Steuerelement".
void CaptureControl(vcl::TComponent& component, const std::string& file);

// Through the module services SetCharField and GetCharField, as a module sees them.
void SetVariableText(const std::string& name, const std::string& text);
std::string VariableText(const std::string& name);
// The property by its 4GL name (German or English, "_" paths), as text.
std::string PropertyText(vcl::TComponent& component, const std::string& property);

// A grid's titles and shown rows, cells joined by "|"; "Komponente "<PATH>" ist kein Gitter".
std::vector<std::string> GridRows(vcl::TComponent& component);
// A click on a shown button of a navigator by its name ("nbNext"); "Komponente "<PATH>" ist
// kein Navigator", "Schalter "<name>" von "<PATH>" ist nicht sichtbar".
void ClickNavigatorButton(vcl::TComponent& component, const std::string& button);
// A click (or double click) on a grid's cell by its column and row numbers.
void ClickGridCell(vcl::TComponent& component, const std::string& col, const std::string& row, bool twice);

// A person's choice of a list's line by its number (0: the first), of a notebook's page or
// a combo box's line; Toggle: a Ctrl+click on a multi-selection list's line; DoubleClick: a
// double click on a list's line.
enum class LineChoice { Select, Toggle, DoubleClick };
void ChooseListLine(vcl::TComponent& component, const std::string& line, LineChoice choice);
// A drag with the mouse from a list's line onto another list's line (the same list too); a
// target line beyond the last is the place below it.
void DragListLine(vcl::TComponent& source, const std::string& sourceLine, vcl::TComponent& target,
                  const std::string& targetLine);

// A right click on a shown control and the choice of its popup menu's entry by caption
// (without "&", any case): "Komponente "<PATH>" hat kein Kontextmenü", "Kontextmenü von
// "<PATH>" hat keinen Eintrag "<entry>"", "... ist gesperrt" for a disabled entry.
void ChoosePopupEntry(vcl::TComponent& component, const std::string& entry);

// The field names, then each row: values joined by "|" (dates "dd.mm.yyyy", numbers with a
// decimal comma, truth values "Wahr"/"Falsch", empty for blank fields).
std::vector<std::string> TableRows(const std::string& database, const std::string& table);

}  // namespace kv
