// The services the search area shares (SearchServices.h).
#include "library/search/SearchServices.h"

#include "library/Procedures.h"
#include "library/ProtabRow.h"

using namespace kvmod;

namespace kvlib::search {

// The text replaces the main dialog's caption and is not taken back here.
void Message(const char* text) {
  SetProperty("caption", Haupt_Dialog1, text);
  Call(gl_okmeldung);
}

void ShowNotice(const char* text) {
  SetProperty("caption", GL_NA_Fenster.GL_NA_Text, text);
  Call(gl_na_fenster_zeigen);
}

void HideNotice() { SetBoolProperty("visible", GL_NA_Fenster, 0); }

void RunStatement(kv4::Component* dataFile) {
  Cursor("crWarteSQL");
  try {
    SetBoolProperty("active", dataFile, 1);
  } catch (...) {
    Cursor("crStandard");
    // On success the notice stays up and hiding it is left to the caller; only a failure removes
    // it here, before the error goes on.
    HideNotice();
    throw;
  }
  Cursor("crStandard");
}

void SystemOrder(const char* order) { SetProperty("order", kvsystem, order); }

void Cursor(const char* cursor) { SetProperty("cursor", kvsystem, cursor); }

std::vector<std::string> ListLines(kv4::Component* list) {
  std::vector<std::string> lines;
  const int count = GetIntProperty("itemcount", list);
  for (int i = 0; i < count; ++i) {
    // item reads the line at itemindex, so reading moves the selection: afterwards the last line
    // is chosen, and a combo box has lost its earlier choice.
    SetIntProperty("itemindex", list, i);
    lines.push_back(TextProperty("item", list));
  }
  return lines;
}

void FillList(kv4::Component* list, std::span<const std::string> lines) {
  SetProperty("order", list, "leeren");
  for (const std::string& line : lines) SetProperty("newitem", list, line.c_str());
}

void SwitchMailTimer(bool on) {
  if (kv4::Component* timer = ProgramComponent("mail_timer")) SetBoolProperty("enabled", timer, on ? 1 : 0);
}

MailTimerPause::MailTimerPause() {
  // Without a timer m_was stays false, and the destructor switches nothing.
  if (kv4::Component* timer = ProgramComponent("mail_timer")) {
    m_was = GetBoolProperty("enabled", timer) != 0;
    SetBoolProperty("enabled", timer, 0);
  }
}

MailTimerPause::~MailTimerPause() {
  // The timer is looked up by name again, not kept as a pointer while the list was open.
  if (m_was) SwitchMailTimer(true);
}

std::string TextProperty(const char* property, kv4::Component* component) {
  return TextOf(GetProperty(property, component));
}

std::string TextField(const char* name) { return TextOf(GetCharField(name)); }

}  // namespace kvlib::search
