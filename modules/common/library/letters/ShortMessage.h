// The short message as a card starts it (ShortMessage.cpp): both short-message forms loaded,
// the recipient handed over, the address block filled by the card's own procedure, the editor
// run and both forms deleted again.
#pragma once

#include <string>

#include "startup/Procedure.h"

namespace kvlib::letters {

struct ShortMessageRecipient {
  std::string fax;         // v_alpha5
  std::string email;       // pr_alpha_lang1
  std::string salutation;  // v_alpha1
  std::string numberLine;  // the caption of ta_nummer
};

void SendShortMessage(const ShortMessageRecipient& to, kv4::Procedure fillBlock);

}  // namespace kvlib::letters
