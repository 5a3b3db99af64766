// The texts of letters, faxes and short messages that depend on the customer alone: the
// customer number introduced in the customer's language. Nothing here calls a service.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kvlib::letters {

// "Client code: " (Englisch), "Votre code client: " (Französisch), "Klantnummer: "
// (Niederlande), any other language "Ihre Kundennummer: ", then the number in decimal.
std::string CustomerNumberText(std::string_view language, std::int64_t number);

}  // namespace kvlib::letters

namespace kvlib::letters {

// The letter print's channel by the letter kind v_alpha1: "Fax" and "eMail", anything else
// a paper letter.
enum class Channel { Paper, Fax, Mail };
Channel ChannelOf(std::string_view kind);

// Prints of a letter or a short message: the count asked, none below 0, at most `most` (9 for
// letters, 20 for short messages).
int PrintsOf(int requested, int most);

// The copy line of print `made` (from 0): the writer's name and telephone on the first, then
// "<n>. Kopie".
std::string CopyLine(int made, std::string_view user, std::string_view telephone);

// The printer of the first print: the fax letterhead printer for faxes and e-mails when one is
// set (it wins), else the letterhead printer; empty: the print dialog is shown.
std::string FirstPrinter(Channel channel, std::string_view letterhead, std::string_view faxLetterhead);

}  // namespace kvlib::letters

namespace kvlib::letters {

// The short message's prefilled lines: two empty, the salutation, three empty, the closing,
// one empty, the firm and, when the system row's settings letter 3 is "N", the user's name.
std::vector<std::string> ShortMessageLines(std::string_view salutation, std::string_view closing,
                                           std::string_view firm, std::string_view user, bool withUser);
// Settings letter p (from 1) of a settings text is "N".
bool LetterIsNo(std::string_view settings, int p);

// The editor fitted to the screen: its designed 650 × 543 scaled by the smaller of the two
// factors and centred, each value cut to a whole number; unchanged (changed false) on a screen
// 800 wide or when both factors are equal.
struct EditorBounds {
  bool changed = false;
  int left = 0, top = 0, width = 650, height = 543;
};
EditorBounds ShortMessageEditorBounds(int screenWidth, int screenHeight);

// The left edge of the message lines and the signature: the smaller of the address's and the
// date block's, but 60 when both lie beyond 150.
int ShortMessageTextLeft(int addressLeft, int dateLeft);

}  // namespace kvlib::letters

namespace kvlib::letters {

// The short message's printer: the letterhead printer for letters, the fax letterhead printer
// for faxes and e-mails; empty: the print dialog.
std::string ShortMessagePrinter(Channel channel, std::string_view letterhead, std::string_view faxLetterhead);

}  // namespace kvlib::letters
