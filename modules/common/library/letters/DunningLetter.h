// The reminder and dunning letters of an invoice (kinds 6, 7 and 8), in the language of the
// document: the title, the invoice line, the customer-number line and the payment date
// (German letters of kinds 7 and 8 only), built from the header's values; the order program's
// fa_druckmahnung prints them on the letter form with the rest of the letter (OrderLetters.h).
// Texts are Windows-1252 bytes; nothing here calls a service.
#pragma once

#include <string>
#include <vector>

namespace kvlib::letters {

struct DunningInput {
  int kind = 6;           // 6, 7 or 8
  std::string language;   // fa_d_sprache
  long long number = 0;   // the invoice
  std::string date;       // its date, dd.mm.yyyy
  long long customer = 0;
  std::string amount;     // the amount due as text ("1250,00")
  std::string currency;
  bool remainder = false;  // a payment on account was made
  std::string dunningDate;  // dd.mm.yyyy
};

struct DunningLines {
  std::string title;
  std::string invoice;
  std::string customer;
  std::string paymentDate;  // empty: none
};

DunningLines DunningLetterLines(const DunningInput& in);

// The PROTAB row of the body texts of a language, and the memo field of a kind.
int DunningTextRow(const std::string& language);
const char* DunningTextField(int kind);

// A day dd.mm.yyyy moved by days; the text unchanged when it is no such day.
std::string DaysLater(const std::string& date, int days);

}  // namespace kvlib::letters
