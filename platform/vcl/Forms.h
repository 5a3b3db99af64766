// Forms and the application: TForm (border, position, key preview, modal result, Show,
// ShowModal in a nested message loop, Close with OnCloseQuery and OnClose), TApplication
// (title, main form, message loop, posted messages and their hook, the standard error
// box). Everything runs on the GUI thread; modal loops re-enter event handling.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "vcl/Canvas.h"
#include "vcl/Controls.h"
#include "vcl/ScrollBars.h"

namespace vcl {

class TMainMenu;

enum TModalResult : std::int32_t {
  mrNone = 0,
  mrOk = 1,
  mrCancel = 2,
  mrAbort = 3,
  mrRetry = 4,
  mrIgnore = 5,
  mrYes = 6,
  mrNo = 7,
  mrAll = 8,
};
extern const EnumName kModalResultNames[9];
KV_IDENT_TYPE(TModalResult, kModalResultNames);

enum TFormBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog, bsToolWindow, bsSizeToolWin };
extern const EnumName kFormBorderStyleNames[6];
KV_ENUM_TYPE(TFormBorderStyle, kFormBorderStyleNames);

enum TPosition { poDesigned, poDefault, poDefaultPosOnly, poDefaultSizeOnly, poScreenCenter };
extern const EnumName kPositionNames[5];
KV_ENUM_TYPE(TPosition, kPositionNames);

enum TWindowState { wsNormal, wsMinimized, wsMaximized };
extern const EnumName kWindowStateNames[3];
KV_ENUM_TYPE(TWindowState, kWindowStateNames);

enum TFormStyle { fsNormal, fsMDIChild, fsMDIForm, fsStayOnTop };
extern const EnumName kFormStyleNames[4];
KV_ENUM_TYPE(TFormStyle, kFormStyleNames);

enum TBorderIcon { biSystemMenu, biMinimize, biMaximize, biHelp };
using TBorderIcons = TSet<TBorderIcon>;
extern const EnumName kBorderIconNames[4];
KV_ENUM_TYPE(TBorderIcon, kBorderIconNames);

enum TCloseAction { caNone, caHide, caFree, caMinimize };

using TCloseEvent = TEvent<TObject*, TCloseAction&>;
using TCloseQueryEvent = TEvent<TObject*, bool&>;

class TIcon;

class TCustomForm : public TWinControl {
public:
  KV_CLASS(TCustomForm)
  explicit TCustomForm(TComponent* owner);
  ~TCustomForm() override;

  TFormBorderStyle BorderStyle() const { return m_borderStyle; }
  void SetBorderStyle(TFormBorderStyle v);
  // The window's icon; empty: the application's.
  TIcon* Icon() const { return m_icon.get(); }
  void SetIcon(TIcon* v);
  // The window's buttons; without biSystemMenu it has none, as on Windows.
  TBorderIcons BorderIcons() const { return m_borderIcons; }
  void SetBorderIcons(TBorderIcons v);
  // The client area scrolls when the controls reach beyond it (with AutoScroll the ranges
  // follow them); the window shows the bars then.
  bool AutoScroll() const { return m_autoScroll; }
  void SetAutoScroll(bool v);
  TControlScrollBar* HorzScrollBar() const { return m_horz.get(); }
  void SetHorzScrollBar(TControlScrollBar* v) { m_horz->Assign(*v); }
  TControlScrollBar* VertScrollBar() const { return m_vert.get(); }
  void SetVertScrollBar(TControlScrollBar* v) { m_vert->Assign(*v); }
  // The window reports the user's scrolling.
  void Scrolled(TScrollBarKind kind, int position);
  TPosition Position() const { return m_position; }
  void SetPosition(TPosition v) { m_position = v; }
  TWindowState WindowState() const { return m_windowState; }
  void SetWindowState(TWindowState v);
  TFormStyle FormStyle() const { return m_formStyle; }
  void SetFormStyle(TFormStyle v);
  bool KeyPreview() const { return m_keyPreview; }
  void SetKeyPreview(bool v) { m_keyPreview = v; }
  TModalResult ModalResult() const { return m_modalResult; }
  void SetModalResult(TModalResult v) { m_modalResult = v; }
  TWinControl* ActiveControl() const { return m_activeControl; }
  void SetActiveControl(TWinControl* control);
  // The window reports the control that took the focus from the user (a click, a key, the
  // tab order): it becomes the active control, as the class library's forms keep it.
  void FocusEntered(TWinControl& control);
  // The window shows the menu's bar above the client area; Height stays the client's.
  TMainMenu* Menu() const { return m_menu; }
  void SetMenu(TMainMenu* menu);

  void SetVisible(bool v) override;
  void Show();
  // Shows the form and runs a nested message loop until ModalResult is set (a button
  // with a modal result, Close, or a handler); then hides it and returns the result.
  TModalResult ShowModal();
  bool Modal() const { return m_modal; }
  // Asks OnCloseQuery, then OnClose decides: hide (the default), free later, minimise or
  // nothing. A modal form ends its loop with mrCancel.
  void Close();
  bool CloseQuery();
  // Frees the form once the handler that asks for it has returned (a posted free), so that
  // a handler may release its own form; OnClose with caFree does the same.
  void Release();
  // The window and every control on it stop repainting until the matching unlock (the
  // locks count); then the window paints once, as it stands.
  void LockWindowUpdate();
  void UnlockWindowUpdate();
  bool WindowUpdateLocked() const { return m_updateLocks > 0; }

  // Keys reach the form first while KeyPreview is set.
  void KeyDown(std::uint16_t& key, TShiftState shift) override;
  void KeyPress(char& key) override;

  TNotifyEvent& OnShow() { return m_onShow; }
  TNotifyEvent& OnHide() { return m_onHide; }
  TCloseEvent& OnClose() { return m_onClose; }
  TCloseQueryEvent& OnCloseQuery() { return m_onCloseQuery; }
  TNotifyEvent& OnCreate() { return m_onCreate; }
  TNotifyEvent& OnResize() { return m_onResize; }
  TNotifyEvent& OnActivate() { return m_onActivate; }
  TNotifyEvent& OnDeactivate() { return m_onDeactivate; }
  TNotifyEvent& OnPaint() { return m_onPaint; }

  // The client area's canvas: drawing works while the form paints (in OnPaint); its brush
  // and font are the form's colour and font then.
  TCanvas* Canvas() const { return m_canvas.get(); }
  // Called when the client area paints, after its background; raises OnPaint.
  virtual void Paint() { m_onPaint(this); }

  // The window's close box: a form class may refuse it (a running dialog form only raises
  // its Close event). The default closes the form.
  virtual void CloseBoxPressed() { Close(); }
  void Loaded() override;
  void ChildBoundsChanged() override;
  void SetBounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) override;

protected:
  std::unique_ptr<WidgetMirror> CreateMirror() override;
  TNotifyEvent m_onShow, m_onHide, m_onCreate, m_onDestroy, m_onResize, m_onActivate, m_onDeactivate, m_onPaint;
  TCloseEvent m_onClose;
  TCloseQueryEvent m_onCloseQuery;
  TKeyEvent m_formKeyDown;
  void Notification(TComponent* component, TOperation operation) override;

private:
  TFormBorderStyle m_borderStyle = bsSizeable;
  TBorderIcons m_borderIcons{biSystemMenu, biMinimize, biMaximize};
  TPosition m_position = poDesigned;
  TWindowState m_windowState = wsNormal;
  TFormStyle m_formStyle = fsNormal;
  bool m_keyPreview = false;
  TModalResult m_modalResult = mrNone;
  TWinControl* m_activeControl = nullptr;
  TMainMenu* m_menu = nullptr;
  bool m_modal = false;
  int m_updateLocks = 0;
  std::unique_ptr<TCanvas> m_canvas;
  std::unique_ptr<TIcon> m_icon;
  bool m_autoScroll = true;
  std::unique_ptr<TControlScrollBar> m_horz;
  std::unique_ptr<TControlScrollBar> m_vert;
  void UpdateRanges();
};

class TForm : public TCustomForm {
public:
  KV_CLASS(TForm)
  explicit TForm(TComponent* owner) : TCustomForm(owner) {}
};

// The application object: one per process (Application()).
class TApplication : public TComponent {
public:
  KV_CLASS(TApplication)
  explicit TApplication(TComponent* owner);
  ~TApplication() override;

  // Starts the toolkit; every widget and message function calls it first.
  void Initialize();

  const std::string& Title() const { return m_title; }
  void SetTitle(const std::string& v) { m_title = v; }
  TCustomForm* MainForm() const { return m_mainForm; }
  void SetMainForm(TCustomForm* form);

  // Runs every pending message and returns when none is left (no waiting).
  void ProcessMessages();
  // ProcessMessages for a handler midway through its work: its paints wait for the next
  // message processing unless a frame's time (16 ms) has passed since the loop last woke or
  // painted. A quick handler is painted once, with all it changed; a long one still shows
  // its progress frame by frame.
  void ProcessMessagesMidway();
  // Waits for one message, then runs every pending one. With an idle hook: runs every
  // pending message, then the hook; waits only when the hook leaves done set.
  void HandleMessage();
  using IdleHook = std::function<void(bool& done)>;
  void SetOnIdle(IdleHook hook) { m_onIdle = std::move(hook); }
  bool HasOnIdle() const { return static_cast<bool>(m_onIdle); }
  // The main message loop: until Terminate or the main form closes.
  void Run();
  void Terminate() { m_terminated = true; }
  bool Terminated() const { return m_terminated; }

  // A message to the application window, delivered from the message loop to the OnMessage
  // hook ("handled" ends it); 3024 starts the run-time.
  void PostMessage(std::uint32_t message, std::intptr_t wParam, std::intptr_t lParam);
  using MessageHook = std::function<void(std::uint32_t message, std::intptr_t wParam, std::intptr_t lParam, bool& handled)>;
  void SetOnMessage(MessageHook hook) { m_onMessage = std::move(hook); }

  // The standard error box: the exception's text, the application's title as caption.
  void ShowException(const std::exception& e);
  // For exceptions that leave an event handler: shown, and the loop goes on.
  void HandleException(std::exception_ptr e);
  // Shown from the message loop, after what runs now (a paint) is over.
  void HandleExceptionLater(std::exception_ptr e);
  // While a control paints no box opens: the first error box waits until the outermost
  // paint ends and then comes from the message loop; later ones of that paint are dropped.
  void BeginPaint() { ++m_paintDepth; }
  void EndPaint();
  // Tests and the scripted test driver answer the error box themselves.
  using ExceptionBox = std::function<void(const std::string& title, const std::string& message)>;
  void SetExceptionBox(ExceptionBox box) { m_exceptionBox = std::move(box); }

  void DeliverMessage(std::uint32_t message, std::intptr_t wParam, std::intptr_t lParam);
  // Frees the form from the message loop; forgotten when it is freed before that.
  void ReleaseLater(TCustomForm* form);
  void FreeReleased(TCustomForm* form);

protected:
  void Notification(TComponent* component, TOperation operation) override;

private:
  void PostRelease(TCustomForm* form);  // under qt/
  std::vector<TCustomForm*> m_released;
  std::string m_title;
  TCustomForm* m_mainForm = nullptr;
  bool m_terminated = false;
  MessageHook m_onMessage;
  ExceptionBox m_exceptionBox;
  int m_paintDepth = 0;
  std::optional<std::string> m_deferredError;
  IdleHook m_onIdle;
};

TApplication& Application();

// Runs fn; an exception it raises goes to Application().HandleException. The widgets call
// every handler through this, so no exception crosses the toolkit.
void CallHandler(const std::function<void()>& fn);

}  // namespace vcl
