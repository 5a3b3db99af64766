// The Comp<Event> forwarders: each hands (form, sender, English event name) to EventHook.
#include "forms/DialogForm.h"

#include "core/PropertyBinding.h"
#include "core/SystemComponent.h"
#include "vcl/ExtCtrls.h"
#include "vcl/PropAccess.h"

namespace kv {

using namespace vcl;

namespace {

// Null comes back both for a sender that is no component and for a component without an owner;
// Forward passes that null on as the sender.
TComponent* OwnerOf(TObject* sender) {
  auto* component = dynamic_cast<TComponent*>(sender);
  return component ? component->Owner() : nullptr;
}

// Compares the class name itself, so a derived class with a name of its own does not count. Null
// gives false.
bool IsTableBrowser(TObject* sender) { return sender && sender->ClassName() == "TDBBrowser"; }

// A notebook publishes AllowChange and NewTab; other senders leave the answer alone.
void SetOrdIfPublished(TObject* sender, const char* name, std::int64_t value) {
  // The property is looked up before it is written, so SetOrdProp is not reached for a sender that
  // lacks it, nor for one that is no TPersistent.
  auto* persistent = dynamic_cast<TPersistent*>(sender);
  if (persistent && FindPropPath(*persistent, name)) SetOrdProp(*persistent, name, value);
}

// The System component of the run, from this form: key, mouse and drag state go there.
TKVSystem* SystemOf(TComponent* form) { return dynamic_cast<TKVSystem*>(LookUpComponent(form, "System")); }

// Writes all three flags on each call, so a key released since the last event is cleared as well
// as a pressed one set.
void StoreShift(TKVSystem& system, TShiftState shift) {
  system.SetShift(shift.Contains(ssShift));
  system.SetCtrl(shift.Contains(ssCtrl));
  system.SetAlt(shift.Contains(ssAlt));
}

// The plain position stays relative to the sender. The absolute one adds Left and Top of the
// sender and of each parent up to the outermost: x = 5 on a button at 10, in a panel at 20, on a
// form at 100 gives 135. A sender that is no TControl keeps x and y unchanged.
void StoreMouse(TKVSystem& system, TObject* sender, TShiftState shift, int x, int y) {
  system.SetMousePosition(x, y);
  int absX = x, absY = y;
  for (auto* control = dynamic_cast<TControl*>(sender); control; control = control->Parent()) {
    absX += control->Left();
    absY += control->Top();
  }
  system.SetMouseXAbs(absX);
  system.SetMouseYAbs(absY);
  StoreShift(system, shift);
}

// At most one flag is true afterwards. Mouse-up stores too, so a MouseUp handler finds the flag of
// the button just released set.
void StoreButton(TKVSystem& system, TMouseButton button) {
  system.SetMouseLeft(button == mbLeft);
  system.SetMouseRight(button == mbRight);
  system.SetMouseMiddle(button == mbMiddle);
}

}  // namespace

// Without a hook the event is dropped silently. What the hook throws passes through to the caller,
// which CompTimer counts on.
void TKVDialogForm::Forward(TObject* sender, const char* eventName) {
  if (EventHook) EventHook(*this, sender, eventName);
}

void TKVDialogForm::CompActivate(TObject* s) { Forward(s, "Activate"); }
void TKVDialogForm::CompTrigAvail(TObject* s) { Forward(s, "TrigAvail"); }
void TKVDialogForm::CompTrigModemStatus(TObject* s) { Forward(s, "TrigModemStatus"); }
void TKVDialogForm::CompTrigLineError(TObject* s) { Forward(s, "TrigLineError"); }
void TKVDialogForm::CompTrigOutBuffFree(TObject* s) { Forward(s, "TrigOutBuffFree"); }
void TKVDialogForm::CompTrigOutBuffUsed(TObject* s) { Forward(s, "TrigOutBuffUsed"); }
void TKVDialogForm::CompTrigData(TObject* s) { Forward(s, "TrigData"); }

void TKVDialogForm::CompClick(TObject* s) {
  if (IsDesigning()) return;
  // A click that came from the program still moves the focus, as a person's click would.
  if (auto* control = dynamic_cast<TWinControl*>(s); control && control != this && control->Showing() && control->CanFocus())
    control->SetFocus();
  // Comes after the focus step, so the Click handler already finds the control focused if it could
  // take the focus.
  Forward(s, "Click");
}

void TKVDialogForm::CompError(TObject* s) {
  if (IsDesigning()) return;
  Forward(s, "Error");
}

void TKVDialogForm::CompEnter(TObject* s) { Forward(s, "Enter"); }
void TKVDialogForm::CompExit(TObject* s) { Forward(s, "Exit"); }
void TKVDialogForm::CompChange(TObject* s) { Forward(s, "Change"); }
void TKVDialogForm::CompDropDown(TObject* s) { Forward(s, "DropDown"); }

void TKVDialogForm::CompPageChange(TObject* s, int newTab, bool& allowChange) {
  // Set to 1 before the handler runs, so a handler that leaves AllowChange alone permits the
  // change. The answer is read back after Forward; for a sender without the property allowChange
  // keeps the caller's value.
  SetOrdIfPublished(s, "AllowChange", 1);
  SetOrdIfPublished(s, "NewTab", newTab);
  Forward(s, "PageChange");
  auto* persistent = dynamic_cast<TPersistent*>(s);
  if (persistent && FindPropPath(*persistent, "AllowChange")) allowChange = GetOrdProp(*persistent, "AllowChange") != 0;
}

void TKVDialogForm::CompClose(TObject* s, TCloseAction&) { Forward(s, "Close"); }
void TKVDialogForm::CompCloseQuery(TObject* s, bool&) { Forward(s, "CloseQuery"); }
void TKVDialogForm::CompCreate(TObject* s) { Forward(s, "Create"); }
void TKVDialogForm::CompDblClick(TObject* s) { Forward(s, "DblClick"); }
void TKVDialogForm::CompDeactivate(TObject* s) { Forward(s, "Deactivate"); }
void TKVDialogForm::CompDestroy(TObject* s) { Forward(s, "Destroy"); }
// Source and position are not stored here; the name that CompDragOver put into the System
// component is what a handler can read.
void TKVDialogForm::CompDragDrop(TObject* s, TObject*, int, int) { Forward(s, "DragDrop"); }

// A handler that leaves DropAccept alone refuses the drop.
void TKVDialogForm::CompDragOver(TObject* s, TObject* source, int, int, vcl::TDragState, bool& accept) {
  // Looked up once and used on both sides of Forward. Without a System component the event still
  // goes out and accept keeps the caller's value.
  TKVSystem* system = SystemOf(this);
  if (system) {
    system->SetDropAccept(false);
    const auto* component = dynamic_cast<TComponent*>(source);
    // A source that is no component is stored as an empty name, so the name of an earlier drag
    // does not linger.
    system->SetDragSource(component ? component->Name() : std::string());
  }
  Forward(s, "DragOver");
  if (system) accept = system->DropAccept();
}
void TKVDialogForm::CompHide(TObject* s) { Forward(s, "Hide"); }
// The handler may change the key through System.Key; 0 swallows it.
void TKVDialogForm::CompKeyDown(TObject* s, std::uint16_t& key, TShiftState shift) {
  TKVSystem* system = SystemOf(this);
  if (system) {
    system->SetKey(key);
    // Key and shift state must be stored before Forward, since the handler reads them from the
    // System component and not from arguments.
    StoreShift(*system, shift);
  }
  Forward(s, "KeyDown");
  // Only the low 16 bits go back: 0x10041 would return as 0x41.
  if (system) key = static_cast<std::uint16_t>(system->Key() & 0xFFFF);
}

void TKVDialogForm::CompKeyPress(TObject* s, char& key) {
  TKVSystem* system = SystemOf(this);
  // The cast through unsigned char keeps characters above 127 positive where char is signed: byte
  // 0xE4 is stored as 228, not as -28. The way back keeps the low byte, so an unchanged key
  // returns as it came.
  if (system) system->SetKey(static_cast<unsigned char>(key));
  Forward(s, "KeyPress");
  if (system) key = static_cast<char>(system->Key() & 0xFF);
}
// Stores neither key nor shift state, and leaves the caller's key as it is.
void TKVDialogForm::CompKeyUp(TObject* s, std::uint16_t&, TShiftState) { Forward(s, "KeyUp"); }
void TKVDialogForm::CompMouseDown(TObject* s, TMouseButton button, TShiftState shift, int x, int y) {
  if (TKVSystem* system = SystemOf(this)) {
    StoreMouse(*system, s, shift, x, y);
    StoreButton(*system, button);
  }
  Forward(s, "MouseDown");
}

void TKVDialogForm::CompMouseMove(TObject* s, TShiftState shift, int x, int y) {
  // The button flags are not touched here, so during a move they still tell of the last press or
  // release.
  if (TKVSystem* system = SystemOf(this)) StoreMouse(*system, s, shift, x, y);
  Forward(s, "MouseMove");
}

void TKVDialogForm::CompMouseUp(TObject* s, TMouseButton button, TShiftState shift, int x, int y) {
  if (TKVSystem* system = SystemOf(this)) {
    StoreMouse(*system, s, shift, x, y);
    StoreButton(*system, button);
  }
  Forward(s, "MouseUp");
}
void TKVDialogForm::CompDraw(TObject* s) { Forward(s, "Draw"); }
void TKVDialogForm::CompResize(TObject* s) { Forward(s, "Resize"); }
void TKVDialogForm::CompMove(TObject* s) { Forward(s, "Move"); }
void TKVDialogForm::CompShow(TObject* s) { Forward(s, "Show"); }
void TKVDialogForm::CompJob(TObject* s) { Forward(s, "Job"); }
void TKVDialogForm::CompJobEnd(TObject* s) { Forward(s, "JobEnd"); }
void TKVDialogForm::CompJobAccept(TObject* s) { Forward(s, "JobAccept"); }
void TKVDialogForm::CompJobDenied(TObject* s) { Forward(s, "JobDenied"); }
void TKVDialogForm::CompAfterCancel(TObject* s) { Forward(s, "AfterCancel"); }
void TKVDialogForm::CompAfterClose(TObject* s) { Forward(s, "AfterClose"); }
void TKVDialogForm::CompAfterDelete(TObject* s) { Forward(s, "AfterDelete"); }
void TKVDialogForm::CompAfterEdit(TObject* s) { Forward(s, "AfterEdit"); }
void TKVDialogForm::CompAfterInsert(TObject* s) { Forward(s, "AfterInsert"); }
void TKVDialogForm::CompAfterOpen(TObject* s) { Forward(s, "AfterOpen"); }
void TKVDialogForm::CompAfterPost(TObject* s) { Forward(s, "AfterPost"); }
void TKVDialogForm::CompBeforeCancel(TObject* s) { Forward(s, "BeforeCancel"); }
void TKVDialogForm::CompBeforeClose(TObject* s) { Forward(s, "BeforeClose"); }
void TKVDialogForm::CompBeforeDelete(TObject* s) { Forward(s, "BeforeDelete"); }
void TKVDialogForm::CompBeforeEdit(TObject* s) { Forward(s, "BeforeEdit"); }
void TKVDialogForm::CompBeforeInsert(TObject* s) { Forward(s, "BeforeInsert"); }
void TKVDialogForm::CompBeforeOpen(TObject* s) { Forward(s, "BeforeOpen"); }
void TKVDialogForm::CompBeforePost(TObject* s) { Forward(s, "BeforePost"); }
void TKVDialogForm::CompPostRecord(TObject* s) { Forward(s, "PostRecord"); }

// The data set's owner (the data file) is what the module knows by name.
void TKVDialogForm::CompCalcFields(TObject* s) {
  // Dropped until Running is set, which InstallDispatchHooks does together with the hooks.
  if (Running) Forward(OwnerOf(s), "CalcFields");
}

void TKVDialogForm::CompNewRecord(TObject* s) { Forward(s, "NewRecord"); }

// A handler that outlasts the interval must not be entered again, and a handler that
// switches its own timer off finds it on again afterwards.
void TKVDialogForm::CompTimer(TObject* s) {
  // Leaves before the timer is touched, so it stays enabled and its later ticks get through once
  // the form runs.
  if (!Running) return;
  auto* timer = dynamic_cast<TTimer*>(s);
  // Off for the length of the handler: should the handler let messages be processed, no second
  // tick can enter it. A sender that is no TTimer is forwarded without this guard.
  if (timer) timer->SetEnabled(false);
  try {
    Forward(s, "Timer");
  } catch (...) {
    // The same restart on the failure path; without it one failing handler would stop the timer
    // for good. The exception then goes on to the caller.
    if (timer) timer->SetEnabled(true);
    throw;
  }
  if (timer) timer->SetEnabled(true);
}

// The caller's sender is ignored. The first component of the form whose class name is exactly
// TKVReport stands in as the sender; further reports are not told, and with no report nothing is
// forwarded.
void TKVDialogForm::CompRequestRecord(TObject*) {
  for (int i = 0; i < ComponentCount(); ++i) {
    if (Components(i)->ClassName() == "TKVReport") {
      Forward(Components(i), "RequestRecord");
      return;
    }
  }
}

// Reports the data set's owner as CompCalcFields does, but without waiting for Running.
void TKVDialogForm::CompCheckRecord(TObject* s) { Forward(OwnerOf(s), "CheckRecord"); }
void TKVDialogForm::CompRequest(TObject* s) { Forward(s, "Request"); }
void TKVDialogForm::CompChangeRecord(TObject* s) { Forward(s, "ChangeRecord"); }
void TKVDialogForm::CompStartPage(TObject* s) { Forward(s, "StartPage"); }
void TKVDialogForm::CompEndPage(TObject* s) { Forward(s, "EndPage"); }
void TKVDialogForm::CompAfterExport(TObject* s) { Forward(s, "AfterExport"); }
void TKVDialogForm::CompBeforeExport(TObject* s) { Forward(s, "BeforeExport"); }
void TKVDialogForm::CompAfterImport(TObject* s) { Forward(s, "AfterImport"); }
void TKVDialogForm::CompBeforeImport(TObject* s) { Forward(s, "BeforeImport"); }
void TKVDialogForm::CompBandPrint(TObject* s) { Forward(s, "BandPrint"); }
void TKVDialogForm::CompNextRecord(TObject* s) { Forward(s, "NextRecord"); }
void TKVDialogForm::CompCalcCellColors(TObject* s, TGridColumn* field, TGridDrawState, bool, TFont* font,
                                       TBrush* brush) {
  // For a table browser the cell's colour, font and name travel through its CellColor, CellFont
  // and CellName properties: filled in before the handler, colour and font read back after it.
  // Other senders get the bare event, and brush and font stay unchanged.
  auto* browser = IsTableBrowser(s) ? dynamic_cast<TPersistent*>(s) : nullptr;
  if (!browser) return Forward(s, "CalcCellColors");
  if (brush) SetOrdProp(*browser, "CellColor", brush->Color());
  if (font) {
    // Assign copies the font's settings into the browser's own font object, so a change by the
    // handler does not reach the grid's font until it is copied back below.
    if (auto* cellFont = dynamic_cast<TFont*>(GetObjectProp(*browser, "CellFont"))) cellFont->Assign(*font);
  }
  SetStrProp(*browser, "CellName", field ? field->FieldName() : std::string());
  Forward(s, "CalcCellColors");
  // CellColor was loaded with the brush's own colour, so a handler that does not set it leaves the
  // cell as it was.
  if (brush) brush->SetColor(static_cast<TColor>(GetOrdProp(*browser, "CellColor")));
  if (font) {
    if (auto* cellFont = dynamic_cast<TFont*>(GetObjectProp(*browser, "CellFont"))) font->Assign(*cellFont);
  }
}

void TKVDialogForm::CompTitleButtonClick(TObject* s, std::string fieldName) {
  auto* browser = IsTableBrowser(s) ? dynamic_cast<TPersistent*>(s) : nullptr;
  // Unlike CompCalcCellColors, nothing is forwarded for other senders, as the column can only be
  // told through the browser's CellName.
  if (!browser) return;
  SetStrProp(*browser, "CellName", fieldName);
  Forward(s, "TitleButtonClick");
}

}  // namespace kv
