// TTnGUI: the GUI component over a telnet 5250 session. Connected opens the terminal window
// "Telnet/400" (hidden unless ShowSession) and, after every screen the host sends, builds on
// its owner form a panel of edits for the input fields and labels for the screen texts
// (TnGUIBuild.cpp). Keys and clicks on that panel reach the host through the application's
// message hook (TnGUIKeys.cpp). Module code types through InputBuffer, InputText and
// InputTextXY, reads TextPart and FieldInfo, waits while Busy and copies the input fields to
// and from a record with Order "readin"/"writefrom".
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "host/gui/GUIEdit.h"
#include "host/gui/GUILabel.h"
#include "host/gui/GUIPalettes.h"
#include "host/gui/GUIWin.h"
#include "host/gui/LookupBtn.h"
#include "host/tn5250/TN400Form.h"
#include "vcl/Classes.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/InputHook.h"
#include "vcl/Strings.h"

namespace kv {

class TGUIBtn;

// A host text for the PC: each byte through the host table, empty cells as blanks.
std::string HostTextToPc(std::string_view text);

// The class map of the attribute bytes onto the sixteen host colours; -1 for none.
int ClassIndex(std::uint8_t attribute);

class TTnGUI : public vcl::TComponent, public TnGuiOwner, public LookupTarget {
public:
  KV_CLASS(TTnGUI)
  explicit TTnGUI(vcl::TComponent* owner);
  ~TTnGUI() override;

  // Session.
  bool Connected() const { return m_connected; }
  void SetConnected(bool v) override;
  std::string Host() const override { return m_host; }
  void SetHost(const std::string& v) { m_host = v; }
  std::uint16_t Port() const override { return static_cast<std::uint16_t>(m_port); }
  int PortValue() const { return m_port; }
  void SetPort(int v) { m_port = v; }
  std::string DevName() const override { return m_devName; }
  void SetDevName(const std::string& v) { m_devName = v; }
  std::string LangTbl() const { return m_langTbl; }
  void SetLangTbl(const std::string& v) { m_langTbl = v; }
  bool ShowSession() const { return m_showSession; }
  void SetShowSession(bool v);
  bool AdvancedGUI() const { return m_advancedGUI; }
  void SetAdvancedGUI(bool v) { m_advancedGUI = v; }
  bool RTL() const { return m_rtl; }
  void SetRTL(bool v) { m_rtl = v; }
  bool Busy() const;
  bool Msg() const;
  void SetReadOnlyFlag(bool);
  std::string ExceptionMessage() const;
  void SetExceptionMessage(const std::string& v);

  // Input.
  std::string InputBuffer() const { return {}; }
  void SetInputBuffer(const std::string& v);
  std::string InputText() const { return m_inputText; }
  void SetInputText(const std::string& v);
  std::string InputTextXY() const { return m_inputText; }
  void SetInputTextXY(const std::string& v) override;
  bool KeysAfterEscape() const override { return true; }
  bool Shift() const { return m_shift; }
  void SetShift(bool v) { m_shift = v; }
  bool Alt() const { return m_alt; }
  void SetAlt(bool v) { m_alt = v; }
  int CursorX() const;
  void SetCursorX(int v);
  int CursorY() const;
  void SetCursorY(int v);
  bool InsertMode() const { return m_insertMode; }
  void SetInsertMode(bool v) { m_insertMode = v; }
  bool EnterAtReturn() const { return m_enterAtReturn; }
  void SetEnterAtReturn(bool v) { m_enterAtReturn = v; }

  // Reading the screen.
  int ScanX() const { return m_scanX; }
  void SetScanX(int v) { m_scanX = v; }
  int ScanY() const { return m_scanY; }
  void SetScanY(int v) { m_scanY = v; }
  int ScanLen() const { return m_scanLen; }
  void SetScanLen(int v) { m_scanLen = v; }
  std::string ScanParams() const { return {}; }
  void SetScanParams(const std::string& v);
  std::string TextPart() const;
  void SetTextPart(const std::string&);
  bool Attribute() const { return m_attribute; }
  void SetAttribute(bool v) { m_attribute = v; }
  int FieldCount() const;
  void SetFieldCount(int);
  int FieldID() const { return m_fieldID; }
  void SetFieldID(int v) { m_fieldID = v; }
  std::string FieldText() const;
  void SetFieldText(const std::string& v);
  vcl::TStrings* FieldInfo() const;
  vcl::TStrings* FieldInfoLines() const { return m_fieldInfo.get(); }
  void SetFieldInfo(vcl::TStrings* v) { m_fieldInfo->Assign(*v); }
  vcl::TStrings* FBtnInfo() const { return m_btnInfo.get(); }
  void SetFBtnInfo(vcl::TStrings* v) { m_btnInfo->Assign(*v); }
  int ScreenWidth() const { return m_screenWidth; }
  void SetScreenWidth(int v) { m_screenWidth = v; }
  std::string PanelName() const;
  void SetPanelName(const std::string&) {}

  // Building the panel.
  int RowHeight() const { return m_rowHeight; }
  void SetRowHeight(int v) { m_rowHeight = v; }
  int CharWidth() const { return m_charWidth; }
  void SetCharWidth(int v) { m_charWidth = v; }
  int CharHeight() const { return m_charHeight; }
  void SetCharHeight(int v) { m_charHeight = v; }
  vcl::TFont* BaseFont() const { return m_baseFont.get(); }
  void SetBaseFont(vcl::TFont* v) { m_baseFont->Assign(*v); }
  vcl::TFont* BtnFont() const { return m_btnFont.get(); }
  void SetBtnFont(vcl::TFont* v) { m_btnFont->Assign(*v); }
  vcl::TColor PanelColor() const { return m_panelColor; }
  void SetPanelColor(vcl::TColor v) { m_panelColor = v; }
  bool UseGUIColors() const { return m_useGUIColors; }
  void SetUseGUIColors(bool v) { m_useGUIColors = v; }
  bool EditCtl3D() const { return m_editCtl3D; }
  void SetEditCtl3D(bool v) { m_editCtl3D = v; }
  std::string ButtonLines() const { return m_buttonLines; }
  void SetButtonLines(const std::string& v) { m_buttonLines = v; }
  bool BtnOnPanel() const { return m_btnOnPanel; }
  void SetBtnOnPanel(bool v) { m_btnOnPanel = v; }
  bool BtnUseGUIFont() const { return m_btnUseGUIFont; }
  void SetBtnUseGUIFont(bool v) { m_btnUseGUIFont = v; }
  vcl::TFont* MenueItemFont() const { return m_menuFont.get(); }
  void SetMenueItemFont(vcl::TFont* v) { m_menuFont->Assign(*v); }
  std::string MenuImageName() const { return m_menuImageName; }
  void SetMenuImageName(const std::string& v) { m_menuImageName = v; }
  bool ShowMenueItems() const { return m_showMenueItems; }
  void SetShowMenueItems(bool v) { m_showMenueItems = v; }
  std::string MenuLines() const { return m_menuLines; }
  void SetMenuLines(const std::string& v) { m_menuLines = v; }
  bool ScanMenu() const { return m_scanMenu; }
  void SetScanMenu(bool v) { m_scanMenu = v; }
  std::string MenuHint() const { return m_menuHint; }
  void SetMenuHint(const std::string& v) { m_menuHint = v; }
  std::string NoGUILines() const { return m_noGUILines; }
  void SetNoGUILines(const std::string& v);
  vcl::TStrings* Lookup() const { return m_lookup.get(); }
  void SetLookup(vcl::TStrings* v) { m_lookup->Assign(*v); }
  vcl::TStrings* SubFiles() const { return m_subFiles.get(); }
  void SetSubFiles(vcl::TStrings* v);
  vcl::TStrings* Windows() const { return m_windows.get(); }
  void SetWindows(vcl::TStrings* v);
  bool Win95() const { return m_win95; }
  void SetWin95(bool v) { m_win95 = v; }
  bool Win95In3D() const { return m_win95In3D; }
  void SetWin95In3D(bool v) { m_win95In3D = v; }
  bool APIOnly() const { return m_apiOnly; }
  void SetAPIOnly(bool v) { m_apiOnly = v; }
  bool VisibleAtAPIOnly() const { return m_visibleAtAPIOnly; }
  void SetVisibleAtAPIOnly(bool v) { m_visibleAtAPIOnly = v; }
  // Kept without effect here.
  vcl::TStrings* ModelDefs() const { return m_modelDefs.get(); }
  void SetModelDefs(vcl::TStrings* v) { m_modelDefs->Assign(*v); }
  vcl::TStrings* KeyCodes() const { return m_keyCodes.get(); }
  void SetKeyCodes(vcl::TStrings* v) { m_keyCodes->Assign(*v); }
  bool DoublePoints() const { return m_doublePoints; }
  void SetDoublePoints(bool v) { m_doublePoints = v; }
  std::string WindowCaption() const { return m_windowCaption; }
  void SetWindowCaption(const std::string& v) { m_windowCaption = v; }
  vcl::TColor WindowColor() const { return m_windowColor; }
  void SetWindowColor(vcl::TColor v) { m_windowColor = v; }
  std::string Caret() const { return m_caret; }
  void SetCaret(const std::string& v) { m_caret = v; }
  bool Ctl3DEver() const { return m_ctl3DEver; }
  void SetCtl3DEver(bool v) { m_ctl3DEver = v; }

  // The palettes; writing one copies its entries.
  void SetGUIColors(TGUIColors* v) { CopyColours(*m_guiColors, v); }
  void SetGUIInversColors(TGUIColors* v) { CopyColours(*m_guiInversColors, v); }
  void SetEditColors(TGUIColors* v) { CopyColours(*m_editColors, v); }
  void SetEditInversColors(TGUIColors* v) { CopyColours(*m_editInversColors, v); }
  void SetGUIFonts(TGUIFonts* v) { CopyFonts(*m_guiFonts, v); }
  void SetGUIInversFonts(TGUIFonts* v) { CopyFonts(*m_guiInversFonts, v); }
  void SetEditFonts(TGUIFonts* v) { CopyFonts(*m_editFonts, v); }
  void SetEditInversFonts(TGUIFonts* v) { CopyFonts(*m_editInversFonts, v); }
  void SetGUIShadows(TGUIShadows* v) { CopyShadows(*m_guiShadows, v); }
  void SetGUIInversShadows(TGUIShadows* v) { CopyShadows(*m_guiInversShadows, v); }
  TGUIColors* GUIColors() const { return m_guiColors.get(); }
  TGUIColors* GUIInversColors() const { return m_guiInversColors.get(); }
  TGUIFonts* GUIFonts() const { return m_guiFonts.get(); }
  TGUIFonts* GUIInversFonts() const { return m_guiInversFonts.get(); }
  TGUIShadows* GUIShadows() const { return m_guiShadows.get(); }
  TGUIShadows* GUIInversShadows() const { return m_guiInversShadows.get(); }
  TGUIColors* EditColors() const { return m_editColors.get(); }
  TGUIColors* EditInversColors() const { return m_editInversColors.get(); }
  TGUIFonts* EditFonts() const { return m_editFonts.get(); }
  TGUIFonts* EditInversFonts() const { return m_editInversFonts.get(); }

  std::string Order() const { return {}; }
  void SetOrder(const std::string& v);

  vcl::TNotifyEvent& OnStartPage() { return m_onStartPage; }
  vcl::TNotifyEvent& OnChange() { return m_onChange; }
  vcl::TNotifyEvent& OnEndPage() { return m_onEndPage; }
  vcl::TNotifyEvent& OnError() { return m_onError; }

  // The panel from the display's screen (TnGUIBuild.cpp); the terminal window asks for it
  // after every screen.
  void BuildGUIPanel();
  // Every key to the host goes here: window-relative cursor back to the screen's first.
  void SendKeyToDisplay(std::uint16_t key, bool shift, bool alt);
  // The application's message hook while connected (TnGUIKeys.cpp).
  void HostMessage(vcl::HookMessage& message, bool& handled);
  void FunctionKeyClick(vcl::TObject* sender);
  void MenuOptionClick(vcl::TObject* sender);
  void BlinkTick();

  // What the build left.
  TTN400Form* Window() const { return m_window; }
  TDSP5250* Display() const { return m_window != nullptr ? &m_window->Display() : nullptr; }
  vcl::TCustomForm* OwnerForm() const { return m_ownerForm; }
  const std::string& ScreenText() const { return m_screenText; }
  // The host's labels as the last build made them, by the display's label list.
  const std::vector<TGUILabel*>& Labels() const { return m_labels; }

  // TnGuiOwner
  void RebuildPanel() override { BuildGUIPanel(); }
  void FreeContainer() override;
  void RaiseError() override { m_onError(this); }

protected:
  void Notification(vcl::TComponent* component, vcl::TOperation operation) override;

private:
  TDSP5250& RequireDisplay() const;
  void Connect();
  void Disconnect();
  void LoadLanguageTable();
  void QueueKeys(std::string rest);
  void HandKeys(std::string rest);
  void ReadIn(const std::string& record, bool toRecord);
  void FindField(bool forwards);
  void FieldChanged(TGUIEdit& edit);
  void FieldEntered(TGUIEdit& edit);
  void FieldKeyPressed(TGUIEdit& edit, char& key);
  void HandleHostMessage(vcl::HookMessage& message, bool& handled);
  void Click(vcl::HookMessage& message, bool& handled);
  void CursorKey(TDSP5250& d, std::uint16_t key, TGUIWindow* activeWindow, bool& handled);
  // Continued fields: false when the typed character is refused.
  bool InsertIntoChain(TDSP5250& d, tn5250::TFieldC& first);
  void DeleteFromChain(tn5250::TFieldC& first, bool back);
  // The caret label at a point of the panel or a host window: a click's cell, or a cursor
  // key's (the control scrolls to keep it in sight).
  void PlaceHostCaret(vcl::TWinControl& control, int x, int y, bool click, std::uint16_t key = 0);
  TGUILabel* MakeCaretLabel();
  void FocusEdit(TGUIEdit& edit);
  void TypeCharacter(TGUIEdit& edit, char c);
  void PlaceCaretOrFocus(TDSP5250& d, vcl::TWinControl& panel);
  // The host window made last for the current screen; none without.
  TGUIWindow* LastWindow() const;
  void SetDisplayCursor(TDSP5250& d, int col, int row, const TGUIWindow* window);
  std::pair<int, int> ScreenCursor(const TDSP5250& d) const;
  void CursorToScreen(TDSP5250& d);
  bool NoGUIRow(int row) const;
  void BuildFunctionKeys();
  void BuildMenuMarkers();
  void BuildLookupButtons();
  struct FrameDefinition {
    int x1 = 0, y1 = 0, x2 = 0, y2 = 0, headRows = 0;
    vcl::TColor colour = vcl::clBlack, headColour = vcl::clBlack;
  };
  static vcl::TColor DefinitionColour(const std::string& text);
  void ApplyFrameDefinitions(vcl::TStrings& lines, bool subFiles, vcl::TWinControl& panel);
  void DrawFrameDefinition(const FrameDefinition& frame, bool subFiles, vcl::TWinControl& panel);
  bool Applies(int x, int y, const std::string& id);
  // The host windows made for the current screen: the one holding a position (last made
  // first), and whether a position is on the left or right border of the last one.
  TGUIWindow* WindowAt(int col, int row) const;
  bool OnWindowBorder(int col, int row) const;
  void BuildStructuredFields(vcl::TWinControl& panel);
  // The stored screen text of row (1-based) from the GUI area's left column + 1.
  std::string RowText(int row, bool wholeRow) const;
  vcl::TFont* FontForAttribute(std::uint8_t a) const;
  vcl::TComponent* ByName(const std::string& name) const;

  static void CopyColours(TGUIColors& to, const TGUIColors* from);
  static void CopyFonts(TGUIFonts& to, const TGUIFonts* from);
  static void CopyShadows(TGUIShadows& to, const TGUIShadows* from);

  bool m_connected = false;
  bool m_win95 = false, m_win95In3D = false, m_apiOnly = false, m_visibleAtAPIOnly = false;
  bool m_doublePoints = false, m_ctl3DEver = false;
  std::string m_windowCaption, m_caret;
  vcl::TColor m_windowColor = vcl::clBtnFace;
  std::string m_host, m_devName, m_langTbl;
  int m_port = 23;
  bool m_showSession = false, m_advancedGUI = false, m_rtl = false;
  std::string m_inputText;
  bool m_shift = false, m_alt = false, m_insertMode = false, m_enterAtReturn = true;
  int m_scanX = 0, m_scanY = 0, m_scanLen = 0, m_fieldID = 0;
  bool m_attribute = false;
  std::unique_ptr<vcl::TStringList> m_fieldInfo, m_btnInfo, m_lookup, m_subFiles, m_windows;
  int m_screenWidth = 0, m_rowHeight = 25, m_charWidth = 0, m_charHeight = 0;
  std::unique_ptr<vcl::TFont> m_baseFont, m_menuFont, m_btnFont;
  vcl::TColor m_panelColor = vcl::clBtnFace;
  bool m_useGUIColors = false, m_editCtl3D = true, m_scanMenu = true;
  bool m_btnOnPanel = false, m_btnUseGUIFont = false, m_showMenueItems = false;
  std::string m_menuImageName;
  // The columns and rows (1-based) the recognisers scan: the screen, or the window placed last.
  struct Area {
    int left = 1, top = 1, right = 80, bottom = 24;
  } m_area;
  bool m_windowPlaced = false;
  int m_windowX = 0;
  std::string m_buttonLines, m_menuLines = "5 6 7 8 9 10 11 12 13 14 15 16 17", m_menuHint = "Auswahl:%";
  std::string m_noGUILines;
  std::vector<std::string> m_noGUIRows;
  std::unique_ptr<TGUIColors> m_guiColors, m_guiInversColors, m_editColors, m_editInversColors;
  std::unique_ptr<TGUIFonts> m_guiFonts, m_guiInversFonts, m_editFonts, m_editInversFonts;
  std::unique_ptr<TGUIShadows> m_guiShadows, m_guiInversShadows;
  std::unique_ptr<vcl::TStringList> m_modelDefs, m_keyCodes;
  vcl::TNotifyEvent m_onStartPage, m_onChange, m_onEndPage, m_onError;

  TTN400Form* m_window = nullptr;
  vcl::TTimer* m_blink = nullptr;
  vcl::TMessageHook m_savedHook;
  vcl::TCustomForm* m_ownerForm = nullptr;
  vcl::TWinControl* m_panel = nullptr;
  std::vector<TGUILabel*> m_labels;
  std::vector<TGUIWindow*> m_hostWindows;  // made by the last build, in order
  // While the label scan runs: the window structures of the screen, origin and width.
  struct WindowFrame {
    int x, y, width, height;
  };
  std::vector<WindowFrame> m_frames;
  std::string m_screenText;
  int m_caretCol = 0, m_caretRow = 0;
  std::optional<std::pair<int, int>> m_cursorOffset;  // the window origin the display cursor counts from
  bool m_building = false;
  bool m_typing = false;  // InputBuffer types: the edit's change is handled after the caret moved
  const TGUIEdit* m_typedInto = nullptr;  // the edit a character was typed into, and its caret after it
  int m_typedCaret = 0;
  TGUIEdit* m_focusedEdit = nullptr;  // the edit given the focus last; used only while it is a field's
  bool m_releasePending = false;
};

}  // namespace kv
