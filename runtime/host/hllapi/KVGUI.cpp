// The HLLAPI host GUI component (KVGUI.h): properties, connection and notification, session
// start and stop, cursor and typing, reading the screen back.
#include "host/hllapi/KVGUI.h"

#include <chrono>
#include <stdexcept>

#include "base/AnsiCase.h"
#include "core/ComponentHelpers.h"
#include "core/ConversionServices.h"
#include "core/KeywordList.h"
#include "core/RuntimeError.h"
#include "core/StrUtils.h"

namespace kv {

namespace {

// The column titles of the Lookup list, separated by semicolons. The constructor puts them in as
// the list's first line. The \xF6 is one byte of a single-byte code page, not UTF-8.
constexpr const char* kLookupHeader =
    "| X;Y;IDText;FeldX;FeldY;ALIAS;select * ...;FeldName;BrBreite;BrH\xF6he;Tasten(@E);SuchFeld";
// Ends in a colon and a blank because the callers append the reason: an error number or the
// time-out text.
constexpr const char* kStartFailed = "Sitzung konnte nicht gestartet werden. Fehler: ";

// Takes the next token off the front of text and returns it as a number. The text is shortened in
// place, so successive calls read successive numbers and their order decides which value each one
// is.
int TokenInteger(std::string& text) {
  std::string token;
  CutNextToken(text, token);
  return services::StrToInt(token.c_str());
}

// Gives each of the kHostColours fonts the same face and size, so a colour change in the panel
// does not change the character width.
void InitGUIFonts(TGUIFonts& fonts) {
  for (int i = 0; i < kHostColours; ++i) {
    fonts.Font(i)->SetName("Courier New");
    fonts.Font(i)->SetSize(8);
  }
}

}  // namespace

// Describes the published properties for streaming and access by name. Stored false keeps host
// state and write-only commands such as Order or InputTextXY out of a saved form; otherwise
// loading the form would replay them.
const vcl::TMetaClass& TKVGUI::StaticClass() {
  using T = TKVGUI;
  using vcl::Default;
  using vcl::Prop;
  using vcl::Stored;
  static const vcl::TMetaClass meta = vcl::MetaClassOf<T, vcl::TMemo>("TKVGUI").Props({
      Prop("ModelName", &T::ModelName, &T::SetModelName),
      vcl::Event("OnChange", &T::m_onChange),
      Prop("InputText", &T::InputText, &T::SetInputText, Stored<T>{false}),
      Prop("InputTextXY", &T::InputTextXY, &T::SetInputTextXY, Stored<T>{false}),
      Prop("Session", &T::Session, &T::SetSession),
      Prop("CursorX", &T::CursorXValue, &T::SetCursorX, Stored<T>{false}),
      Prop("CursorY", &T::CursorYValue, &T::SetCursorY, Stored<T>{false}),
      Prop("ScanX", &T::ScanX, &T::SetScanX, Default{0}),
      Prop("ScanY", &T::ScanY, &T::SetScanY, Default{0}),
      Prop("ScanLen", &T::ScanLen, &T::SetScanLen, Default{0}),
      Prop("ScanParams", &T::ScanParams, &T::SetScanParams, Stored<T>{false}),
      Prop("TextPart", &T::TextPart, &T::SetTextPart, Stored<T>{false}),
      Prop("Connected", &T::Connected, &T::SetConnected, Stored<T>{false}),
      Prop("SessionMessage", &T::SessionMessageValue, &T::SetSessionMessage, Stored<T>{false}),
      Prop("RowCount", &T::RowCount, &T::SetRowCount, Default{24}),
      Prop("HideSession", &T::HideSession, &T::SetHideSession, Stored<T>{false}),
      Prop("ModelX", &T::ModelX, &T::SetModelX, Default{0}),
      Prop("ModelY", &T::ModelY, &T::SetModelY, Default{0}),
      Prop("StatusLabelName", &T::StatusLabelName, &T::SetStatusLabelName),
      vcl::Event("OnStartPage", &T::m_onStartPage),
      vcl::Event("OnEndPage", &T::m_onEndPage),
      Prop("AutoBuild", &T::AutoBuild, &T::SetAutoBuild, Default{true}),
      Prop("Active", &T::Active, &T::SetActive, Default{true}),
      Prop("ModelDefs", &T::ModelDefs, &T::SetModelDefs),
      Prop("KeyCodes", &T::KeyCodes, &T::SetKeyCodes),
      Prop("Lookup", &T::Lookup, &T::SetLookup),
      Prop("DefaultModel", &T::DefaultModel, &T::SetDefaultModel),
      Prop("EditFont", &T::EditFont, &T::SetEditFont),
      Prop("LabelFont", &T::LabelFont, &T::SetLabelFont),
      Prop("MenueItemFont", &T::MenueItemFont, &T::SetMenueItemFont),
      Prop("DoublePoints", &T::DoublePoints, &T::SetDoublePoints, Default{false}),
      Prop("HighIntensityColor", &T::HighIntensityColor, &T::SetHighIntensityColor, Default{vcl::clRed}),
      Prop("WindowColor", &T::WindowColor, &T::SetWindowColor, Default{vcl::clBtnFace}),
      Prop("RowHeight", &T::RowHeight, &T::SetRowHeight, Default{25}),
      Prop("WindowCaption", &T::WindowCaption, &T::SetWindowCaption),
      Prop("ButtonLines", &T::ButtonLines, &T::SetButtonLines),
      Prop("MenuLines", &T::MenuLines, &T::SetMenuLines),
      Prop("Order", &T::Order, &T::SetOrder, Stored<T>{false}),
      Prop("BtnOnPanel", &T::BtnOnPanel, &T::SetBtnOnPanel, Default{false}),
      Prop("ColSepColor", &T::ColSepColor, &T::SetColSepColor, Default{vcl::clYellow}),
      Prop("ColSepFont", &T::ColSepFont, &T::SetColSepFont),
      Prop("ScreenWidth", &T::ScreenWidth, &T::SetScreenWidth, Default{80}),
      Prop("EnterAtReturn", &T::EnterAtReturn, &T::SetEnterAtReturn, Default{true}),
      Prop("UnderlineIntensive", &T::UnderlineIntensive, &T::SetUnderlineIntensive, Default{vcl::clWindow}),
      Prop("ScanMenu", &T::ScanMenu, &T::SetScanMenu, Default{true}),
      Prop("MenuImageName", &T::MenuImageName, &T::SetMenuImageName),
      Prop("Delay", &T::Delay, &T::SetDelay, Default{0}),
      Prop("DelayESC", &T::DelayESC, &T::SetDelayESC, Default{0}),
      Prop("PanelName", &T::PanelName, &T::SetPanelName, Stored<T>{false}),
      Prop("PanelColor", &T::PanelColor, &T::SetPanelColor, Default{vcl::clBtnFace}),
      Prop("ShowMenueItems", &T::ShowMenueItems, &T::SetShowMenueItems, Default{false}),
      Prop("Caret", &T::Caret, &T::SetCaret),
      Prop("MenuHint", &T::MenuHint, &T::SetMenuHint),
      Prop("ProtectAsField", &T::ProtectAsField, &T::SetProtectAsField, Default{false}),
      Prop("DirectMode", &T::DirectMode, &T::SetDirectMode, Default{true}),
      Prop("APIOnly", &T::APIOnly, &T::SetAPIOnly, Default{false}),
      Prop("Ctl3DEver", &T::Ctl3DEver, &T::SetCtl3DEver, Default{false}),
  });
  return meta;
}

// The lists, fonts and palettes are created before the body runs and live as long as the
// component. The getters hand out their raw pointers and the setters copy into them, so none of
// them may be null.
TKVGUI::TKVGUI(vcl::TComponent* owner)
    : vcl::TMemo(owner),
      m_modelDefs(std::make_unique<vcl::TStringList>()),
      m_keyCodes(std::make_unique<vcl::TStringList>()),
      m_lookup(std::make_unique<vcl::TStringList>()),
      m_editFont(std::make_unique<vcl::TFont>()),
      m_labelFont(std::make_unique<vcl::TFont>()),
      m_menuFont(std::make_unique<vcl::TFont>()),
      m_colSepFont(std::make_unique<vcl::TFont>()),
      m_guiInversColors(std::make_unique<TGUIColors>()),
      m_guiInversFonts(std::make_unique<TGUIFonts>()),
      m_guiFonts(std::make_unique<TGUIFonts>()) {
  SetColor(vcl::clBlack);
  Font()->SetName("Courier New");
  Font()->SetSize(8);
  Font()->SetColor(vcl::TColor(0x00FF00));
  // Without wrapping, one screen row stays one memo line. SessionMessage depends on this when it
  // takes line index 23 as row 24.
  SetWordWrap(false);
  SetReadOnly(true);
  SetWantTabs(true);
  for (vcl::TFont* f : {m_editFont.get(), m_labelFont.get(), m_colSepFont.get()}) {
    f->SetName("Courier New");
    f->SetSize(10);
  }
  m_menuFont->SetName("Arial");
  m_menuFont->SetSize(7);
  m_menuFont->SetColor(vcl::clWhite);
  InitGUIFonts(*m_guiFonts);
  InitGUIFonts(*m_guiInversFonts);
  m_lookup->Add(kLookupHeader);
  // The callback only queues a notification. The panel is built later from the message loop, not
  // inside the HLLAPI call that delivered the host record.
  m_client.OnHostUpdate = [this] { PostNotification(); };
}

// Disconnecting makes host calls that may throw, and an exception leaving a destructor would end
// the program, so it is swallowed here. The hooked form can outlive the component; its key handler
// is cleared so that it no longer calls into freed memory.
TKVGUI::~TKVGUI() {
  try {
    SetConnected(false);
  } catch (...) {
  }
  if (m_hookedForm != nullptr && !m_hookedForm->IsDestroying()) {
    m_hookedForm->OnKeyPress() = {};
    m_hookedForm->RemoveFreeNotification(this);
  }
}

// The form, panel, timer and control pointers do not keep their targets alive. When one of these
// components is removed, every pointer to it is cleared here, which is why the other methods test
// for null before use.
void TKVGUI::Notification(vcl::TComponent* component, vcl::TOperation operation) {
  vcl::TMemo::Notification(component, operation);
  if (operation != vcl::opRemove) return;
  if (component == m_panelForm) m_panelForm = nullptr;
  if (component == m_hookedForm) m_hookedForm = nullptr;
  if (component == m_mainPanel) m_mainPanel = nullptr;
  if (component == m_buttonPanel) m_buttonPanel = nullptr;
  if (component == m_focusTarget) m_focusTarget = nullptr;
  if (component == m_notifyTimer) m_notifyTimer = nullptr;
  std::erase(m_temporary, component);
}

// ---- HLLAPI calls ----

int TKVGUI::Hllapi(int function, std::string& data, int length, int rcIn) {
  // hllapi::Call takes function, length and return code by reference and writes its results back
  // into these members. ReadCursor picks up the row and column from m_length and m_rc, so results
  // must be read before the next call overwrites them.
  m_function = function;
  m_length = length;
  m_rc = rcIn;
  hllapi::Call(m_client, m_function, data, m_length, m_rc);
  return m_rc;
}

// For fixed texts whose reply data is not needed, since the buffer is local. The text ends at its
// first NUL, so the session control strings with embedded NULs must use the other overload.
int TKVGUI::Hllapi(int function, const char* text) {
  std::string data = text;
  return Hllapi(function, data, static_cast<int>(data.size()));
}

// Only the first character of the session name counts, in lower case: "B" gives 'b'. An empty name
// gives 'a', so callers that need a real session check m_session themselves, as Connect does.
char TKVGUI::SessionLetter() const { return m_session.empty() ? 'a' : base::AnsiLowerChar(m_session[0]); }

// Sends the text in one call, on a copy because the entry may change its buffer. The return code
// is not passed on; it stays in m_rc until the next call.
void TKVGUI::SendKey(const std::string& keys) {
  std::string data = keys;
  Hllapi(3, data, static_cast<int>(keys.size()));
}

// ---- connection ----

void TKVGUI::SetConnected(bool v) {
  if (ComponentState().Contains(vcl::csLoading)) return;
  if (v && !m_connected) Connect();
  else if (!v && m_connected) Disconnect();
}

// A missing session name or binding throws, but a refused connect returns quietly with m_connected
// still false. The start loops use that difference: they try again on a refusal and let the
// exceptions through.
void TKVGUI::Connect() {
  const hllapi::Binding& b = hllapi::TheBinding();
  if (m_session.empty()) throw RuntimeError("Sitzungsname fehlt.");
  if (!b.bound) throw RuntimeError("Verbindung konnte nicht hergestellt werden. Starten Sie GUI Setup.");
  std::string connect = std::string(1, SessionLetter()) + std::string(63, ' ');
  if (Hllapi(1, connect, 1) != 0) return;
  m_connected = true;
  // The timer is made at the first connect and reused afterwards. It stays off until
  // PostNotification switches it on, so an idle connection causes no ticks.
  if (m_notifyTimer == nullptr) {
    m_notifyTimer = new vcl::TTimer(this);
    m_notifyTimer->SetEnabled(false);
    m_notifyTimer->SetInterval(1);
    m_notifyTimer->SetOnTimer(vcl::TNotifyEvent([this](vcl::TObject*) { NotificationTick(); }));
  }
  // Notifications counted before this connection must not lead to builds for it.
  m_pendingNotifications = 0;
  if (b.family == hllapi::Family::WinHllapi) Hllapi(23, "aA    P");
  Hllapi(9, "NORESET ");
  if (b.family == hllapi::Family::Pcs) {
    // Four blanks, "M", three blanks, the window handle, "P".
    const auto handle = static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(this));
    std::string start = "    M   ";
    // The low 32 bits of the component's address fill the four handle bytes, low byte first:
    // 0x12345678 goes in as 78 56 34 12. The updates themselves come back through OnHostUpdate.
    for (int i = 0; i < 4; ++i) start += static_cast<char>((handle >> (8 * i)) & 0xFF);
    start += 'P';
    Hllapi(23, start, 16);
  }
  // The previous hook is kept so that Disconnect can put it back. The new one captures this and
  // must therefore not stay installed beyond the connection.
  m_savedHook = vcl::SetApplicationMessageHook([this](vcl::HookMessage& m, bool& handled) { AppMessage(m, handled); });
  BuildPanel(true);
}

// Undoes Connect: the hook goes back first and the state is cleared before the host is told, so a
// late tick finds m_connected false and builds nothing. Notification is stopped (25) before the
// session is released (2). The return codes are ignored, and the component counts as disconnected
// either way.
void TKVGUI::Disconnect() {
  vcl::SetApplicationMessageHook(std::move(m_savedHook));
  // A moved-from hook has no defined content, so it is emptied explicitly.
  m_savedHook = nullptr;
  m_connected = false;
  m_pendingNotifications = 0;
  if (m_notifyTimer != nullptr) m_notifyTimer->SetEnabled(false);
  // The component's own session, whatever letter it has.
  std::string stop = std::string(1, SessionLetter()) + "   ";
  Hllapi(25, stop, 4);
  std::string data = stop;
  Hllapi(2, data, 4);
}

// The registered message to the component's own window: it arrives from the message loop.
void TKVGUI::PostNotification() {
  // Each host record counts separately: three records before the first tick lead to three ticks,
  // each taking one off the count.
  ++m_pendingNotifications;
  if (m_notifyTimer != nullptr) m_notifyTimer->SetEnabled(true);
}

void TKVGUI::NotificationTick() {
  if (m_pendingNotifications > 0) --m_pendingNotifications;
  // The timer is switched off before the build. A host record arriving during BuildPanel switches
  // it on again through PostNotification; switching off afterwards would lose that update.
  if (m_pendingNotifications == 0 && m_notifyTimer != nullptr) m_notifyTimer->SetEnabled(false);
  if (!m_connected) return;
  BuildPanel(true);
}

// ---- Order ----

void TKVGUI::SetOrder(const std::string& v) {
  std::string rest = v;
  // Cuts the command word off rest, so that what remains is the profile name for startsession. The
  // comparisons below are with lower-case words.
  const std::string word = CutOrderCommand(rest);
  if (word == "startsession") {
    StartSession(rest);
  } else if (word == "stopsession") {
    StopSession();
  } else if (word == "showsession") {
    SetHideSession(false);
  } else if (word == "hidesession") {
    SetHideSession(true);
  } else {
    throw RuntimeError("Befehl \"" + base::AnsiUpperCase(v) + "\" nicht unterst\xFCtzt");
  }
}

// Always throws, which is how the waiting loops end. The literal is split because a hex escape
// takes in every hex digit that follows: unsplit, the "be" after \xFC would become part of the
// number.
void TKVGUI::TimeOutStart() { throw RuntimeError(std::string(kStartFailed) + "Zeit\xFC" "berschreitung"); }

// Starts the host session of a profile and returns once the component is connected, otherwise it
// throws. With Pcs the session manager starts it and the session list shows when it is there; with
// WinHllapi, function 0 does the start and a timer repeats the connect.
void TKVGUI::StartSession(const std::string& profile) {
  const hllapi::Binding& b = hllapi::TheBinding();
  if (!b.bound) throw RuntimeError("Verbindung konnte nicht hergestellt werden. Starten Sie GUI Setup.");
  // One deadline of 30 seconds covers all the waiting in this method, not each loop separately.
  // The steady clock keeps it unaffected by changes of the system time.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(hllapi::kSessionStartMs);
  auto late = [&] { return std::chrono::steady_clock::now() >= until; };
  if (b.family == hllapi::Family::Pcs) {
    if (!b.sessionManager)
      throw RuntimeError("Sitzung konnte nicht gestartet werden: Router " + std::to_string(b.router) +
                         " hat keine Sitzungsverwaltung.");
    // Counted before the start, because a higher count is the sign that the new session exists:
    // with 2 sessions before, the loop below waits for 3.
    const int before = hllapi::QuerySessionList(nullptr);
    char letter = 0;
    const int error = hllapi::StartSession(profile, letter);
    if (error > 0) throw RuntimeError(kStartFailed + std::to_string(error));
    while (hllapi::QuerySessionList(nullptr) <= before) {
      if (late()) TimeOutStart();
      WaitProcessingMessages(1000);
    }
    std::string list;
    const int count = hllapi::QuerySessionList(&list);
    // The last entry is taken as the new session. Entries are 8 bytes long with the letter first,
    // so with 3 sessions the letter is read at offset 16.
    if (count > 0) m_session = std::string(1, list[static_cast<std::size_t>(count - 1) * 8]);
    while (!m_connected) {
      vcl::Application().ProcessMessages();
      // A refused connect leaves m_connected false and the loop tries again. The time is checked
      // only after a failed attempt, so a connect that succeeds late still counts.
      SetConnected(true);
      if (!m_connected && late()) TimeOutStart();
    }
    return;
  }
  // The control string is a NUL where the session letter will be returned, the start code 1, the
  // profile name and a closing NUL.
  std::string control = std::string(1, '\0') + '\x01' + profile + '\0';
  const int rc = Hllapi(0, control, 0);
  // The first byte still being NUL means that no session letter came back, so the start failed.
  if (control[0] == '\0') throw RuntimeError(kStartFailed + std::to_string(rc));
  // StopSession has to name the same profile again in its control string.
  m_profile = profile;
  // A session name set beforehand is kept; only an empty one is filled from the returned letter.
  if (m_session.empty()) m_session = std::string(1, base::AnsiUpperChar(control[0]));
  auto* retry = new vcl::TTimer(this);
  retry->SetInterval(500);
  retry->SetOnTimer(vcl::TNotifyEvent([this](vcl::TObject*) { SetConnected(true); }));
  // Deletes the retry timer on every way out, including the time-out exception. Left alive, it
  // would go on connecting every half second.
  struct Free {
    vcl::TTimer* t;
    ~Free() { delete t; }
  } free{retry};
  SetConnected(true);
  // The connect attempts come from the retry timer, which can only fire while
  // WaitProcessingMessages handles messages.
  while (!m_connected) {
    if (late()) TimeOutStart();
    WaitProcessingMessages(50);
  }
}

// Disconnects first, so that functions 25 and 2 still reach an existing session, then stops it.
// Without a binding, or with a Pcs router that has no session manager, only the disconnect
// happens.
void TKVGUI::StopSession() {
  const char letter = SessionLetter();
  SetConnected(false);
  const hllapi::Binding& b = hllapi::TheBinding();
  if (!b.bound) return;
  if (b.family == hllapi::Family::Pcs) {
    if (b.sessionManager) hllapi::StopSession(letter);
    return;
  }
  std::string control = std::string(1, letter) + '\x02' + m_profile + '\0';
  Hllapi(0, control, 0);
}

// Ignored in the designer, where even the flag stays as it was. At run time the flag is kept even
// if the session has no open window to show or hide.
void TKVGUI::SetHideSession(bool v) {
  if (ComponentState().Contains(vcl::csDesigning)) return;
  ShowSessionWindow(!v);
  m_hideSession = v;
}

void TKVGUI::ShowSessionWindow(bool show) {
  if (vcl::TCustomForm* w = hllapi::SessionWindow(SessionLetter())) w->SetVisible(show);
}

// ---- cursor and typing ----

int TKVGUI::ReadCursor() {
  if (ComponentState().Contains(vcl::csDesigning)) return m_cursorCol;
  std::string none;
  Hllapi(7, none, 0);
  m_cursorPos = m_length;
  const bool pcs = hllapi::TheBinding().family == hllapi::Family::Pcs;
  // The two families expect different layouts: Pcs the session name, three blanks and "P",
  // WinHllapi the letter directly followed by "P".
  std::string convert = pcs ? std::string(1, m_session.empty() ? 'A' : m_session[0]) + "   P"
                            : std::string(1, SessionLetter()) + "P";
  Hllapi(99, convert, 0, m_cursorPos);
  m_cursorCol = m_rc;
  m_cursorRow = m_length;
  return m_cursorCol;
}

int TKVGUI::CursorX() { return ReadCursor(); }

int TKVGUI::CursorY() {
  ReadCursor();
  return m_cursorRow;
}

// The host only knows linear positions, so the current row is read first and kept: row 5 and
// column 10 at width 80 give 4 * 80 + 10 = 330. Reading again afterwards stores where the cursor
// really is.
void TKVGUI::SetCursorX(int v) {
  ReadCursor();
  std::string none;
  Hllapi(40, none, m_length, (m_cursorRow - 1) * m_screenWidth + v);
  ReadCursor();
}

// The counterpart of SetCursorX: it keeps the column just read and replaces the row.
void TKVGUI::SetCursorY(int v) {
  ReadCursor();
  std::string none;
  Hllapi(40, none, m_length, (v - 1) * m_screenWidth + m_cursorCol);
  ReadCursor();
}

void TKVGUI::SetInputText(const std::string& v) {
  m_inputText = v;
  SendKey(v);
}

// Takes column, row and text in that order. From row 1, column 10 and row 5 move the cursor first
// to position 10 and then to 330, because each setter keeps the other coordinate. What is left of
// the string is typed there.
void TKVGUI::SetInputTextXY(const std::string& v) {
  std::string rest = v;
  const int column = TokenInteger(rest);
  const int row = TokenInteger(rest);
  SetCursorX(column);
  SetCursorY(row);
  SetInputText(rest);
}

// ---- reading ----

void TKVGUI::SetModelName(const std::string& v) {
  // A name differing only in case counts as the same and keeps the current form. A real change
  // drops the pointer without freeing the form.
  if (base::AnsiSameText(v, m_modelName)) return;
  m_modelName = v;
  m_panelForm = nullptr;
}

void TKVGUI::SetScanParams(const std::string& v) {
  std::string rest = v;
  m_scanX = TokenInteger(rest);
  m_scanY = TokenInteger(rest);
  m_scanLen = TokenInteger(rest);
}

std::string TKVGUI::TextPart() const {
  // Positions count from 1, the string from 0: column 5 of row 2 at width 80 is position 85, index
  // 84. A start outside the image or a length of zero or less gives an empty text; a length
  // running past the end is cut there.
  const long position = static_cast<long>(m_scanY - 1) * m_screenWidth + m_scanX;
  if (position < 1 || m_scanLen <= 0 || position > static_cast<long>(m_storedAttrs.size())) return {};
  return m_storedAttrs.substr(static_cast<std::size_t>(position - 1), static_cast<std::size_t>(m_scanLen));
}

void TKVGUI::SetTextPart(const std::string&) {
  // The property can only be read; typing goes through InputText.
  throw RuntimeError("TeilText kann nicht gesetzt werden. Verwenden Sie bitte \"EingabeText von KVGUI\"");
}

std::string TKVGUI::SessionMessage() {
  // Index 23 is row 24 of the screen. With fewer lines in the memo the message is empty.
  std::string line = Lines()->Count() > 23 ? Lines()->Get(23) : std::string();
  while (!line.empty() && line.back() == ' ') line.pop_back();
  // Trailing blanks are already gone, so a blank row is an empty string by now and the erase
  // removes nothing.
  line.erase(0, line.find_first_not_of(' ') == std::string::npos ? line.size() : line.find_first_not_of(' '));
  m_sessionMessage = line;
  return line;
}

std::string TKVGUI::PanelName() const { return m_mainPanel != nullptr ? m_mainPanel->Name() : std::string(); }

void TKVGUI::SetActive(bool v) {
  m_active = v;
  if (v && m_connected) {
    // Waiting messages are handled first, so that the full build reads the host after them.
    vcl::Application().ProcessMessages();
    BuildPanel(true);
  }
}

// ---- the 3270 component ----

const vcl::TMetaClass& TKVHostGui::StaticClass() {
  static const vcl::TMetaClass meta = vcl::MetaClassOf<TKVHostGui, TKVGUI>("TKVHostGui");
  return meta;
}

TKVHostGui::TKVHostGui(vcl::TComponent* owner) : TKVGUI(owner) { m_kind = TerminalKind::k3270; }

// While a form is loading, the value goes to the base class, which ignores it, so a form that
// names Connected still loads. Afterwards, switching on throws and switching off works as in the
// base class.
void TKVHostGui::SetConnected(bool v) {
  if (v && !ComponentState().Contains(vcl::csLoading))
    throw RuntimeError("F\xFCr 3270-Sitzungen gibt es auf diesem System keinen Emulator.");
  TKVGUI::SetConnected(v);
}

}  // namespace kv
