// What the search lists, the field search, the selection dialog and the marking share of the
// services: messages, the notice, the System component's orders and cursor, the lines of a
// list, the mail timer of the program's card. Kept apart from the rules, which call nothing.
#pragma once

#include <span>
#include <string>
#include <vector>

#include "library/LibraryHandles.h"

namespace kvlib::search {

// The message through gl_okmeldung with the text as haupt_dialog1's caption.
void Message(const char* text);
// The notice window with the text, shown at once; and hidden again.
void ShowNotice(const char* text);
void HideNotice();

// The data file's statement runs under the wait cursor. An engine error reaches the error box
// all the same, but the notice and the wait cursor do not stay behind it.
void RunStatement(kv4::Component* dataFile);

void SystemOrder(const char* order);
void Cursor(const char* cursor);

// The lines of a list (memo, combo box) and a list filled anew with lines.
std::vector<std::string> ListLines(kv4::Component* list);
void FillList(kv4::Component* list, std::span<const std::string> lines);

// The card's mail timer, off while a dialog of the library is open; a program without one has
// nothing to switch.
void SwitchMailTimer(bool on);
// The mail timer off while a list is open, and as it was afterwards (a list of the notes form
// finds it off already).
class MailTimerPause {
public:
  MailTimerPause();
  ~MailTimerPause();
  MailTimerPause(const MailTimerPause&) = delete;
  MailTimerPause& operator=(const MailTimerPause&) = delete;

private:
  bool m_was = false;
};

// A text property or field as a string (null is the empty text).
std::string TextProperty(const char* property, kv4::Component* component);
std::string TextField(const char* name);

}  // namespace kvlib::search
