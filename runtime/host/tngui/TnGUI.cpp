// The GUI component over telnet (TnGUI.h): properties, the session's start and end, typing
// and reading the screen, the Order commands.
#include "host/tngui/TnGUI.h"

#include <fstream>

#include "base/Ebcdic.h"
#include "base/WinPath.h"
#include "core/ConversionServices.h"
#include "core/Finder.h"
#include "core/KeywordList.h"
#include "core/RuntimeError.h"
#include "core/StrUtils.h"
#include "data/DataFile.h"
#include "data/FieldHelpers.h"
#include "data/RecordBuffer.h"
#include "vcl/Dialogs.h"

namespace kv {

namespace {

// Presents a 5250 terminal session as a component whose properties read and drive the terminal
// window behind it. Connect creates that window, passes it the settings and starts the connection;
// when the connection ends, the window calls back through SetConnected, FreeContainer and
// RaiseError. m_window is null without a session, so members that need one either give a neutral
// result or throw through RequireDisplay. Typing goes through the edits and the display's key
// handling, while reading draws on the display's field and label lists or on m_screenText.
constexpr const char* kTnGuiNoSession = "Keine Verbindung zum Host (TnGUI nicht verbunden)";
// Umlauts in these texts are single-byte escapes. An escape takes in all hexadecimal digits that
// follow it, so one may not stand directly before a letter from a to f.
constexpr const char* kTnGuiLookupComment =
    "| X;Y;IDText;FeldX;FeldY;ALIAS;select * ...;FeldName;BrBreite;BrH\xF6he;Tasten(#13);SuchFeld";
constexpr const char* kTnGuiFrameComment = "| X;Y;IDText;X1;Y1;X2;Y2;Farbe;HeadZeilen;HeadFarbe";

// The standard colours of the inverse sets and the colourful font sets.
constexpr vcl::TColor kTnGuiStandardColours[kHostColours] = {
    vcl::TColor(0x000000), vcl::TColor(0xFF0000), vcl::TColor(0x008000), vcl::TColor(0xFFFF00),
    vcl::TColor(0x0000FF), vcl::TColor(0xFF00FF), vcl::TColor(0x000080), vcl::TColor(0xFFFFFF),
    vcl::TColor(0x808080), vcl::TColor(0xFFFF00), vcl::TColor(0x00FF00), vcl::TColor(0xFFFF00),
    vcl::TColor(0x0000FF), vcl::TColor(0xFF00FF), vcl::TColor(0x00FFFF), vcl::TColor(0xFFFFFF)};

void TnGuiInitFontSet(TGUIFonts& set, bool colourful) {
  for (int i = 0; i < kHostColours; ++i) {
    vcl::TFont& f = *set.Font(i);
    f.SetName("Courier New");
    f.SetSize(10);
    f.SetColor(colourful ? kTnGuiStandardColours[i] : vcl::clWhite);
  }
  // Slots 7 and 15 are white after the loop in both kinds of set. The inverse backgrounds also
  // have white in these two slots, so white text would vanish there; red replaces it.
  set.Font(7)->SetColor(vcl::clRed);
  set.Font(15)->SetColor(vcl::clRed);
}

void TnGuiFillColours(TGUIColors& set, const vcl::TColor* table, vcl::TColor all) {
  // With a table each slot gets its own colour and all is ignored; without one the 16 slots share
  // all.
  for (int i = 0; i < kHostColours; ++i) set.SetColor(i, table != nullptr ? table[i] : all);
}

// The colour of an attribute's class for FieldInfo.
vcl::TColor TnGuiInfoColour(std::uint8_t a) {
  // The mask drops the reverse bit 0x01 and the bit 0x04, so an attribute and its reverse form
  // have the same class: 0x29 becomes 0x28 and gives red. A class without a case, such as 0x22, is
  // black.
  switch (a & 0x3A) {
    case 0x20: return vcl::TColor(0x008000);
    case 0x28: return vcl::TColor(0x0000FF);
    case 0x30: return vcl::TColor(0xFFFF00);
    case 0x32: return vcl::TColor(0x00FFFF);
    case 0x38: return vcl::TColor(0xFF00FF);
    case 0x3A: return vcl::TColor(0xFF0000);
    default: return vcl::clBlack;
  }
}

std::string TnGuiHex2(int v) {
  static const char* digits = "0123456789ABCDEF";
  return {digits[(v >> 4) & 15], digits[v & 15]};
}
std::string TnGuiHashColour(vcl::TColor c) {
  const auto v = static_cast<std::uint32_t>(c);
  // A TColor holds red in its lowest byte, the reverse of the written order: blue, 0xFF0000,
  // becomes "#0000FF".
  return "#" + TnGuiHex2(static_cast<int>(v & 0xFF)) + TnGuiHex2(static_cast<int>((v >> 8) & 0xFF)) + TnGuiHex2(static_cast<int>((v >> 16) & 0xFF));
}
std::string TnGuiRgbColour(vcl::TColor c) {
  const auto v = static_cast<std::uint32_t>(c);
  return "rgb(" + std::to_string(v & 0xFF) + "," + std::to_string((v >> 8) & 0xFF) + "," + std::to_string((v >> 16) & 0xFF) + ")";
}

// All three low bits must be set, as in 0x27. Such an attribute also has bit 0x01, so TnGuiReverse
// is true for it as well.
bool TnGuiNonDisplay(std::uint8_t a) { return (a & 7) == 7; }
bool TnGuiReverse(std::uint8_t a) { return (a & 1) != 0; }

int TnGuiTokenInteger(std::string& text) {
  std::string token;
  // The token is removed from text, so consecutive calls read consecutive numbers.
  CutNextToken(text, token);
  return services::StrToInt(token.c_str());
}

// "StrukturVon <TTnGUI>": one field per input field, named the record and the index from 0;
// numbers as floats of size 0, else text of the field's length.
void OfferScreenStructure() {
  // The initialiser of a static local runs once per process, so the source is registered a single
  // time although each new TTnGUI calls this.
  static const bool offered = [] {
    AddRecordStructureSource([](vcl::TComponent& source, const std::string& record) -> std::optional<std::vector<std::string>> {
      auto* gui = dynamic_cast<TTnGUI*>(&source);
      // No value means that the component is of another kind and this source has nothing to say
      // about it; a TTnGUI without a session is an error instead.
      if (gui == nullptr) return std::nullopt;
      if (gui->Display() == nullptr) throw RuntimeError(kTnGuiNoSession);
      std::vector<std::string> lines;
      const tn5250::FieldList& fields = gui->Display()->FieldList;
      for (std::size_t i = 0; i < fields.size(); ++i) {
        const tn5250::EditFlags flags = tn5250::EditFlagsOfFfw(fields[i]->FFW);
        const bool number = flags.numericOnly || flags.signedNumeric;
        // For record "KD" the third input field, a text of length 10, gives the name KD2, the
        // string type's name and 10.
        lines.push_back(record + std::to_string(i) + ";" + db::FieldTypeName(number ? db::ftFloat : db::ftString) + ";" +
                        std::to_string(number ? 0 : fields[i]->Len));
      }
      return lines;
    });
    return true;
  }();
  (void)offered;
}

}  // namespace

std::string HostTextToPc(std::string_view text) {
  // The result starts as blanks and zero bytes are skipped, so a zero from the host shows as a
  // space and the length stays the same.
  std::string pc(text.size(), ' ');
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto b = static_cast<std::uint8_t>(text[i]);
    if (b != 0) pc[i] = static_cast<char>(base::EbcdicToAsciiByte(b));
  }
  return pc;
}

const vcl::TMetaClass& TTnGUI::StaticClass() {
  using T = TTnGUI;
  using vcl::Default;
  using vcl::Prop;
  using vcl::Stored;
  // Properties marked Stored false describe the running session and stay out of the saved form. A
  // Default must agree with the value a new component has: streaming leaves out a property equal
  // to its default, and loading then relies on the constructor. Busy and Msg share a setter that
  // throws, which makes them read-only while still listed.
  static const vcl::TMetaClass meta = vcl::MetaClassOf<T, vcl::TComponent>("TTnGUI").Props({
      Prop("Connected", &T::Connected, &T::SetConnected, Stored<T>{false}),
      Prop("Host", &T::Host, &T::SetHost),
      Prop("Port", &T::PortValue, &T::SetPort, Default{23}),
      Prop("DevName", &T::DevName, &T::SetDevName),
      Prop("LangTbl", &T::LangTbl, &T::SetLangTbl),
      Prop("ShowSession", &T::ShowSession, &T::SetShowSession, Default{false}),
      Prop("AdvancedGUI", &T::AdvancedGUI, &T::SetAdvancedGUI, Default{false}),
      Prop("RTL", &T::RTL, &T::SetRTL, Default{false}),
      Prop("Busy", &T::Busy, &T::SetReadOnlyFlag, Stored<T>{false}),
      Prop("Msg", &T::Msg, &T::SetReadOnlyFlag, Stored<T>{false}),
      Prop("ExceptionMessage", &T::ExceptionMessage, &T::SetExceptionMessage, Stored<T>{false}),
      Prop("InputBuffer", &T::InputBuffer, &T::SetInputBuffer, Stored<T>{false}),
      Prop("InputText", &T::InputText, &T::SetInputText, Stored<T>{false}),
      Prop("InputTextXY", &T::InputTextXY, &T::SetInputTextXY, Stored<T>{false}),
      Prop("Shift", &T::Shift, &T::SetShift, Stored<T>{false}),
      Prop("Alt", &T::Alt, &T::SetAlt, Stored<T>{false}),
      Prop("CursorX", &T::CursorX, &T::SetCursorX, Stored<T>{false}),
      Prop("CursorY", &T::CursorY, &T::SetCursorY, Stored<T>{false}),
      Prop("InsertMode", &T::InsertMode, &T::SetInsertMode, Default{false}),
      Prop("EnterAtReturn", &T::EnterAtReturn, &T::SetEnterAtReturn, Default{true}),
      Prop("ScanX", &T::ScanX, &T::SetScanX, Stored<T>{false}),
      Prop("ScanY", &T::ScanY, &T::SetScanY, Stored<T>{false}),
      Prop("ScanLen", &T::ScanLen, &T::SetScanLen, Stored<T>{false}),
      Prop("ScanParams", &T::ScanParams, &T::SetScanParams, Stored<T>{false}),
      Prop("TextPart", &T::TextPart, &T::SetTextPart, Stored<T>{false}),
      Prop("Attribute", &T::Attribute, &T::SetAttribute, Default{false}),
      Prop("FieldCount", &T::FieldCount, &T::SetFieldCount, Stored<T>{false}),
      Prop("FieldID", &T::FieldID, &T::SetFieldID, Default{0}),
      Prop("FieldText", &T::FieldText, &T::SetFieldText, Stored<T>{false}),
      Prop("FieldInfo", &T::FieldInfo, &T::SetFieldInfo, Stored<T>{false}),
      Prop("FBtnInfo", &T::FBtnInfo, &T::SetFBtnInfo, Stored<T>{false}),
      Prop("ScreenWidth", &T::ScreenWidth, &T::SetScreenWidth, Default{0}),
      Prop("PanelName", &T::PanelName, &T::SetPanelName, Stored<T>{false}),
      Prop("RowHeight", &T::RowHeight, &T::SetRowHeight, Default{25}),
      Prop("CharWidth", &T::CharWidth, &T::SetCharWidth),
      Prop("CharHeight", &T::CharHeight, &T::SetCharHeight),
      Prop("BaseFont", &T::BaseFont, &T::SetBaseFont),
      Prop("BtnFont", &T::BtnFont, &T::SetBtnFont),
      Prop("PanelColor", &T::PanelColor, &T::SetPanelColor, Default{vcl::clBtnFace}),
      Prop("UseGUIColors", &T::UseGUIColors, &T::SetUseGUIColors, Default{false}),
      Prop("EditCtl3D", &T::EditCtl3D, &T::SetEditCtl3D, Default{true}),
      Prop("ButtonLines", &T::ButtonLines, &T::SetButtonLines),
      Prop("BtnOnPanel", &T::BtnOnPanel, &T::SetBtnOnPanel, Default{false}),
      Prop("BtnUseGUIFont", &T::BtnUseGUIFont, &T::SetBtnUseGUIFont, Default{false}),
      Prop("MenueItemFont", &T::MenueItemFont, &T::SetMenueItemFont),
      Prop("MenuImageName", &T::MenuImageName, &T::SetMenuImageName),
      Prop("ShowMenueItems", &T::ShowMenueItems, &T::SetShowMenueItems, Default{false}),
      Prop("MenuLines", &T::MenuLines, &T::SetMenuLines),
      Prop("ScanMenu", &T::ScanMenu, &T::SetScanMenu, Default{true}),
      Prop("MenuHint", &T::MenuHint, &T::SetMenuHint),
      Prop("NoGUILines", &T::NoGUILines, &T::SetNoGUILines),
      Prop("Lookup", &T::Lookup, &T::SetLookup),
      Prop("SubFiles", &T::SubFiles, &T::SetSubFiles, Stored<T>{false}),
      Prop("Windows", &T::Windows, &T::SetWindows, Stored<T>{false}),
      Prop("Win95", &T::Win95, &T::SetWin95, Default{false}),
      Prop("Win95In3D", &T::Win95In3D, &T::SetWin95In3D, Default{false}),
      Prop("APIOnly", &T::APIOnly, &T::SetAPIOnly, Default{false}),
      Prop("VisibleAtAPIOnly", &T::VisibleAtAPIOnly, &T::SetVisibleAtAPIOnly, Default{false}),
      Prop("GUIColors", &T::GUIColors, &T::SetGUIColors),
      Prop("GUIInversColors", &T::GUIInversColors, &T::SetGUIInversColors),
      Prop("GUIFonts", &T::GUIFonts, &T::SetGUIFonts),
      Prop("GUIInversFonts", &T::GUIInversFonts, &T::SetGUIInversFonts),
      Prop("GUIShadows", &T::GUIShadows, &T::SetGUIShadows),
      Prop("GUIInversShadows", &T::GUIInversShadows, &T::SetGUIInversShadows),
      Prop("EditColors", &T::EditColors, &T::SetEditColors),
      Prop("EditInversColors", &T::EditInversColors, &T::SetEditInversColors),
      Prop("EditFonts", &T::EditFonts, &T::SetEditFonts),
      Prop("EditInversFonts", &T::EditInversFonts, &T::SetEditInversFonts),
      Prop("ModelDefs", &T::ModelDefs, &T::SetModelDefs, Stored<T>{false}),
      Prop("KeyCodes", &T::KeyCodes, &T::SetKeyCodes, Stored<T>{false}),
      Prop("DoublePoints", &T::DoublePoints, &T::SetDoublePoints, Stored<T>{false}),
      Prop("WindowCaption", &T::WindowCaption, &T::SetWindowCaption),
      Prop("WindowColor", &T::WindowColor, &T::SetWindowColor, Default{vcl::clBtnFace}),
      Prop("Caret", &T::Caret, &T::SetCaret, Stored<T>{false}),
      Prop("Ctl3DEver", &T::Ctl3DEver, &T::SetCtl3DEver, Stored<T>{false}),
      Prop("Order", &T::Order, &T::SetOrder, Stored<T>{false}),
      vcl::Event("OnStartPage", &T::m_onStartPage),
      vcl::Event("OnChange", &T::m_onChange),
      vcl::Event("OnEndPage", &T::m_onEndPage),
      vcl::Event("OnError", &T::m_onError),
  });
  return meta;
}

TTnGUI::TTnGUI(vcl::TComponent* owner)
    : vcl::TComponent(owner),
      m_fieldInfo(std::make_unique<vcl::TStringList>()),
      m_btnInfo(std::make_unique<vcl::TStringList>()),
      m_lookup(std::make_unique<vcl::TStringList>()),
      m_subFiles(std::make_unique<vcl::TStringList>()),
      m_windows(std::make_unique<vcl::TStringList>()),
      m_baseFont(std::make_unique<vcl::TFont>()),
      m_menuFont(std::make_unique<vcl::TFont>()),
      m_btnFont(std::make_unique<vcl::TFont>()),
      m_guiColors(std::make_unique<TGUIColors>()),
      m_guiInversColors(std::make_unique<TGUIColors>()),
      m_editColors(std::make_unique<TGUIColors>()),
      m_editInversColors(std::make_unique<TGUIColors>()),
      m_guiFonts(std::make_unique<TGUIFonts>()),
      m_guiInversFonts(std::make_unique<TGUIFonts>()),
      m_editFonts(std::make_unique<TGUIFonts>()),
      m_editInversFonts(std::make_unique<TGUIFonts>()),
      m_guiShadows(std::make_unique<TGUIShadows>()),
      m_guiInversShadows(std::make_unique<TGUIShadows>()),
      m_modelDefs(std::make_unique<vcl::TStringList>()),
      m_keyCodes(std::make_unique<vcl::TStringList>()) {
  m_baseFont->SetName("Courier New");
  m_baseFont->SetSize(10);
  m_menuFont->SetName("Arial");
  m_menuFont->SetSize(7);
  m_menuFont->SetColor(vcl::clWhite);
  m_btnFont->SetName("Arial");
  m_btnFont->SetSize(8);
  m_btnFont->SetColor(vcl::clBlack);
  // The normal sets get one background for all 16 slots and coloured fonts; the inverse sets turn
  // this round, with coloured backgrounds and white fonts.
  TnGuiFillColours(*m_guiColors, nullptr, vcl::clBtnFace);
  TnGuiFillColours(*m_guiInversColors, kTnGuiStandardColours, vcl::clBlack);
  TnGuiFillColours(*m_editColors, nullptr, vcl::clWindow);
  TnGuiFillColours(*m_editInversColors, kTnGuiStandardColours, vcl::clBlack);
  TnGuiInitFontSet(*m_guiFonts, true);
  TnGuiInitFontSet(*m_guiInversFonts, false);
  TnGuiInitFontSet(*m_editFonts, true);
  TnGuiInitFontSet(*m_editInversFonts, false);
  m_guiShadows->InitShadows(true);
  m_guiInversShadows->InitShadows(false);
  OfferScreenStructure();
  // The first line of each list is a template naming the columns. It starts with "|", unlike an
  // entry, which starts with a number.
  m_lookup->Add(kTnGuiLookupComment);
  m_subFiles->Add(kTnGuiFrameComment);
  m_windows->Add(kTnGuiFrameComment);
}

// Ends a running session while the members that Disconnect uses still exist; without a session it
// returns at once.
TTnGUI::~TTnGUI() { SetConnected(false); }

void TTnGUI::CopyColours(TGUIColors& to, const TGUIColors* from) {
  // The entries are copied into the existing set, so the component keeps its own object and the
  // caller keeps the source. Null or the set itself changes nothing. CopyFonts and CopyShadows
  // follow the same rule.
  if (from != nullptr && from != &to)
    for (int i = 0; i < kHostColours; ++i) to.SetColor(i, from->Color(i));
}

void TTnGUI::CopyFonts(TGUIFonts& to, const TGUIFonts* from) {
  if (from != nullptr && from != &to)
    for (int i = 0; i < kHostColours; ++i) to.SetFont(i, *from->Font(i));
}

void TTnGUI::CopyShadows(TGUIShadows& to, const TGUIShadows* from) {
  if (from != nullptr && from != &to)
    for (int i = 0; i < kHostColours; ++i) to.SetShadow(i, *from->Shadow(i));
}

// ---- session ----

void TTnGUI::SetConnected(bool v) {
  // Setting the present state again does nothing. This matters at the end of a connection, when
  // the window reports SetConnected(false) although the session may already have been ended from
  // this side.
  if (v == m_connected) return;
  if (v) Connect();
  else Disconnect();
}

void TTnGUI::Connect() {
  m_blink = new vcl::TTimer(this);
  m_blink->SetInterval(500);
  m_blink->SetOnTimer(vcl::TNotifyEvent([this](vcl::TObject*) { BlinkTick(); }));
  // The component is passed twice: as owner, which frees the window and is notified of its
  // removal, and as the TnGuiOwner that the window reports to.
  m_window = new TTN400Form(this, this);
  m_window->DeviceName = m_devName;
  TDSP5250& d = m_window->Display();
  d.Font()->SetSize(10);
  // The display's modes and the language table are set before RemoteSystem1Click, so that the
  // host's first screen already meets them.
  d.AdvancedMode = m_advancedGUI;
  d.HebrewVisual = m_rtl;
  d.TypeAheadCount = 0;
  d.TypeAheadIndex = 0;
  m_window->HostName = m_host;
  LoadLanguageTable();
  m_connected = true;  // the window's own steps may end the session while it connects
  m_window->RemoteSystem1Click();
  // The connection may have ended inside the call above: Ended reaches Disconnect, which clears
  // m_window. From then on d belongs to a released window and must not be used.
  if (m_window == nullptr) return;
  m_window->SetVisible(m_showSession);
  // The previous hook is kept because the application has one at a time; Disconnect puts it back.
  m_savedHook = vcl::SetApplicationMessageHook([this](vcl::HookMessage& m, bool& handled) { HostMessage(m, handled); });
  d.WaitingForHost = true;
}

// The window is released, not freed: its socket's notification may still be running.
void TTnGUI::Disconnect() {
  // Cleared first, so that a nested SetConnected(false) returns at once instead of running the
  // teardown twice.
  m_connected = false;
  if (m_window == nullptr) return;
  vcl::SetApplicationMessageHook(std::move(m_savedHook));
  m_savedHook = nullptr;
  delete m_blink;
  m_blink = nullptr;
  TTN400Form* window = m_window;
  // m_window is cleared before Release, so code running in between finds no session rather than a
  // window about to go.
  m_window = nullptr;
  window->Release();
}

void TTnGUI::Notification(vcl::TComponent* component, vcl::TOperation operation) {
  vcl::TComponent::Notification(component, operation);
  // A component on its way out is forgotten here, never deleted. The labels are dropped together
  // with the panel because they stand on it and their pointers would dangle.
  if (operation != vcl::opRemove) return;
  if (component == m_panel) {
    m_panel = nullptr;
    m_labels.clear();
  }
  if (component == m_window) m_window = nullptr;
  std::erase(m_hostWindows, component);
}

// The host ended the session: the panel goes with every control on it.
void TTnGUI::FreeContainer() {
  m_labels.clear();
  delete m_panel;
  m_panel = nullptr;
  // Deleting a window brings a Notification that erases it from m_hostWindows. The loop therefore
  // runs over a list moved out beforehand, from the last window back to the first.
  std::vector<TGUIWindow*> windows = std::move(m_hostWindows);
  m_hostWindows.clear();
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) delete *it;
}

// Both tables or neither: a file of fewer than two 256-byte records changes nothing.
void TTnGUI::LoadLanguageTable() {
  if (m_langTbl.empty()) return;
  const std::optional<std::string> path = base::TryMapWinPath(m_langTbl, *base::CurrentWinPathSettings());
  if (!path) return;
  std::ifstream file(*path, std::ios::binary);
  if (!file) return;
  // The file holds the table to ASCII first and the one to EBCDIC second. Both are read into
  // locals and installed together at the end, so a short file leaves the present tables whole.
  base::HostTable toAscii{}, toEbcdic{};
  file.read(reinterpret_cast<char*>(toAscii.data()), 256);
  if (file.gcount() != 256) return;
  file.read(reinterpret_cast<char*>(toEbcdic.data()), 256);
  if (file.gcount() != 256) return;
  base::SetHostTables(toAscii, toEbcdic);
}

void TTnGUI::SetShowSession(bool v) {
  m_showSession = v;
  // The value is stored in any case and applied by Connect; a live window follows at once, except
  // in the designer.
  if (m_window != nullptr && !ComponentState().Contains(vcl::csDesigning)) m_window->SetVisible(v);
}

bool TTnGUI::Busy() const {
  if (m_window == nullptr) return false;
  TDSP5250& d = m_window->Display();
  TSocket& socket = m_window->Connection().Socket();
  // Busy covers more than the wait for the host: a socket notification that is pending or still
  // running counts, and so does a panel under construction. The Order "refresh" relies on this to
  // avoid building a panel in the middle of one of these.
  return d.WaitingForHost || d.KeyboardLocked || socket.NotificationPending() || socket.InNotification() || m_building;
}

bool TTnGUI::Msg() const { return m_window != nullptr && m_window->Display().MessageLight; }

void TTnGUI::SetReadOnlyFlag(bool) { throw RuntimeError("Eigenschaft kann nur gelesen werden"); }

std::string TTnGUI::ExceptionMessage() const { return m_window != nullptr ? m_window->Display().ErrorText : std::string(); }

void TTnGUI::SetExceptionMessage(const std::string& v) {
  if (m_window != nullptr) m_window->Display().ErrorText = v;
}

TDSP5250& TTnGUI::RequireDisplay() const {
  if (m_window == nullptr) throw RuntimeError(kTnGuiNoSession);
  return m_window->Display();
}

// On the screen, also while the cursor counts from a host window's origin.
int TTnGUI::CursorX() const { return m_window != nullptr ? ScreenCursor(m_window->Display()).first + 1 : -1; }
int TTnGUI::CursorY() const { return m_window != nullptr ? ScreenCursor(m_window->Display()).second + 1 : -1; }
void TTnGUI::SetCursorX(int v) {
  TDSP5250& d = RequireDisplay();
  // v is a position on the whole screen, so the cursor is switched to screen counting before it is
  // set. Properties count from 1 and the display from 0: CursorX 1 is column 0.
  CursorToScreen(d);
  d.CurCol = v - 1;
}
void TTnGUI::SetCursorY(int v) {
  TDSP5250& d = RequireDisplay();
  CursorToScreen(d);
  d.CurRow = v - 1;
}

// ---- typing ----

void TTnGUI::SetInputBuffer(const std::string& v) {
  // The text up to the first ESC is typed character by character into the field under the cursor,
  // and what follows is queued as keys. Typing without an input field there raises an error; a
  // value with keys alone needs no field.
  TDSP5250& d = RequireDisplay();
  std::string rest = v, text;
  CutUntilChar(rest, '\x1b', text);
  text = ReplaceAllText(text, "\xFF", " ");
  if (!text.empty()) {
    const auto [col, row] = ScreenCursor(d);
    // InputFieldAt also leaves the field it found in CurrentField, which is why the next line may
    // read it. SetOrder and FindField use it in the same way.
    if (!d.InputFieldAt(col, row)) throw RuntimeError("no Field at current position");
    auto* edit = dynamic_cast<TGUIEdit*>(d.CurrentField->FEdit);
    if (edit != nullptr) {
      FocusEdit(*edit);
      for (char c : text) {
        TypeCharacter(*edit, c);
        const auto code = static_cast<unsigned char>(c);
        // Messages are handled after each character, except for codes 13, 33, 34 and 112 to 123,
        // which go on without a pause. Handlers run here may do anything, including ending the
        // session.
        if (code != 13 && code != 33 && code != 34 && !(code >= 112 && code <= 123)) vcl::Application().ProcessMessages();
        // Without the window d is a dangling reference, so nothing after this point may touch it,
        // not even to queue the keys.
        if (m_window == nullptr) return;
        // A full field may have moved the focus on, a new screen may have come: the next
        // character goes to the edit that has the focus now, if it is one of this screen.
        if (m_focusedEdit != nullptr && d.FieldOfEdit(m_focusedEdit) != nullptr) edit = m_focusedEdit;
        else if (d.FieldOfEdit(edit) == nullptr) break;
      }
    }
  }
  QueueKeys(rest);
}

// A character as the user types it: through the message hook (overtype, continued fields),
// the edit's key filter, then into the edit at its caret, which refuses it when full.
void TTnGUI::TypeCharacter(TGUIEdit& edit, char c) {
  // Dropping the selection makes the character go in at the caret instead of replacing selected
  // text.
  edit.SetSelLength(0);
  const auto code = static_cast<unsigned char>(c);
  // Control characters skip the message hook and go straight to the key filter. When the hook
  // reports a character as handled, it has done the work and inserting it here would double it.
  if (code >= 32) {
    vcl::HookMessage m;
    m.kind = vcl::HookMessageKind::Char;
    m.target = &edit;
    m.key = code;
    bool handled = false;
    HandleHostMessage(m, handled);
    if (handled) return;
  }
  char key = c;
  // The filter receives key by reference: it can change the character or refuse it by setting 0.
  FieldKeyPressed(edit, key);
  if (key == 0 || edit.ReadOnly()) return;
  std::string t = edit.Text();
  int at = std::min(edit.SelStart(), static_cast<int>(t.size()));
  if (key == '\b') {
    if (at == 0) return;
    // With "ABC" and the caret at 2, "B" is erased, "AC" remains and the caret moves to 1. At
    // position 0 there is nothing to erase.
    t.erase(static_cast<std::size_t>(--at), 1);
  } else if (code < 32) {
    return;
  } else {
    // A MaxLength of 0 means no limit. A full field refuses the character rather than pushing out
    // its last one.
    if (edit.MaxLength() > 0 && static_cast<int>(t.size()) >= edit.MaxLength()) return;
    t.insert(static_cast<std::size_t>(at++), 1, key);
  }
  m_typing = true;
  edit.SetText(t);
  m_typing = false;
  edit.SetModified(true);
  // Set after SetText, because replacing the whole text does not keep the caret. Inserting moved
  // at one on, so the next character lands behind this one.
  edit.SetSelStart(at);
  m_typedInto = nullptr;
  FieldChanged(edit);
}

// "ESC#13#9": the characters after every "#" up to the next one are a key code.
void TTnGUI::QueueKeys(std::string rest) {
  TDSP5250& d = RequireDisplay();
  while (!rest.empty()) {
    rest.erase(0, 2);
    std::string code;
    CutUntilChar(rest, '#', code);
    const int key = services::StrToInt(code.c_str());
    // The key waits in the display's type-ahead with the present Shift state, and just the low
    // byte of the code is kept. HandKeys, by contrast, gives its keys to the display at once.
    d.QueueTypeAhead(static_cast<std::uint16_t>(key & 0xFF), m_shift);
  }
}

void TTnGUI::HandKeys(std::string rest) {
  TDSP5250& d = RequireDisplay();
  while (!rest.empty()) {
    rest.erase(0, 2);
    std::string code;
    CutUntilChar(rest, '#', code);
    auto key = static_cast<std::uint16_t>(services::StrToInt(code.c_str()));
    // Shift, Alt and the screen counting of the cursor are set anew for each key, as handling the
    // one before may have changed them.
    d.ShiftFlag = m_shift;
    d.AltFlag = m_alt;
    CursorToScreen(d);
    d.KeyDown(key, {});
  }
}

void TTnGUI::SetInputText(const std::string& v) {
  TDSP5250& d = RequireDisplay();
  m_inputText = v;
  std::string rest = v, text;
  CutUntilChar(rest, '\x1b', text);
  if (!text.empty()) {
    const auto [col, row] = ScreenCursor(d);
    // The field must start exactly at the cursor, and its text is replaced as a whole, bypassing
    // the filters that typing goes through. If no field starts there the text is dropped without
    // an error, and the keys after it are still handed over.
    tn5250::TFieldC* f = d.FieldStartingAt(col, row);
    if (auto* edit = f != nullptr ? dynamic_cast<TGUIEdit*>(f->FEdit) : nullptr) {
      edit->SetText(ReplaceAllText(text, "\xFF", " "));
      edit->SetModified(true);
    }
  }
  HandKeys(rest);
}

void TTnGUI::SetInputTextXY(const std::string& v) {
  TDSP5250& d = RequireDisplay();
  std::string rest = v;
  // Column and row are cut off the front, in this order; the remainder, text and keys alike, is
  // treated as an InputText at the new position.
  const int column = TnGuiTokenInteger(rest);
  const int row = TnGuiTokenInteger(rest);
  CursorToScreen(d);
  d.SetCursor(column, row);
  SetInputText(rest);
}

// ---- reading ----

void TTnGUI::SetScanParams(const std::string& v) {
  std::string rest = v;
  // The order X, Y, length is fixed by the cutting: each call takes the next token from rest.
  m_scanX = TnGuiTokenInteger(rest);
  m_scanY = TnGuiTokenInteger(rest);
  m_scanLen = TnGuiTokenInteger(rest);
}

void TTnGUI::SetTextPart(const std::string&) {
  throw RuntimeError("TeilText kann nicht gesetzt werden. Verwenden Sie bitte \"EingabeText von KVGUI\"");
}

std::string TTnGUI::TextPart() const {
  if (m_window == nullptr) return {};
  TDSP5250& d = m_window->Display();
  // A negative length would turn into a huge unsigned count and read to the end of the text; it
  // becomes 0 and gives an empty result.
  const int len = std::max(0, m_scanLen);
  // An input field starting at the scan position is read from its edit, so the result includes
  // what the user has typed since the host sent the screen. Other positions are read from
  // m_screenText.
  if (tn5250::TFieldC* f = d.FieldStartingAt(m_scanX - 1, m_scanY - 1)) {
    if (auto* edit = dynamic_cast<TGUIEdit*>(f->FEdit)) return edit->Text().substr(0, static_cast<std::size_t>(len));
  }
  // Character number n counts from 1 (n = 0 reads from the first too); clamped to the text.
  const long n = static_cast<long>(m_scanY - 1) * m_screenWidth + m_scanX - 1;
  // With a width of 80, ScanX 5 and ScanY 2, n is 80 + 5 - 1 = 84 and reading starts at index 83.
  // The check below is needed because substr throws when the start lies beyond the end.
  const long start = n > 0 ? n - 1 : 0;
  if (start >= static_cast<long>(m_screenText.size())) return {};
  std::string part = m_screenText.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(len));
  // m_screenText is in the PC's code, so each character is turned back into EBCDIC to tell whether
  // it was an attribute byte. A blank takes its place, which keeps the columns aligned.
  if (!m_attribute)
    for (char& c : part)
      if (tn5250::IsAttributeByte(base::AsciiToEbcdicByte(static_cast<unsigned char>(c)))) c = ' ';
  return part;
}

int TTnGUI::FieldCount() const { return m_window != nullptr ? static_cast<int>(m_window->Display().FieldList.size()) : 0; }

void TTnGUI::SetFieldCount(int) { throw RuntimeError("Eigenschaft kann nicht gesetzt werden"); }

std::string TTnGUI::FieldText() const {
  TDSP5250& d = RequireDisplay();
  // FieldID counts from 0. An index outside the list, such as the -1 that FindField leaves when it
  // finds nothing, reads as empty, and SetFieldText ignores it.
  if (m_fieldID < 0 || m_fieldID >= static_cast<int>(d.FieldList.size())) return {};
  auto* edit = dynamic_cast<TGUIEdit*>(d.FieldList[static_cast<std::size_t>(m_fieldID)]->FEdit);
  return edit != nullptr ? edit->Text() : std::string();
}

void TTnGUI::SetFieldText(const std::string& v) {
  TDSP5250& d = RequireDisplay();
  if (m_fieldID < 0 || m_fieldID >= static_cast<int>(d.FieldList.size())) return;
  if (auto* edit = dynamic_cast<TGUIEdit*>(d.FieldList[static_cast<std::size_t>(m_fieldID)]->FEdit)) {
    edit->SetText(v);
    edit->SetModified(true);
  }
}

vcl::TStrings* TTnGUI::FieldInfo() const {
  // The list is rebuilt on each read into one object that the component owns; a caller that keeps
  // the pointer sees the content of the latest read.
  m_fieldInfo->Clear();
  if (m_window == nullptr) {
    // Saving the form reads properties without a session, so it gets the empty list where other
    // callers get the error.
    if (ComponentState().Contains(vcl::csWriting)) return m_fieldInfo.get();
    throw RuntimeError(kTnGuiNoSession);
  }
  TDSP5250& d = m_window->Display();
  auto colours = [](std::uint8_t a, bool hash) {
    // For a reverse attribute the two colours change places: 0x21 has the class 0x20, green, and
    // gives "#FFFFFF;#008000". Labels use this form, fields the "rgb(...)" form.
    const vcl::TColor c = TnGuiInfoColour(a), fore = TnGuiReverse(a) ? vcl::clWhite : c, back = TnGuiReverse(a) ? c : vcl::clWhite;
    return hash ? TnGuiHashColour(fore) + ";" + TnGuiHashColour(back) : TnGuiRgbColour(fore) + ";" + TnGuiRgbColour(back);
  };
  for (std::size_t i = 0; i < d.LabelList.size(); ++i) {
    const tn5250::TLabelC& l = *d.LabelList[i];
    // Entry i of m_labels belongs to label i of the display. Where a control exists its real
    // visibility counts, otherwise the attribute decides.
    const bool visible = i < m_labels.size() && m_labels[i] != nullptr ? m_labels[i]->Visible() : !TnGuiNonDisplay(l.Attr);
    m_fieldInfo->Add(std::to_string(l.Col + 1) + ";" + std::to_string(l.Row + 1) + ";" + std::to_string(l.Text.size()) +
                     ";" + HostTextToPc(l.Text) + ";T;Normal;" + (TnGuiNonDisplay(l.Attr) ? "Passwort" : "Normal") + ";" +
                     colours(l.Attr, true) + ";Normal;L;" + (visible ? "Normal" : "NonDisplay"));
  }
  for (const auto& f : d.FieldList) {
    const tn5250::EditFlags flags = tn5250::EditFlagsOfFfw(f->FFW);
    auto* edit = dynamic_cast<TGUIEdit*>(f->FEdit);
    const bool visible = edit != nullptr ? edit->Visible() : true;
    // A field at column 9 and row 4 of length 10 starts its line with "10;5;10;". The text is the
    // one held by the display's field, not the content of the edit, and "E" sets the line apart
    // from a label's "T".
    m_fieldInfo->Add(std::to_string(f->Col + 1) + ";" + std::to_string(f->Row + 1) + ";" + std::to_string(f->Len) + ";" +
                     HostTextToPc(f->Text) + ";E;" + ((f->FFW & tn5250::kFfwMonocase) ? "Gross" : "Normal") + ";" +
                     (TnGuiNonDisplay(f->Attr) ? "Passwort" : "Normal") + ";" + colours(f->Attr, false) + ";" +
                     (f->Bypass() ? "gesch\xFCtzt" : "Normal") + ";" + (flags.numericOnly || flags.signedNumeric ? "R" : "L") +
                     ";" + (visible ? "Normal" : "NonDisplay"));
  }
  return m_fieldInfo.get();
}

std::string TTnGUI::PanelName() const {
  // In API-only mode the name comes from a component called "GUIPanelOld", if there is one, and
  // otherwise a fixed text is returned.
  if (!m_apiOnly) return m_panel != nullptr ? m_panel->Name() : std::string();
  vcl::TComponent* previous = ByName("GUIPanelOld");
  return previous != nullptr ? previous->Name() : "KeinGUIPanel";
}

void TTnGUI::SetNoGUILines(const std::string& v) {
  m_noGUILines = v;
  m_noGUIRows.clear();
  std::string rest = v, token;
  // The first empty token ends the list, so entries after a gap are not taken.
  for (CutNextToken(rest, token); !token.empty(); CutNextToken(rest, token)) m_noGUIRows.push_back(token);
}

bool TTnGUI::NoGUIRow(int row) const {
  // Rows are compared as text: an entry "5" matches row 5, while "05" does not.
  const std::string r = std::to_string(row);
  for (const std::string& s : m_noGUIRows)
    if (s == r) return true;
  return false;
}

void TTnGUI::SetSubFiles(vcl::TStrings* v) {
  m_subFiles->Assign(*v);
  // Assigning an empty list passes silently; anything else is discarded again and answered with a
  // message. SetWindows works alike.
  if (m_subFiles->Count() == 0) return;
  m_subFiles->Clear();
  vcl::ShowMessage("SubFiles: Aus technischen Gr\xFCnden wird dieses Feature im TnGUI nicht mehr unterst\xFCtzt.");
}

void TTnGUI::SetWindows(vcl::TStrings* v) {
  m_windows->Assign(*v);
  if (m_windows->Count() == 0) return;
  m_windows->Clear();
  vcl::ShowMessage("Windows: Aus technischen Gr\xFCnden wird dieses Feature im TnGUI nicht mehr unterst\xFCtzt.");
}

// ---- Order ----

void TTnGUI::SetOrder(const std::string& v) {
  std::string rest = v;
  const std::string word = CutOrderCommand(rest);
  if (word == "refresh") {
    // A refresh asked for while busy is dropped, not postponed.
    if (!Busy()) BuildGUIPanel();
  } else if (word == "readin" || word == "writefrom") {
    std::string record;
    CutNextToken(rest, record);
    // "readin" copies from the screen into the record, "writefrom" from the record to the screen.
    ReadIn(record, word == "readin");
  } else if (word == "fontsfrombasefont") {
    for (TGUIFonts* set : {m_guiFonts.get(), m_editFonts.get(), m_guiInversFonts.get(), m_editInversFonts.get()})
      for (int i = 0; i < kHostColours; ++i) {
        // Name and size are taken over; the colour of each slot stays.
        set->Font(i)->SetName(m_baseFont->Name());
        set->Font(i)->SetSize(m_baseFont->Size());
      }
  } else if (word == "findprevfield" || word == "findnextfield") {
    FindField(word == "findnextfield");
  } else if (word == "setfocus") {
    TDSP5250& d = RequireDisplay();
    const auto [col, row] = ScreenCursor(d);
    if (d.InputFieldAt(col, row)) {
      if (auto* edit = dynamic_cast<TGUIEdit*>(d.CurrentField->FEdit)) FocusEdit(*edit);
    } else if (m_ownerForm != nullptr) {
      // With no input field under the cursor the form's focus is taken away, so no edit keeps
      // receiving keys.
      m_ownerForm->SetActiveControl(nullptr);
    }
  } else {
    throw RuntimeError("Befehl nicht vorhanden");
  }
}

// Record field i and input field i, by position only; the pairs before a missing input
// field are copied, then the shortage is reported.
void TTnGUI::ReadIn(const std::string& name, bool toRecord) {
  TDSP5250& d = RequireDisplay();
  auto* record = dynamic_cast<TSatz*>(FindDefinitionComponent(name));
  if (record == nullptr) throw RuntimeError("Satz \"" + name + "\" nicht gefunden");
  TMemDataSet& data = record->DataSet();
  const int fields = data.FieldCount();
  for (int i = 0; i < fields; ++i) {
    if (i >= static_cast<int>(d.FieldList.size()))
      throw RuntimeError("Der Bildschirm hat nur " + std::to_string(d.FieldList.size()) + " Eingabefelder, der Satz " +
                         std::to_string(fields) + " Felder");
    auto* edit = dynamic_cast<TGUIEdit*>(d.FieldList[static_cast<std::size_t>(i)]->FEdit);
    // A field without a KV edit is passed over, but i still moves on, so the later pairs stay
    // matched.
    if (edit == nullptr) continue;
    if (toRecord) {
      data.Field(i).SetText(edit->Text());
    } else if (data.Field(i).AsText() != edit->Text()) {
      // Written just when the text differs, because setting it also marks the edit as modified.
      edit->SetText(data.Field(i).AsText());
      edit->SetModified(true);
    }
  }
}

void TTnGUI::FindField(bool forwards) {
  TDSP5250& d = RequireDisplay();
  // Stays -1 when the search finds no field.
  m_fieldID = -1;
  auto test = [&](int x) {
    // A hit puts the field into CurrentField; the loop then looks up its index for FieldID. The
    // row is that of ScanY in each call.
    if (!d.InputFieldAt(x - 1, m_scanY - 1)) return false;
    for (std::size_t i = 0; i < d.FieldList.size(); ++i)
      if (d.FieldList[i].get() == d.CurrentField) m_fieldID = static_cast<int>(i);
    return true;
  };
  if (forwards) {
    for (int x = 1; x <= m_scanX; ++x)
      if (test(x)) return;
  } else {
    // Walks left from ScanX: with a field on columns 5 to 8 and ScanX 12, columns 12 to 9 miss and
    // 8 is the first hit.
    for (int x = m_scanX; x >= 1; --x)
      if (test(x)) return;
  }
}

}  // namespace kv
