// The telnet terminal window (TN400Form.h).
#include "host/tn5250/TN400Form.h"

#include <stdexcept>

#include "core/Interpreter.h"
#include "vcl/Dialogs.h"

namespace kv {

// Joins the 5250 display, the telnet session and the owning GUI component in one window. The
// constructor builds the display first, then the session that refers to it, and hooks up the
// callbacks; RemoteSystem1Click settles the host and connects. From then on the session and the
// display report back: EndUpdate passes a finished screen to the owner, and Ended runs the
// teardown. m_gui may be null, in which case the window works without an owner and those
// notifications go no further.
const vcl::TMetaClass& TTN400Form::StaticClass() {
  static const vcl::TMetaClass meta = vcl::MetaClassOf<TTN400Form, vcl::TForm>("TTN400Form");
  return meta;
}

TTN400Form::TTN400Form(vcl::TComponent* owner, TnGuiOwner* gui) : vcl::TForm(owner), m_gui(gui) {
  SetName("TN400Form");
  SetCaption("Telnet/400");
  SetBounds(268, 166, 648, 462);
  SetBorderIcons(vcl::TBorderIcons{vcl::biSystemMenu, vcl::biMinimize});
  SetPosition(vcl::poDefaultPosOnly);
  Font()->SetName("MS Sans Serif");
  Font()->SetHeight(-11);
  StatusBar1 = new vcl::TPanel(this);
  StatusBar1->SetName("StatusBar1");
  StatusBar1->SetParent(this);
  StatusBar1->SetAlign(vcl::alBottom);
  StatusBar1->SetHeight(25);
  StatusBar1->SetAlignment(vcl::taLeftJustify);
  StatusBar1->SetCaption("");

  m_display = new TDSP5250(this);
  m_display->SetName("DSP5250");
  m_display->SetParent(this);
  m_session = std::make_unique<tn5250::Session>(*m_display, this);
  m_display->OnEndUpdate = [this] { EndUpdate(); };
  m_session->OnStatus = [this](const std::string& text) { StatusBar1->SetCaption(text); };
  m_session->OnMessage = [](const std::string& text) { vcl::ShowMessage(text); };
  m_session->OnRecordErrors = [](const std::string& text) {
    vcl::Application().ShowException(std::runtime_error(text));
  };
  m_session->OnEnded = [this](bool error) { Ended(error); };
  // The settings come before FitForm, because the font size they may set decides how large the
  // display is when it is fitted.
  ApplySettings(tn5250::ReadTn400Settings(tn5250::Tn400IniPath(ProgramPath())));
  m_display->FitForm();
  OnResize() = vcl::TNotifyEvent([this](vcl::TObject*) { m_display->FitForm(); });
}

TTN400Form::~TTN400Form() {
  // The session refers to the display, which this form owns as a component, so it has to go before
  // the base destructor frees the owned components.
  m_session.reset();
}

void TTN400Form::ApplySettings(const tn5250::Tn400Settings& settings) {
  TDSP5250& d = *m_display;
  if (auto size = settings.Integer("FontSize")) d.Font()->SetSize(*size);
  if (auto left = settings.Integer("Left")) SetLeft(*left);
  if (auto top = settings.Integer("Top")) SetTop(*top);
  const struct {
    const char* key;
    void (TDSP5250::*set)(vcl::TColor);
  } colours[] = {{"Blink", &TDSP5250::SetBlink}, {"Blue", &TDSP5250::SetBlue},   {"Green", &TDSP5250::SetGreen},
                 {"Pink", &TDSP5250::SetPink},   {"Red", &TDSP5250::SetRed},     {"Turquoise", &TDSP5250::SetTurquoise},
                 {"White", &TDSP5250::SetWhite}, {"Yellow", &TDSP5250::SetYellow}};
  if (auto black = settings.Integer("Black")) d.SetColor(static_cast<vcl::TColor>(*black));
  // A key missing from the INI file leaves its colour as it was. "Black" stands apart from this
  // table because it sets the control's own Color.
  for (const auto& c : colours)
    if (auto v = settings.Integer(c.key)) (d.*c.set)(static_cast<vcl::TColor>(*v));
  m_sysName = settings.sysName;
}

void TTN400Form::RemoteSystem1Click() {
  if (m_gui != nullptr) {
    DeviceName = m_gui->DevName();
    if (HostName.empty()) HostName = m_gui->Host();
  }
  // One connection: the INI's system stands in for the question, it does not connect twice.
  if (HostName.empty()) HostName = m_sysName;
  // The order of sources is a HostName already set, the owner's host, the INI's system, then the
  // question. Cancelling the question gives an empty name and no connection is tried.
  if (HostName.empty()) HostName = AskHostText("Host Name", "AS/400 : ", 255).value_or("");
  if (HostName.empty()) return;
  m_session->SetDeviceName(DeviceName);
  m_session->Connect(HostName, m_gui != nullptr ? m_gui->Port() : 23);
}

void TTN400Form::Quit1Click() {
  m_session->Socket().SetActive(false);
  vcl::Application().Terminate();
}

void TTN400Form::KeyDown(std::uint16_t& key, vcl::TShiftState shift) {
  if (key == tn5250::kVkF10) {
    // KeyDown takes its key by reference, so the display gets a copy; key = 0 then marks the key
    // as used.
    std::uint16_t f10 = tn5250::kVkF10;
    m_display->KeyDown(f10, {});
    key = 0;
    return;
  }
  vcl::TForm::KeyDown(key, shift);
}

void TTN400Form::EndUpdate() {
  m_display->GUIEdits = true;
  if (m_gui != nullptr) m_gui->RebuildPanel();
}

// The steps in their order; the owner's reference is read before Connected := False lets
// it release this window (which it frees only after the notification has returned).
void TTN400Form::Ended(bool error) {
  TnGuiOwner* gui = m_gui;
  TSocket& socket = m_session->Socket();
  if (gui != nullptr) {
    gui->SetConnected(false);
    gui->FreeContainer();
  }
  SetCursor(vcl::crDefault);
  // The socket reference is still valid after SetConnected(false), since Release postpones the
  // freeing of this window.
  if (error) socket.SetActive(false);
  if (gui != nullptr) gui->RaiseError();
}

}  // namespace kv
