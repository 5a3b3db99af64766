// The DTAUS file of the German banks' data-carrier exchange: one A record (the sender, 128
// characters), one C record per payment (384 characters: three blocks of 128) and one E
// record (the control sums, 128 characters), back to back without line ends; and the lines of
// its cover note. One writer serves every kind of file; what differs between direct debits and
// transfers is a profile (the file's kind and its text keys).
//
// Text fields hold the format's character set only: upper case, digits, blank and ". , & - /
// + * $ %"; Ä Ö Ü ß are written as DIN 66003 has them (0x5B, 0x5C, 0x5D, 0x7E); any other
// character becomes a blank. Texts are Windows-1252 bytes; nothing here calls a service.
//
//   kvlib::dtaus::File file(kvlib::dtaus::DirectDebits(), sender, false);
//   if (file.Add(payment) != kvlib::dtaus::Refusal::None) …   // nothing was added
//   const std::string bytes = file.Finish();
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace kvlib::dtaus {

// A kind of file: its letters in the A record, the text key of its C records and the one a
// setting may choose instead, and the use its cover note names.
struct Profile {
  std::string_view code;              // "LK" direct debits, "GK" transfers
  std::string_view textKey;           // five digits
  std::string_view alternateTextKey;  // empty: there is none
  std::string_view use;               // "Lastschriften"
};

const Profile& DirectDebits();
// The profile of those letters; null when there is none.
const Profile* ProfileOf(std::string_view code);

// A text in the format's character set, upper-cased, cut or filled with blanks to width.
std::string FormatText(std::string_view text, std::size_t width);
// A number right-aligned and filled with zeros to width; false when it needs more places.
bool FormatNumber(std::uint64_t value, std::size_t width, std::string& out);

// Sort codes have eight digits, account numbers at most ten.
inline constexpr std::int64_t kLowestBankCode = 10000000;
inline constexpr std::int64_t kHighestBankCode = 99999999;
inline constexpr std::int64_t kHighestAccount = 9999999999;
// An amount has eleven places of cents.
inline constexpr std::int64_t kHighestCents = 99999999999;

struct Account {
  std::int64_t bankCode = 0;
  std::int64_t number = 0;
};

// The file's sender: the firm's bank, name and place, and the day of the run (dd.mm.yyyy).
struct Sender {
  Account bank;
  std::string name;
  std::string place;
  std::string date;
};

// One payment: the other party's account and name, the purpose, the amount in cents and a
// note (the first extension; empty: none).
struct Payment {
  Account account;
  std::string name;
  std::string purpose;
  std::int64_t cents = 0;
  std::string note;
};

enum class Refusal {
  None,
  BankCode,        // not eight digits
  AccountMissing,  // below 1
  AccountTooLong,  // more than ten digits
  Amount,          // not above 0, or more than eleven places of cents
  Date,            // not dd.mm.yyyy
};

Refusal Check(const Account& account);
Refusal Check(const Payment& payment);
Refusal Check(const Sender& sender);

// The control sums of the C records written so far.
struct Sums {
  std::int64_t count = 0;
  std::int64_t cents = 0;
  std::int64_t accounts = 0;
  std::int64_t bankCodes = 0;
};

// The three records, each of a sender and a payment that passed their checks.
std::string ARecord(const Profile& profile, const Sender& sender);
std::string CRecord(const Profile& profile, const Sender& sender, const Payment& payment, bool alternateKey);
std::string ERecord(const Sums& sums);

class File {
public:
  // The sender must pass its check (std::invalid_argument otherwise).
  File(const Profile& profile, Sender sender, bool alternateKey);

  // The payment's C record, added to the sums; a refused one adds nothing.
  Refusal Add(const Payment& payment);
  const Sums& Totals() const { return m_sums; }
  // The A record, the C records and the E record.
  std::string Finish() const;

private:
  const Profile& m_profile;
  Sender m_sender;
  bool m_alternateKey;
  std::string m_records;
  Sums m_sums;
};

// Cents as the cover note and the first extension write them: "1234,50".
std::string CentsText(std::int64_t cents);

// The cover note of a finished file.
struct CoverNote {
  const Profile* profile = nullptr;
  Sender sender;
  std::string bankName;
  std::string currency;
  Sums sums;
  long long diskNumber = 0;
};
std::vector<std::string> CoverNoteLines(const CoverNote& note);

}  // namespace kvlib::dtaus
