// TCustomForm and the toolkit-free half of TApplication: closing, the modal loop, the
// main loop. Message waiting, posting and the error box are in qt/QtApplication.cpp.
#include "vcl/Forms.h"

#include <algorithm>

#include "vcl/Menus.h"
#include "vcl/Picture.h"
#include "vcl/Screen.h"

namespace vcl {

// The name tables pair each enumerator with the text used for it. The array length is fixed, so a
// new enumerator needs both a new entry and a larger size; a length greater than the list would
// leave blank entries at the end.
const EnumName kModalResultNames[9] = {{mrNone, "mrNone"},   {mrOk, "mrOk"},       {mrCancel, "mrCancel"},
                                       {mrAbort, "mrAbort"}, {mrRetry, "mrRetry"}, {mrIgnore, "mrIgnore"},
                                       {mrYes, "mrYes"},     {mrNo, "mrNo"},       {mrAll, "mrAll"}};
const EnumName kFormBorderStyleNames[6] = {{bsNone, "bsNone"},         {bsSingle, "bsSingle"},
                                           {bsSizeable, "bsSizeable"}, {bsDialog, "bsDialog"},
                                           {bsToolWindow, "bsToolWindow"}, {bsSizeToolWin, "bsSizeToolWin"}};
const EnumName kPositionNames[5] = {{poDesigned, "poDesigned"},
                                    {poDefault, "poDefault"},
                                    {poDefaultPosOnly, "poDefaultPosOnly"},
                                    {poDefaultSizeOnly, "poDefaultSizeOnly"},
                                    {poScreenCenter, "poScreenCenter"}};
const EnumName kBorderIconNames[4] = {
    {biSystemMenu, "biSystemMenu"}, {biMinimize, "biMinimize"}, {biMaximize, "biMaximize"}, {biHelp, "biHelp"}};
const EnumName kWindowStateNames[3] = {{wsNormal, "wsNormal"}, {wsMinimized, "wsMinimized"}, {wsMaximized, "wsMaximized"}};
const EnumName kFormStyleNames[4] = {
    {fsNormal, "fsNormal"}, {fsMDIChild, "fsMDIChild"}, {fsMDIForm, "fsMDIForm"}, {fsStayOnTop, "fsStayOnTop"}};

// ---- TCustomForm ----

const TMetaClass& TCustomForm::StaticClass() {
  // Built once, on the first call. Each Default must match what a newly constructed form holds,
  // because a writer leaves out values equal to their defaults: Visible and ParentFont are false
  // here just as the constructor sets them. ClientHeight and ClientWidth can be read but are
  // marked as not stored. Names under Skip are accepted in a stream and dropped with the given
  // reason instead of raising EReadError.
  static const TMetaClass meta = MetaClassOf<TCustomForm, TWinControl>("TCustomForm")
      .Props({
          Prop("ActiveControl", &TCustomForm::ActiveControl, &TCustomForm::SetActiveControl),
          Prop("AutoScroll", &TCustomForm::AutoScroll, &TCustomForm::SetAutoScroll, Default{true}),
          Prop("HorzScrollBar", &TCustomForm::HorzScrollBar, &TCustomForm::SetHorzScrollBar),
          Prop("VertScrollBar", &TCustomForm::VertScrollBar, &TCustomForm::SetVertScrollBar),
          Prop("Menu", &TCustomForm::Menu, &TCustomForm::SetMenu),
          Prop("BorderIcons", &TCustomForm::BorderIcons, &TCustomForm::SetBorderIcons,
               Default{TBorderIcons{biSystemMenu, biMinimize, biMaximize}}),
          Prop("BorderStyle", &TCustomForm::BorderStyle, &TCustomForm::SetBorderStyle, Default{bsSizeable}),
          Prop("Caption", &TCustomForm::Caption, &TCustomForm::SetCaption, TypeName{"TCaption"}),
          Prop("ClientHeight", &TCustomForm::ClientHeight, &TCustomForm::SetClientHeight, Stored<TCustomForm>{false}),
          Prop("ClientWidth", &TCustomForm::ClientWidth, &TCustomForm::SetClientWidth, Stored<TCustomForm>{false}),
          Prop("FormStyle", &TCustomForm::FormStyle, &TCustomForm::SetFormStyle, Default{fsNormal}),
          Prop("Icon", &TCustomForm::Icon, &TCustomForm::SetIcon),
          Prop("KeyPreview", &TCustomForm::KeyPreview, &TCustomForm::SetKeyPreview, Default{false}),
          Prop("ParentFont", &TCustomForm::ParentFont, &TCustomForm::SetParentFont, Default{false}),
          Prop("Position", &TCustomForm::Position, &TCustomForm::SetPosition, Default{poDesigned}),
          Prop("Visible", &TCustomForm::Visible, &TCustomForm::SetVisible, Default{false}),
          Prop("WindowState", &TCustomForm::WindowState, &TCustomForm::SetWindowState, Default{wsNormal}),
          Event("OnActivate", &TCustomForm::m_onActivate),
          Event("OnClose", &TCustomForm::m_onClose, "TCloseEvent"),
          Event("OnCloseQuery", &TCustomForm::m_onCloseQuery, "TCloseQueryEvent"),
          Event("OnCreate", &TCustomForm::m_onCreate),
          Event("OnDeactivate", &TCustomForm::m_onDeactivate),
          Event("OnDestroy", &TCustomForm::m_onDestroy),
          Event("OnHide", &TCustomForm::m_onHide),
          Event("OnPaint", &TCustomForm::m_onPaint),
          Event("OnResize", &TCustomForm::m_onResize),
          Event("OnShow", &TCustomForm::m_onShow),
      })
      .Skip({
          {"PixelsPerInch", "Formulare werden nicht nach der Bildschirmauflösung skaliert"},
          {"TextHeight", "Formulare werden nicht nach der Schrifthöhe skaliert"},
          {"Scaled", "Formulare werden nicht nach der Bildschirmauflösung skaliert"},
          {"OldCreateOrder", "OnCreate kommt hier immer nach dem Laden"},
      });
  return meta;
}

const TMetaClass& TForm::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TForm, TCustomForm>("TForm");
  return meta;
}

TCustomForm::TCustomForm(TComponent* owner)
    : TWinControl(owner),
      m_canvas(std::make_unique<TCanvas>()),
      m_icon(std::make_unique<TIcon>()),
      m_horz(std::make_unique<TControlScrollBar>(sbHorizontal, [this] { Sync(Aspect::Specific); })),
      m_vert(std::make_unique<TControlScrollBar>(sbVertical, [this] { Sync(Aspect::Specific); })) {
  // Has to precede SetBounds below, which reaches UpdateRanges and fits the bars.
  m_horz->m_autoRange = m_vert->m_autoRange = true;
  m_icon->OnChange() = TNotifyEvent([this](TObject*) { Sync(Aspect::Specific); });
  SetParentFont(false);  // a form has its own font, and streams always carry it
  // Goes straight to TControl, because the form's own SetVisible would also treat this as hiding
  // and raise OnHide.
  TControl::SetVisible(false);
  SetBounds(0, 0, 423, 282);
  Screen().AddForm(this);
}

TCustomForm::~TCustomForm() {
  // Marks the form first, so that bounds changes during teardown stop at the IsDestroying test in
  // UpdateRanges.
  Destroying();
  DestroyHandle();  // the window asks the form for its menu while it goes
  Screen().RemoveForm(this);
  // The application holds a plain pointer; left in place, Run would call a freed form.
  if (Application().MainForm() == this) Application().SetMainForm(nullptr);
}

// m_activeControl and m_menu are not owned. Both are cleared when their component goes, and only
// the menu needs a Sync because the window displays it.
void TCustomForm::Notification(TComponent* component, TOperation operation) {
  TWinControl::Notification(component, operation);
  if (operation == opRemove && component == m_activeControl) m_activeControl = nullptr;
  if (operation == opRemove && component == m_menu) {
    m_menu = nullptr;
    Sync(Aspect::Specific);
  }
}

void TCustomForm::SetMenu(TMainMenu* menu) {
  if (menu == m_menu) return;
  if (m_menu) m_menu->RemoveFreeNotification(this);
  m_menu = menu;
  if (menu) menu->FreeNotification(this);
  Sync(Aspect::Specific);
}

// Null empties the icon. The form keeps its own TIcon object either way, so the pointer passed in
// stays the caller's.
void TCustomForm::SetIcon(TIcon* v) {
  if (v) m_icon->Assign(*v);
  else m_icon->Clear();
}

void TCustomForm::SetBorderStyle(TFormBorderStyle v) {
  m_borderStyle = v;
  Sync(Aspect::Specific);
}

void TCustomForm::SetAutoScroll(bool v) {
  if (v == m_autoScroll) return;
  m_autoScroll = v;
  m_horz->m_autoRange = m_vert->m_autoRange = v;
  UpdateRanges();
}

// While loading, bounds change with every control read, so the work is put off until Loaded does
// it once for the complete form.
void TCustomForm::UpdateRanges() {
  if (!m_horz || IsLoading() || IsDestroying()) return;  // the first bounds come before the bars
  FitScrollBars(*this, *m_horz, *m_vert);
  Sync(Aspect::Specific);
}

void TCustomForm::ChildBoundsChanged() { UpdateRanges(); }

void TCustomForm::SetBounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
  TWinControl::SetBounds(left, top, width, height);
  UpdateRanges();
}

// Stores the position without a Sync, so a reported scroll is not sent back to the widget. With a
// range of 200, position 250 becomes 200. The inner max keeps the upper limit from falling below
// 0, which std::clamp does not allow.
void TCustomForm::Scrolled(TScrollBarKind kind, int position) {
  TControlScrollBar& bar = kind == sbHorizontal ? *m_horz : *m_vert;
  bar.m_position = std::clamp(position, 0, std::max(bar.m_range, 0));
}

void TCustomForm::SetBorderIcons(TBorderIcons v) {
  m_borderIcons = v;
  Sync(Aspect::Specific);
}

void TCustomForm::SetWindowState(TWindowState v) {
  m_windowState = v;
  Sync(Aspect::Specific);
}

void TCustomForm::SetFormStyle(TFormStyle v) {
  m_formStyle = v;
  Sync(Aspect::Specific);
}

// The control is remembered even when it can't take the focus yet; SetVisible focuses it when the
// form is shown. A previous control keeps its notification, which does no harm, since Notification
// compares against the current pointer.
void TCustomForm::SetActiveControl(TWinControl* control) {
  m_activeControl = control;
  if (!control) return;
  control->FreeNotification(this);
  if (Visible() && !IsLoading() && control->CanFocus()) control->SetFocus();
}

// Follows a focus change that has already happened, so it only records the control and never calls
// SetFocus. The form itself is not recorded as its own active control.
void TCustomForm::FocusEntered(TWinControl& control) {
  if (&control == this || &control == m_activeControl) return;
  m_activeControl = &control;
  control.FreeNotification(this);
}

// While loading only the flag changes; Loaded then creates the window and raises OnShow. Otherwise
// the handle exists before the base class makes the form visible, and the active control gets the
// focus before OnShow runs.
void TCustomForm::SetVisible(bool v) {
  if (v == Visible()) return;
  if (v && !IsLoading() && !IsDesigning()) HandleNeeded();
  TWinControl::SetVisible(v);
  if (IsLoading()) return;
  if (v) {
    if (m_activeControl && m_activeControl->CanFocus()) m_activeControl->SetFocus();
    m_onShow(this);
  } else {
    m_onHide(this);
  }
}

void TCustomForm::Show() {
  SetVisible(true);
  // Also runs for a form that is already visible, where SetVisible returns at once, so Show still
  // brings the stacking order up to date.
  if (HasHandle()) Sync(Aspect::ZOrder);
}

void TCustomForm::Loaded() {
  TWinControl::Loaded();
  UpdateRanges();
  // Runs after the ranges are fitted and before Visible is tested, so a handler that hides the
  // form prevents the showing below.
  m_onCreate(this);
  // A form streamed visible shows once it is read (not in the designer).
  if (Visible() && !IsDesigning()) {
    HandleNeeded();
    m_onShow(this);
  }
}

// Runs a nested message loop until m_modalResult is set and the form agrees to close. If mrOk is
// set but CloseQuery refuses, or OnClose changes the action to caNone, the result returns to
// mrNone and the loop continues. Once the application is terminated, the loop ends even after a
// refusal.
TModalResult TCustomForm::ShowModal() {
  if (Visible() || m_modal) throw EInvalidOperation("Ein sichtbares Fenster kann nicht modal gemacht werden");
  m_modal = true;
  m_modalResult = mrNone;
  // Undoes the modal state on every way out, including an exception from Show or a handler. The
  // return value is taken before this destructor hides the form, so an OnHide handler can't alter
  // it.
  struct Restore {
    TCustomForm& form;
    ~Restore() {
      form.m_modal = false;
      form.SetVisible(false);
    }
  } restore{*this};
  Show();
  for (;;) {
    Application().HandleMessage();
    if (Application().Terminated() && m_modalResult == mrNone) m_modalResult = mrCancel;
    if (m_modalResult == mrNone) continue;
    // The form may refuse to close; then the loop goes on.
    TCloseAction action = CloseQuery() ? caHide : caNone;
    if (action != caNone) m_onClose(this, action);
    // Only queues the deletion; FreeReleased waits while Modal is true, so the form outlives this
    // function.
    if (action == caFree) Release();
    if (action != caNone || Application().Terminated()) break;
    m_modalResult = mrNone;
  }
  return m_modalResult;
}

// The answer starts as true, so closing goes ahead unless the handler clears it.
bool TCustomForm::CloseQuery() {
  bool canClose = true;
  m_onCloseQuery(this, canClose);
  return canClose;
}

void TCustomForm::Close() {
  // A modal form only gets a result here. ShowModal then asks CloseQuery and raises OnClose, so
  // neither happens twice.
  if (m_modal) {
    m_modalResult = mrCancel;
    return;
  }
  if (!CloseQuery()) return;
  TCloseAction action = m_formStyle == fsMDIChild ? caMinimize : caHide;
  m_onClose(this, action);
  switch (action) {
    case caNone: return;
    case caMinimize: SetWindowState(wsMinimized); return;
    case caHide:
    case caFree:
      SetVisible(false);
      // Hiding the main form this way ends Run.
      if (Application().MainForm() == this) Application().Terminate();
      if (action == caFree) Release();
      return;
  }
}

// Deferred, so a form may release itself from one of its own event handlers.
void TCustomForm::Release() { Application().ReleaseLater(this); }

// Locks nest: two calls need two unlocks, and only the first lock and the last unlock reach the
// widget.
void TCustomForm::LockWindowUpdate() {
  if (m_updateLocks++ == 0 && HasHandle()) Mirror().SetUpdatesLocked(true);
}

void TCustomForm::UnlockWindowUpdate() {
  // A surplus unlock is ignored, which keeps the count from going negative.
  if (m_updateLocks == 0) return;
  if (--m_updateLocks == 0 && HasHandle()) Mirror().SetUpdatesLocked(false);
}

void TCustomForm::KeyDown(std::uint16_t& key, TShiftState shift) { TWinControl::KeyDown(key, shift); }
void TCustomForm::KeyPress(char& key) { TWinControl::KeyPress(key); }

// ---- TApplication ----

const TMetaClass& TApplication::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TApplication, TComponent>("TApplication");
  return meta;
}

TApplication& Application() {
  // Never deleted, so a form destroyed during process exit can still call Application().
  static TApplication* app = new TApplication(nullptr);  // lives until the process ends
  return *app;
}

void TApplication::SetMainForm(TCustomForm* form) { m_mainForm = form; }

void TApplication::Run() {
  // Allows another Run after an earlier one ended; a Terminate made before Run has no effect.
  m_terminated = false;
  if (m_mainForm && !m_mainForm->Visible()) m_mainForm->Show();
  while (!m_terminated) HandleMessage();
}

void TApplication::DeliverMessage(std::uint32_t message, std::intptr_t wParam, std::intptr_t lParam) {
  bool handled = false;
  CallHandler([&] {
    if (m_onMessage) m_onMessage(message, wParam, lParam, handled);
  });
}

// A form is queued once however often Release is called. The free notification takes it off the
// list if something else deletes it first.
void TApplication::ReleaseLater(TCustomForm* form) {
  if (std::find(m_released.begin(), m_released.end(), form) != m_released.end()) return;
  m_released.push_back(form);
  form->FreeNotification(this);
  PostRelease(form);
}

void TApplication::FreeReleased(TCustomForm* form) {
  // The pointer may be stale by now, so it is only compared with the list and not dereferenced
  // until found there.
  auto it = std::find(m_released.begin(), m_released.end(), form);
  if (it == m_released.end()) return;  // freed meanwhile
  // Released while its modal loop runs: freed after the loop has returned.
  if (form->Modal()) {
    PostRelease(form);
    return;
  }
  // Erased before the delete, since the Notification it could trigger would change m_released and
  // invalidate the iterator.
  m_released.erase(it);
  form->RemoveFreeNotification(this);
  delete form;
}

void TApplication::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation != opRemove) return;
  std::erase(m_released, component);
}

// Rethrows to recover the type; anything not derived from std::exception gets a general message.
void TApplication::HandleException(std::exception_ptr e) {
  try {
    std::rethrow_exception(e);
  } catch (const std::exception& ex) {
    ShowException(ex);
  } catch (...) {
    ShowException(std::runtime_error("Unbekannte Exception"));
  }
}

// Keeps exceptions from leaving fn: they go to the application's error display and the caller
// carries on.
void CallHandler(const std::function<void()>& fn) {
  try {
    fn();
  } catch (...) {
    Application().HandleException(std::current_exception());
  }
}

}  // namespace vcl
