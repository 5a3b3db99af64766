// receivemodel: focus, clicks, double clicks, scrolls, keys and values.
#include "host/thinclient/ReceiveModel.h"

#include "data/controls/DialogFeld.h"
#include "host/gui/GUIEdit.h"
#include "vcl/Forms.h"
#include "vcl/InputMessages.h"
#include "vcl/PropAccess.h"
#include "vcl/StdCtrls.h"

namespace kv::thinclient {

namespace {

// A horizontal BOTTOM pages right until the end; a bar that stops moving ends it too.
constexpr int kMaxPagesToEnd = 10000;

// Looks at direct children only and compares names exactly, case included; the first match wins.
vcl::TControl* NamedChild(vcl::TWinControl& container, const std::string& name) {
  for (int i = 0; i < container.ControlCount(); ++i)
    if (container.Controls(i)->Name() == name) return container.Controls(i);
  return nullptr;
}

// A control that publishes no ReadOnly property counts as writable.
bool TakesInput(vcl::TControl& c) {
  if (!c.Visible() || !c.Enabled()) return false;
  return !(vcl::FindPropPath(c, "ReadOnly") && vcl::GetOrdProp(c, "ReadOnly") != 0);
}

// The named child that takes input; null for a line that drives nothing.
vcl::TControl* Target(vcl::TWinControl& container, const std::string& name) {
  vcl::TControl* c = NamedChild(container, name);
  return c != nullptr && TakesInput(*c) ? c : nullptr;
}

// SetFocus can raise on a window that cannot take the focus, so CanFocus is asked first. Controls
// without a window are passed over.
void Focus(vcl::TControl& c) {
  if (auto* win = dynamic_cast<vcl::TWinControl*>(&c); win != nullptr && win->CanFocus()) win->SetFocus();
}

void ScrollToEnd(vcl::TControl& c) {
  for (int i = 0; i < kMaxPagesToEnd; ++i) {
    const auto before = vcl::ScrollRangeOf(c, true);
    // The range is read anew on each turn because paging moves it. A proportional bar can come to
    // rest short of its maximum, so an unchanged position after a page also ends the loop.
    if (!before || before->position >= before->max) return;
    vcl::SendScroll(c, true, vcl::scPageDown);
    const auto after = vcl::ScrollRangeOf(c, true);
    if (!after || after->position == before->position) return;
  }
}

void Scroll(vcl::TControl& c, const EventLine& e) {
  for (vcl::TScrollCode code : e.scrolls) {
    // Only the horizontal bar is paged to its end; BOTTOM on the vertical bar is sent as a single
    // scroll code.
    if (code == vcl::scBottom && e.horizontal) {
      ScrollToEnd(c);
    } else {
      vcl::SendScroll(c, e.horizontal, code);
    }
  }
}

void SetValue(vcl::TControl& c, const std::string& value, const CharTables& tables) {
  // Tested by property before any class, so whatever publishes ItemIndex takes the value as an
  // index. Text that is not a number leaves the selection alone.
  if (vcl::FindPropPath(c, "ItemIndex")) {
    if (const auto index = ParseWireNumber(value)) vcl::SetOrdProp(c, "ItemIndex", *index);
    return;
  }
  // Only "true" in exactly this spelling ticks the box; any other value clears it.
  if (auto* box = dynamic_cast<vcl::TCheckBox*>(&c)) return box->SetChecked(value == "true");
  // For a button the value does not matter, the line itself is the click. Messages are processed
  // at once so that what the click posted is handled before the next event line.
  if (auto* button = dynamic_cast<vcl::TButton*>(&c)) {
    button->Click();
    return vcl::Application().ProcessMessages();
  }
  if (c.ClassName() == "TGUIBtn") {
    vcl::SendLeftButtonDown(c, 0, 0);
    vcl::SendLeftButtonUp(c, 0, 0);
    return vcl::Application().ProcessMessages();
  }
  if (auto* hostEdit = dynamic_cast<TGUIEdit*>(&c)) {
    // Typed for the host: marked modified, and a full field takes the focus as a typed one would.
    const std::string text = MapText(tables.incoming, value);
    hostEdit->SetText(text);
    hostEdit->SetModified(true);
    if (hostEdit->MaxLength() > 0 && static_cast<int>(text.size()) == hostEdit->MaxLength() && hostEdit->CanFocus())
      hostEdit->SetFocus();
    return;
  }
  auto* edit = dynamic_cast<TDialogFeld*>(&c);
  if (edit == nullptr) return;
  const std::string text = MapText(tables.incoming, value);
  // The shown text and the linked field are set separately; the field only when the link reports a
  // type.
  if (vcl::FindPropPath(c, "Text")) vcl::SetStrProp(c, "Text", text);
  if (edit->Link().FieldType()) edit->Link().SetFieldText(text);
}

}  // namespace

void ApplyEventLines(vcl::TWinControl& container, const vcl::TStrings& lines, const CharTables& tables) {
  // The control last reached by a SETFOCUS or SCROLL line, to which key lines are sent. A line
  // that finds no target leaves it unchanged; a CARET line clears it.
  vcl::TControl* focus = nullptr;
  for (int i = 1; i < lines.Count(); ++i) {
    const EventLine e = ParseEventLine(lines.Get(i));
    switch (e.kind) {
      case EventKind::Skip:
      case EventKind::Ignored: break;
      case EventKind::SetFocus:
        if (vcl::TControl* c = Target(container, e.name)) {
          focus = c;
          Focus(*c);
          if (auto* edit = dynamic_cast<vcl::TEdit*>(c); edit != nullptr && e.caret) {
            edit->SetSelStart(*e.caret);
            edit->SetSelLength(0);
          }
        }
        break;
      case EventKind::Caret:
        // The click is posted, so the messages must be processed before the focus is dropped and
        // the next line is applied.
        vcl::PostLeftButtonDown(container, e.x, e.y);
        vcl::Application().ProcessMessages();
        focus = nullptr;
        vcl::ClearInputFocus();
        break;
      case EventKind::DoubleClick:
        if (vcl::TControl* c = Target(container, e.name)) {
          vcl::SendLeftButtonDown(*c, e.x, e.y);
          vcl::SendLeftButtonDoubleClick(*c, 0, 0);
        }
        break;
      case EventKind::Scroll:
        if (vcl::TControl* c = Target(container, e.name)) {
          // Scrolling also moves the focus, even when the line held no known scroll word.
          Scroll(*c, e);
          focus = c;
          Focus(*c);
        }
        break;
      case EventKind::Key: {
        // The container takes the focus first, but the key is posted to the remembered control.
        // Without one, or if it has no window, the container gets the key. Shift is passed on as 2
        // instead of 1.
        Focus(container);
        auto* target = dynamic_cast<vcl::TWinControl*>(focus);
        vcl::PostKeyDown(target != nullptr ? *target : container, e.key, e.shifted ? 2 : 1);
        vcl::Application().ProcessMessages();
        break;
      }
      case EventKind::Value:
        if (vcl::TControl* c = Target(container, e.name)) SetValue(*c, e.value, tables);
        break;
    }
  }
}

}  // namespace kv::thinclient
