// The texts of letters, faxes and short messages that depend on the customer alone: the
// customer number introduced in the customer's language. Nothing here calls a service.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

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
