// TKVGUI: the host GUI component over an HLLAPI session (Hllapi.h). A read-only memo that
// shows the host screen's text; while connected it follows every host screen with a GUI
// panel on a panel form (KVGUIBuild.cpp): the form its model definitions choose, or the
// owner form built automatically. Keys, function-key buttons, menu items and clicks on that
// form go back to the host as HLLAPI Send Key (KVGUIKeys.cpp). TKVHostGui is the 3270
// component; no 3270 emulator exists here, so it refuses to connect.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "host/gui/GUIPalettes.h"
#include "host/gui/LookupBtn.h"
#include "host/hllapi/Hllapi.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/InputHook.h"
#include "vcl/StdCtrls.h"

namespace kv {

// Connect registers for host updates; each one is queued by PostNotification and turned into a
// BuildPanel by NotificationTick on the message loop. All host traffic goes through one private
// call block, so calls must not overlap. As a LookupTarget it also receives chosen values through
// SetInputTextXY.
class TKVGUI : public vcl::TMemo, public LookupTarget {
public:
  KV_CLASS(TKVGUI)
  explicit TKVGUI(vcl::TComponent* owner);
  ~TKVGUI() override;

  // The kind is fixed by the constructor of the concrete class and has no setter.
  enum class TerminalKind { k5250, k3270 };
  TerminalKind Kind() const { return m_kind; }

  // Session (HLLAPI binding and host session).
  bool Connected() const { return m_connected; }
  // Acts only on a change of state and does nothing while the form is loading. A refused connect
  // does not throw, so callers must look at Connected afterwards.
  virtual void SetConnected(bool v);
  std::string Session() const { return m_session; }
  // Only stores the name; an existing connection is not moved. Set it while disconnected, because
  // Disconnect forms its stop calls from the current value.
  void SetSession(const std::string& v) { m_session = v; }
  bool HideSession() const { return m_hideSession; }
  void SetHideSession(bool v);
  // A command property: writing runs the command, reading gives an empty string.
  std::string Order() const { return {}; }
  void SetOrder(const std::string& v);
  // Asks the host, stores the position, column and row, and returns the column. CursorX and
  // CursorY each make this round trip anew, so a caller needing both can call CursorX and CursorY
  // or read once here.
  int ReadCursor();
  int CursorX();
  void SetCursorX(int v);
  int CursorY();
  void SetCursorY(int v);
  // Reading them asks the host: the published getters.
  int CursorXValue() const { return const_cast<TKVGUI*>(this)->CursorX(); }
  // The property getters are const, but reading the cursor changes the call block and the stored
  // position, hence the cast. The component must therefore not be a truly const object.
  int CursorYValue() const { return const_cast<TKVGUI*>(this)->CursorY(); }
  std::string InputText() const { return m_inputText; }
  // Typing is a side effect of the assignment: setting the same text twice sends it twice.
  void SetInputText(const std::string& v);
  std::string InputTextXY() const { return {}; }
  void SetInputTextXY(const std::string& v) override;
  bool KeysAfterEscape() const override { return false; }

  // Reading the screen.
  std::string ModelName() const { return m_modelName; }
  void SetModelName(const std::string& v);
  int ScanX() const { return m_scanX; }
  // The scan values are stored unchecked. TextPart decides at reading time whether they name a
  // place on the screen.
  void SetScanX(int v) { m_scanX = v; }
  int ScanY() const { return m_scanY; }
  void SetScanY(int v) { m_scanY = v; }
  int ScanLen() const { return m_scanLen; }
  void SetScanLen(int v) { m_scanLen = v; }
  std::string ScanParams() const { return {}; }
  // Sets column, row and length from one string, in that order.
  void SetScanParams(const std::string& v);
  // Cuts from the image stored by the component and makes no host call, so it shows the state of
  // the last stored screen.
  std::string TextPart() const;
  void SetTextPart(const std::string&);
  std::string SessionMessage();
  std::string SessionMessageValue() const { return const_cast<TKVGUI*>(this)->SessionMessage(); }
  // A value set here lasts only until the message is next read, which replaces it with row 24 of
  // the memo.
  void SetSessionMessage(const std::string& v) { m_sessionMessage = v; }
  int RowCount() const { return m_rowCount; }
  void SetRowCount(int v) { m_rowCount = v; }
  int ScreenWidth() const { return m_screenWidth; }
  // The width is the factor in every conversion between row, column and position, so it must match
  // the host's rows: row 2 starts at position 81 with 80 columns, at 133 with 132.
  void SetScreenWidth(int v) { m_screenWidth = v; }
  std::string PanelName() const;
  // Kept apart from what PanelName returns, which is the name of the current main panel, or empty
  // without one.
  void SetPanelName(const std::string& v) { m_panelNameValue = v; }

  // Building.
  int ModelX() const { return m_modelX; }
  void SetModelX(int v) { m_modelX = v; }
  int ModelY() const { return m_modelY; }
  void SetModelY(int v) { m_modelY = v; }
  std::string StatusLabelName() const { return m_statusLabelName; }
  void SetStatusLabelName(const std::string& v) { m_statusLabelName = v; }
  bool AutoBuild() const { return m_autoBuild; }
  void SetAutoBuild(bool v) { m_autoBuild = v; }
  bool Active() const { return m_active; }
  // Switching on while connected rebuilds the panel at once, even if it was already on. Switching
  // off only stores the flag.
  void SetActive(bool v);
  vcl::TStrings* ModelDefs() const { return m_modelDefs.get(); }
  // Copies the lines, so the caller keeps its own list. The list behind ModelDefs stays the same
  // object, and pointers to it remain valid. KeyCodes and Lookup work alike.
  void SetModelDefs(vcl::TStrings* v) { m_modelDefs->Assign(*v); }
  vcl::TStrings* KeyCodes() const { return m_keyCodes.get(); }
  void SetKeyCodes(vcl::TStrings* v) { m_keyCodes->Assign(*v); }
  vcl::TStrings* Lookup() const { return m_lookup.get(); }
  // Assigning replaces the whole list, including the header line put in by the constructor.
  void SetLookup(vcl::TStrings* v) { m_lookup->Assign(*v); }
  std::string DefaultModel() const { return m_defaultModel; }
  void SetDefaultModel(const std::string& v) { m_defaultModel = v; }
  vcl::TFont* EditFont() const { return m_editFont.get(); }
  // Copies the font's settings; the caller still owns the font passed in. The same holds for the
  // other font setters.
  void SetEditFont(vcl::TFont* v) { m_editFont->Assign(*v); }
  vcl::TFont* LabelFont() const { return m_labelFont.get(); }
  void SetLabelFont(vcl::TFont* v) { m_labelFont->Assign(*v); }
  vcl::TFont* MenueItemFont() const { return m_menuFont.get(); }
  void SetMenueItemFont(vcl::TFont* v) { m_menuFont->Assign(*v); }
  vcl::TFont* ColSepFont() const { return m_colSepFont.get(); }
  void SetColSepFont(vcl::TFont* v) { m_colSepFont->Assign(*v); }
  bool DoublePoints() const { return m_doublePoints; }
  void SetDoublePoints(bool v) { m_doublePoints = v; }
  vcl::TColor HighIntensityColor() const { return m_highIntensityColor; }
  void SetHighIntensityColor(vcl::TColor v) { m_highIntensityColor = v; }
  vcl::TColor WindowColor() const { return m_windowColor; }
  void SetWindowColor(vcl::TColor v) { m_windowColor = v; }
  int RowHeight() const { return m_rowHeight; }
  void SetRowHeight(int v) { m_rowHeight = v; }
  std::string WindowCaption() const { return m_windowCaption; }
  void SetWindowCaption(const std::string& v) { m_windowCaption = v; }
  std::string ButtonLines() const { return m_buttonLines; }
  void SetButtonLines(const std::string& v) { m_buttonLines = v; }
  std::string MenuLines() const { return m_menuLines; }
  void SetMenuLines(const std::string& v) { m_menuLines = v; }
  // The palettes have no setters: callers change the entries of the component's own objects and
  // must not delete them.
  TGUIColors* GUIInversColors() const { return m_guiInversColors.get(); }
  TGUIFonts* GUIInversFonts() const { return m_guiInversFonts.get(); }
  TGUIFonts* GUIFonts() const { return m_guiFonts.get(); }
  bool BtnOnPanel() const { return m_btnOnPanel; }
  void SetBtnOnPanel(bool v) { m_btnOnPanel = v; }
  vcl::TColor ColSepColor() const { return m_colSepColor; }
  void SetColSepColor(vcl::TColor v) { m_colSepColor = v; }
  bool EnterAtReturn() const { return m_enterAtReturn; }
  void SetEnterAtReturn(bool v) { m_enterAtReturn = v; }
  vcl::TColor UnderlineIntensive() const { return m_underlineIntensive; }
  void SetUnderlineIntensive(vcl::TColor v) { m_underlineIntensive = v; }
  bool ScanMenu() const { return m_scanMenu; }
  void SetScanMenu(bool v) { m_scanMenu = v; }
  std::string MenuImageName() const { return m_menuImageName; }
  void SetMenuImageName(const std::string& v) { m_menuImageName = v; }
  int Delay() const { return m_delay; }
  void SetDelay(int v) { m_delay = v; }
  int DelayESC() const { return m_delayEsc; }
  void SetDelayESC(int v) { m_delayEsc = v; }
  vcl::TColor PanelColor() const { return m_panelColor; }
  void SetPanelColor(vcl::TColor v) { m_panelColor = v; }
  bool ShowMenueItems() const { return m_showMenueItems; }
  void SetShowMenueItems(bool v) { m_showMenueItems = v; }
  std::string Caret() const { return m_caret; }
  void SetCaret(const std::string& v) { m_caret = v; }
  std::string MenuHint() const { return m_menuHint; }
  void SetMenuHint(const std::string& v) { m_menuHint = v; }
  bool ProtectAsField() const { return m_protectAsField; }
  void SetProtectAsField(bool v) { m_protectAsField = v; }
  bool DirectMode() const { return m_directMode; }
  void SetDirectMode(bool v) { m_directMode = v; }
  bool APIOnly() const { return m_apiOnly; }
  void SetAPIOnly(bool v) { m_apiOnly = v; }
  bool Ctl3DEver() const { return m_ctl3DEver; }
  void SetCtl3DEver(bool v) { m_ctl3DEver = v; }

  // Returned by reference so that a handler can be assigned to it directly.
  vcl::TNotifyEvent& OnChange() { return m_onChange; }
  vcl::TNotifyEvent& OnStartPage() { return m_onStartPage; }
  vcl::TNotifyEvent& OnEndPage() { return m_onEndPage; }

  // The refresh: with full it reads the host, without it works from the stored image.
  void BuildPanel(bool full);
  // Keys and clicks (KVGUIKeys.cpp).
  void AppMessage(vcl::HookMessage& message, bool& handled);
  void SendKeyCode(std::uint16_t key, vcl::TShiftState shift);
  void FormKeyPress(vcl::TObject* sender, char& key);
  void PFButtonClick(vcl::TObject* sender);
  void MenuItemClick(vcl::TObject* sender);
  // Send Key with the text (function 3).
  void SendKey(const std::string& keys);

  // What the build left.
  vcl::TCustomForm* PanelForm() const { return m_panelForm; }
  // Null while there is no main panel, and null again once that panel is freed, so check it before
  // each use.
  vcl::TWinControl* MainPanel() const { return m_mainPanel; }
  const std::string& StatusText() const { return m_statusText; }
  int CharWidth() const { return m_charWidth; }
  int TextHeight() const { return m_textHeight; }
  int CursorPosition() const { return m_cursorPos; }

  // Holds plain values and no pointers to controls, so entries can be copied or thrown away
  // without touching the panel.
  struct Field {
    int start = 0, length = 0;
    std::uint8_t attr = 0;
    bool display = false, protect = false, intensified = false;
    bool reverse = false, underline = false, colSep = false, protectedWithContent = false;
    int colour = 0;
  };
  // Refers to the live list. Copy what has to survive the next build, as refilling the list
  // invalidates references into it.
  const std::vector<Field>& Fields() const { return m_fields; }

protected:
  // Keeps the pointers below from dangling: each new member that points to a component it does not
  // own needs a line there as well.
  void Notification(vcl::TComponent* component, vcl::TOperation operation) override;
  // Protected so that a derived constructor can replace the 5250 default.
  TerminalKind m_kind = TerminalKind::k5250;

private:
  // One HLLAPI call with the component's call block; the return code.
  int Hllapi(int function, std::string& data, int length, int rcIn = 0);
  // For fixed texts without embedded NULs; the reply data is dropped and only the return code
  // comes back.
  int Hllapi(int function, const char* text);
  void Connect();
  void Disconnect();
  void StartSession(const std::string& profile);
  void StopSession();
  void ShowSessionWindow(bool show);
  char SessionLetter() const;
  void PostNotification();
  void NotificationTick();
  // Does not return: it throws the time-out error, and the start loops rely on that to end.
  void TimeOutStart();

  // Build steps (KVGUIBuild.cpp).
  bool ReadHost(bool full, bool& unchanged, std::string& plain, std::string& attrs);
  void ScanFields(const std::string& plain, const std::string& attrs);
  void ReadExtendedAttributes();
  void ChooseModel();
  vcl::TControl* MakeEdit(const std::string& name, const Field& f, bool changed);
  vcl::TControl* MakeLabel(const std::string& name, const Field& f, bool changed, int top, int left);
  void BuildButtons(const std::string& plain, bool changed);
  void ScanMenuLines(const std::string& plain, bool make);
  void FreeMenuItems();
  vcl::TWinControl* FindMainPanel() const;
  vcl::TComponent* FormComponent(const std::string& name) const;
  void HookForm(vcl::TCustomForm* form);
  void MeasureCell();
  void PlaceCursorMark(bool fieldHoldsCursor);
  void FieldToControls(std::size_t k, bool changed, bool unchanged, const std::string& attrImage);

  bool m_connected = false;
  std::string m_session;
  bool m_hideSession = false;
  std::string m_inputText;
  std::string m_modelName;
  int m_scanX = 0, m_scanY = 0, m_scanLen = 0;
  std::string m_sessionMessage;
  // The initial values must agree with the Default entries in StaticClass. A property equal to its
  // Default is left out of a saved form and comes back from here: a row height of 25 is not
  // written, so 25 must also be the start value.
  int m_rowCount = 24, m_screenWidth = 80;
  std::string m_panelNameValue;
  int m_modelX = 0, m_modelY = 0;
  std::string m_statusLabelName;
  bool m_autoBuild = true, m_active = true;
  // Owned here and created in the constructor; the raw pointers given out by the getters are valid
  // only as long as the component.
  std::unique_ptr<vcl::TStringList> m_modelDefs, m_keyCodes, m_lookup;
  std::string m_defaultModel;
  std::unique_ptr<vcl::TFont> m_editFont, m_labelFont, m_menuFont, m_colSepFont;
  bool m_doublePoints = false;
  vcl::TColor m_highIntensityColor = vcl::clRed, m_windowColor = vcl::clBtnFace;
  int m_rowHeight = 25;
  std::string m_windowCaption, m_buttonLines, m_menuLines = "5 6 7 8 9 10 11 12 13 14 15 16 17";
  std::unique_ptr<TGUIColors> m_guiInversColors;
  std::unique_ptr<TGUIFonts> m_guiInversFonts, m_guiFonts;
  bool m_btnOnPanel = false;
  vcl::TColor m_colSepColor = vcl::clYellow;
  bool m_enterAtReturn = true;
  vcl::TColor m_underlineIntensive = vcl::clWindow;
  bool m_scanMenu = true;
  std::string m_menuImageName;
  int m_delay = 0, m_delayEsc = 0;
  vcl::TColor m_panelColor = vcl::clBtnFace;
  bool m_showMenueItems = false;
  std::string m_caret = "|||", m_menuHint = "Auswahl:%";
  bool m_protectAsField = false, m_directMode = true, m_apiOnly = false, m_ctl3DEver = false;
  vcl::TNotifyEvent m_onChange, m_onStartPage, m_onEndPage;

  // Binding state and call block.
  hllapi::Client m_client;
  // The call block: inputs before a call, results after it. Every call overwrites all three.
  int m_function = 0, m_length = 0, m_rc = 0;
  // The hook found at connect time, put back by Disconnect; empty while not connected.
  vcl::TMessageHook m_savedHook;
  vcl::TTimer* m_notifyTimer = nullptr;  // the component's window: posted notifications
  // Host records not yet turned into a build. Connect and Disconnect set it to zero, and the timer
  // runs only while it is above zero.
  int m_pendingNotifications = 0;
  // The profile of the last WinHllapi start, needed again to stop that session. The Pcs way does
  // not set it.
  std::string m_profile;
  // As the last ReadCursor found them. Column and row count from 1, with position = (row - 1) *
  // width + column.
  int m_cursorPos = 0, m_cursorCol = 0, m_cursorRow = 0;

  // Build state.
  std::vector<Field> m_fields;
  // The image TextPart reads from, one character per screen position, with position p at index p -
  // 1.
  std::string m_storedAttrs;
  std::vector<int> m_layout, m_menuSignature;
  bool m_layoutKnown = false;  // no layout stored yet: the first read counts as changed
  // This and the following form and panel pointers are not owned; Notification clears them when
  // their component is removed.
  vcl::TCustomForm* m_panelForm = nullptr;
  vcl::TCustomForm* m_hookedForm = nullptr;
  vcl::TWinControl* m_mainPanel = nullptr;
  vcl::TWinControl* m_buttonPanel = nullptr;
  int m_charWidth = 8, m_textHeight = 16;
  // Borders counted from 1 and included: the start values cover the whole screen of 80 columns and
  // 24 rows.
  struct Rect {
    int left = 1, top = 1, right = 80, bottom = 24;
  } m_screenRect;
  int m_currentStart = 0, m_currentLength = 0;
  // Plain pointers as well: a component freed elsewhere is taken out by Notification, so the list
  // does not lead to a second delete.
  std::vector<vcl::TComponent*> m_temporary;
  bool m_typed = false, m_rebuild = false, m_delayPending = false, m_rightCtrl = false;
  std::string m_statusText;
  vcl::TWinControl* m_focusTarget = nullptr;
  bool m_building = false, m_oiaOnly = false;
  std::string m_attrImage;  // the attribute image of this build, legends and menu numbers blanked
};

// The 3270 component: the same, but no 3270 emulator exists on this system.
class TKVHostGui : public TKVGUI {
public:
  KV_CLASS(TKVHostGui)
  explicit TKVHostGui(vcl::TComponent* owner);
  // Throws on connecting except while a form is loading; disconnecting and loading go to the base
  // class.
  void SetConnected(bool v) override;
};

}  // namespace kv
