// The DTAUS records and the cover note (Dtaus.h).
#include "library/dtaus/Dtaus.h"

#include <algorithm>
#include <array>
#include <stdexcept>

namespace kvlib::dtaus {

namespace {

// Builds the fixed-width records of a payment file and the lines of its cover note. The Append
// helpers write each field at its exact width onto one string, and ARecord, AppendCRecord and
// ERecord are plain sequences of them, so a changed width shifts the fields after it. A File
// checks its sender on construction and each payment in Add, which appends a C record and then
// updates the sums; Finish joins the three parts. The second use text is split into two literals
// because the hex escape would otherwise swallow the letters b and e.
constexpr Profile kProfiles[] = {
    {"LK", "04000", "05000", "Lastschriften"},
    {"GK", "51000", "", "\xDC" "berweisungen"},
};

// The most C records and the largest sums the E record has places for.
constexpr std::int64_t kHighestCount = 9999999;
// Thirteen nines, the width ERecord gives the cents; kHighestSum has seventeen for the accounts. A
// limit raised without its width would let AppendDigits throw in Finish.
constexpr std::int64_t kHighestCentsSum = 9999999999999;
constexpr std::int64_t kHighestSum = 99999999999999999;

constexpr char Upper(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<char>(c - 'a' + 'A');
  if (c == 0xE4) return static_cast<char>(0xC4);
  if (c == 0xF6) return static_cast<char>(0xD6);
  if (c == 0xFC) return static_cast<char>(0xDC);
  return static_cast<char>(c);
}

// Expects a capital: a small letter would fall to the default and become a blank, so Upper has to
// run first.
constexpr char InCharacterSet(char upper) {
  const auto c = static_cast<unsigned char>(upper);
  if ((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return upper;
  switch (c) {
    case ' ': case '.': case ',': case '&': case '-': case '/': case '+': case '*': case '$': case '%': return upper;
    case 0xC4: return 0x5B;  // Ä
    case 0xD6: return 0x5C;  // Ö
    case 0xDC: return 0x5D;  // Ü
    case 0xDF: return 0x7E;  // ß
    default: return ' ';
  }
}

// Each byte as a record's text holds it.
constexpr std::array<char, 256> kRecordBytes = [] {
  std::array<char, 256> bytes{};
  for (std::size_t c = 0; c < bytes.size(); ++c) bytes[c] = InCharacterSet(Upper(static_cast<unsigned char>(c)));
  return bytes;
}();

// The records are built by appending to one string, field after field, with no string of
// each field's own: a file of thousands of C records spent most of its time on those. A
// field is widened once and written in place, not appended byte by byte.
void AppendDigits(std::string& out, std::int64_t value, std::size_t width) {
  char digits[20];
  std::size_t n = 0;
  auto v = static_cast<std::uint64_t>(value);
  do {
    digits[n++] = static_cast<char>('0' + v % 10);
    v /= 10;
  } while (v != 0);
  // Tested before out grows, so a refused number leaves the string unchanged. A negative value has
  // gone through the loop as a large unsigned one of at most 20 digits, which the buffer holds.
  if (value < 0 || n > width) throw std::invalid_argument("DTAUS: Zahl passt nicht in ihr Feld");
  const std::size_t end = out.size() + width;
  out.resize(end, '0');
  // The digits were collected lowest first, so they go in from the right: 50 at width 4 is held as
  // 0, 5 and lands as 0050.
  for (std::size_t k = 0; k < n; ++k) out[end - 1 - k] = digits[k];
}

void AppendText(std::string& out, std::string_view text, std::size_t width) {
  const std::size_t taken = std::min(text.size(), width);
  const std::size_t at = out.size();
  out.resize(at + width, ' ');
  // The unsigned cast matters: where char is signed, a byte such as 0xE4 would index before the
  // table.
  for (std::size_t i = 0; i < taken; ++i) out[at + i] = kRecordBytes[static_cast<unsigned char>(text[i])];
}

void AppendBlanks(std::string& out, std::size_t n) { out.append(n, ' '); }

// dd.mm.yyyy as DDMMYY.
void AppendShortDate(std::string& out, const std::string& date) {
  // Reads fixed positions, so the date must have passed Check: 05.11.2031 becomes 051131.
  out.append(date, 0, 2).append(date, 3, 2).append(date, 8, 2);
}

void AppendExtension(std::string& out, std::string_view text) {
  out += "02";
  AppendText(out, text, 27);
}

}  // namespace

const Profile& DirectDebits() { return kProfiles[0]; }

const Profile* ProfileOf(std::string_view code) {
  for (const Profile& p : kProfiles)
    if (p.code == code) return &p;
  return nullptr;
}

std::string FormatText(std::string_view text, std::size_t width) {
  std::string out;
  out.reserve(width);
  AppendText(out, text, width);
  return out;
}

bool FormatNumber(std::uint64_t value, std::size_t width, std::string& out) {
  std::string digits = std::to_string(value);
  if (digits.size() > width) return false;
  out = std::string(width - digits.size(), '0') + digits;
  return true;
}

Refusal Check(const Account& account) {
  if (account.bankCode < kLowestBankCode || account.bankCode > kHighestBankCode) return Refusal::BankCode;
  if (account.number < 1) return Refusal::AccountMissing;
  if (account.number > kHighestAccount) return Refusal::AccountTooLong;
  return Refusal::None;
}

Refusal Check(const Payment& payment) {
  if (const Refusal r = Check(payment.account); r != Refusal::None) return r;
  if (payment.cents < 1 || payment.cents > kHighestCents) return Refusal::Amount;
  return Refusal::None;
}

Refusal Check(const Sender& sender) {
  if (const Refusal r = Check(sender.bank); r != Refusal::None) return r;
  const std::string& d = sender.date;
  const auto digit = [&](std::size_t i) { return d[i] >= '0' && d[i] <= '9'; };
  // The size test must come first: it keeps the indexing here and in digit within the string.
  if (d.size() != 10 || d[2] != '.' || d[5] != '.') return Refusal::Date;
  for (std::size_t i : {0, 1, 3, 4, 6, 7, 8, 9})
    if (!digit(i)) return Refusal::Date;
  return Refusal::None;
}

std::string ARecord(const Profile& profile, const Sender& sender) {
  std::string r;
  r.reserve(128);
  r += "0128A";
  r += profile.code;
  AppendDigits(r, sender.bank.bankCode, 8);
  r += "00000000";
  AppendText(r, sender.name, 27);
  AppendShortDate(r, sender.date);
  AppendBlanks(r, 4);
  AppendDigits(r, sender.bank.number, 10);
  r += "0000000000";
  AppendBlanks(r, 47);
  r += "1";
  return r;
}

namespace {

void AppendCRecord(std::string& r, const Profile& profile, const Sender& sender, const Payment& payment,
                   bool alternateKey) {
  // A profile without an alternate key keeps its normal one even when the alternate is asked for,
  // as GK does with 51000.
  const std::string_view key =
      alternateKey && !profile.alternateTextKey.empty() ? profile.alternateTextKey : profile.textKey;
  r += "0361C";
  AppendDigits(r, sender.bank.bankCode, 8);
  AppendDigits(r, payment.account.bankCode, 8);
  AppendDigits(r, payment.account.number, 10);
  r += "0000000000000";
  r += key;
  r += " ";
  r += "00000000000";
  AppendDigits(r, sender.bank.bankCode, 8);
  AppendDigits(r, sender.bank.number, 10);
  AppendDigits(r, payment.cents, 11);
  AppendBlanks(r, 3);
  AppendText(r, payment.name, 27);
  AppendBlanks(r, 8);
  // The second block.
  AppendText(r, sender.name, 27);
  AppendText(r, payment.purpose, 27);
  r += "1";
  AppendBlanks(r, 2);
  // Matches the six extensions that follow, two in this block and four blank ones in the next; the
  // two must stay in step.
  r += "06";
  AppendExtension(r, payment.note);
  AppendExtension(r, sender.place);
  AppendBlanks(r, 11);
  // The third block.
  for (int k = 0; k < 4; ++k) AppendExtension(r, "");
  AppendBlanks(r, 12);
}

}  // namespace

std::string CRecord(const Profile& profile, const Sender& sender, const Payment& payment, bool alternateKey) {
  std::string r;
  r.reserve(384);
  AppendCRecord(r, profile, sender, payment, alternateKey);
  return r;
}

std::string ERecord(const Sums& sums) {
  std::string r;
  r.reserve(128);
  r += "0128E";
  AppendBlanks(r, 5);
  AppendDigits(r, sums.count, 7);
  r += "0000000000000";
  AppendDigits(r, sums.accounts, 17);
  AppendDigits(r, sums.bankCodes, 17);
  AppendDigits(r, sums.cents, 13);
  AppendBlanks(r, 51);
  return r;
}

File::File(const Profile& profile, Sender sender, bool alternateKey)
    : m_profile(profile), m_sender(std::move(sender)), m_alternateKey(alternateKey) {
  // Tests the member, since the parameter has been moved from. The profile is held by reference
  // and must outlive the File.
  if (Check(m_sender) != Refusal::None) throw std::invalid_argument("DTAUS: Absender ungültig");
}

Refusal File::Add(const Payment& payment) {
  if (const Refusal r = Check(payment); r != Refusal::None) return r;
  // Works on a copy so that a refusal or an exception leaves m_sums agreeing with m_records.
  Sums next = m_sums;
  next.count += 1;
  next.cents += payment.cents;
  next.accounts += payment.account.number;
  next.bankCodes += payment.account.bankCode;
  // The cents can reach their limit long before the count: 100 payments of 99999999999 still fit,
  // the 101st does not. The sort codes need no test, since 9999999 times 99999999 has only fifteen
  // digits.
  if (next.count > kHighestCount || next.cents > kHighestCentsSum || next.accounts > kHighestSum) return Refusal::Amount;
  const std::size_t before = m_records.size();
  try {
    AppendCRecord(m_records, m_profile, m_sender, payment, m_alternateKey);
  } catch (...) {
    m_records.resize(before);  // no half record stays behind
    throw;
  }
  m_sums = next;
  return Refusal::None;
}

// Changes nothing, so it can be called again after further payments. With none added the result is
// the A and E records alone, 256 characters.
std::string File::Finish() const { return ARecord(m_profile, m_sender) + m_records + ERecord(m_sums); }

std::string CentsText(std::int64_t cents) {
  const bool negative = cents < 0;
  // Negating in unsigned arithmetic also works for the lowest int64, whose positive value does not
  // fit the signed type.
  const std::uint64_t v = negative ? 0 - static_cast<std::uint64_t>(cents) : static_cast<std::uint64_t>(cents);
  std::string fraction = std::to_string(v % 100);
  if (fraction.size() < 2) fraction.insert(0, "0");
  // The sign is added apart because the whole part may be 0: -5 gives -0,05.
  return (negative ? "-" : "") + std::to_string(v / 100) + "," + fraction;
}

// The figures are printed as the note holds them, so its sums must be the Totals() of the same
// file. Names are not converted to the records' character set here.
std::vector<std::string> CoverNoteLines(const CoverNote& note) {
  const Profile& profile = note.profile != nullptr ? *note.profile : DirectDebits();
  const Sender& s = note.sender;
  const std::string date = s.date;
  std::vector<std::string> lines = {
      "",
      "Diskettenbegleitzettel vom " + date, "",
      "Dateiname :   DTAUS1.TXT   f\xFCr " + std::string(profile.use), "",
      "Auftrag an : " + note.bankName, "",
      std::string(76, '='), "",
      "Diskettennummer  1", "",
      "Gesamtsumme der Datens\xE4tze C:   " + CentsText(note.sums.cents) + " " + note.currency,
      "Anzahl der Datens\xE4tze C :   " + std::to_string(note.sums.count), "",
      "Summe der Kontonummern :   " + std::to_string(note.sums.accounts),
      "Summe der Bankleitzahlen :   " + std::to_string(note.sums.bankCodes), "",
      "Bankleitzahl der Absenderbank :   " + std::to_string(s.bank.bankCode),
      "Kontonummer des Absenders :   " + std::to_string(s.bank.number), "",
      "", "", "",
      "Absender :  " + s.name + ", " + s.place, "",
      "", "",
      s.place + ", den " + date, "",
      "",
      "---------------------",
      "Unterschrift", "",
      "", "",
      "", "",
      "",
      "(interne Diskettennummer: " + std::to_string(note.diskNumber) + ")",
  };
  return lines;
}

}  // namespace kvlib::dtaus
