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
