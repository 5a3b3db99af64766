// The DTAUS writer: field widths and places of the three records, the character set, the
// amounts and control sums, the refusals of bad input, and the cover note.
#include <gtest/gtest.h>

#include <string>

#include "library/dtaus/Dtaus.h"

namespace {

using namespace kvlib::dtaus;

// The shared sender of the tests: bank code and account first, then name, city and the date as
// TT.MM.JJJJ text. The account has nine digits on purpose of the checks below, which expect it
// filled to ten places as 0532013000.
Sender Firm() { return {{37040044, 532013000}, "Muster GmbH", "Köln", "01.06.2005"}; }

// Only the amount, in cents, and the name vary; a test that needs another account or a note sets
// it on the returned copy.
Payment Debit(std::int64_t cents, std::string name = "Meier") {
  return {{50010517, 123456789}, std::move(name), "Nr 4711, 14.05.2005", cents, ""};
}

// Positions counted from 1, as the record tables count them.
std::string At(const std::string& record, std::size_t from, std::size_t to) { return record.substr(from - 1, to - from + 1); }

TEST(Dtaus, TextsAreUpperCasedInTheFormatsCharacterSetAndFilledOrCut) {
  struct Case {
    const char* text;
    std::size_t width;
    const char* expected;
  } const cases[] = {
      {"Meier", 8, "MEIER   "},
      {"Müller & Söhne", 14, "M]LLER & S\\HNE"},
      {"ÄÖÜäöüß", 7, "[\\][\\]~"},
      {"Straße 1/2, 50% + 3*$", 21, "STRA~E 1/2, 50% + 3*$"},
      {"info@firma.de €5 [x] é", 22, "INFO FIRMA.DE  5  X   "},
      {"ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789", 27, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0"},
      {"", 3, "   "},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatText(c.text, c.width), c.expected) << c.text;
}

TEST(Dtaus, NumbersAreZeroFilledAndRefusedWhenTheyNeedMorePlaces) {
  std::string out;
  ASSERT_TRUE(FormatNumber(11900, 11, out));
  EXPECT_EQ(out, "00000011900");
  // Ten nines just fill ten places. One digit more makes the call return false, whereas texts that
  // are too long are cut.
  ASSERT_TRUE(FormatNumber(9999999999, 10, out));
  EXPECT_EQ(out, "9999999999");
  EXPECT_FALSE(FormatNumber(12345678901, 10, out));
}

TEST(Dtaus, TheARecordHoldsTheSenderInItsPlaces) {
  Sender s = Firm();
  s.name = "Sehr lange Firmenbezeichnung GmbH & Co. KG";
  const std::string a = ARecord(DirectDebits(), s);
  ASSERT_EQ(a.size(), 128u);
  // The first four places give the record's own length, here 128.
  EXPECT_EQ(At(a, 1, 4), "0128");
  EXPECT_EQ(At(a, 5, 5), "A");
  EXPECT_EQ(At(a, 6, 7), "LK");
  EXPECT_EQ(At(a, 8, 15), "37040044");
  EXPECT_EQ(At(a, 16, 23), "00000000");
  EXPECT_EQ(At(a, 24, 50), "SEHR LANGE FIRMENBEZEICHNUN");
  // The date loses its dots and its century: 01.06.2005 becomes 010605.
  EXPECT_EQ(At(a, 51, 56), "010605");
  EXPECT_EQ(At(a, 57, 60), "    ");
  EXPECT_EQ(At(a, 61, 70), "0532013000");
  EXPECT_EQ(At(a, 71, 80), "0000000000");
  EXPECT_EQ(At(a, 81, 127), std::string(47, ' '));
  EXPECT_EQ(At(a, 128, 128), "1");
}

TEST(Dtaus, TheCRecordHoldsThePaymentInItsThreeBlocks) {
  Payment p = Debit(23800, "Bäckerei Überland-Schmidt und Söhne");
  p.note = "SKONTOABZUG EUR" + std::string("2,38");
  const std::string c = CRecord(DirectDebits(), Firm(), p, false);
  ASSERT_EQ(c.size(), 384u);
  // The length counts 187 fixed places and six extensions of 29, so 187 + 174 = 361. The blank
  // gaps at 246-256 (11 places) and 373-384 (12 places) are left out of it, though they bring the
  // record to 384, three blocks of 128.
  EXPECT_EQ(At(c, 1, 4), "0361");
  EXPECT_EQ(At(c, 5, 5), "C");
  EXPECT_EQ(At(c, 6, 13), "37040044");
  EXPECT_EQ(At(c, 14, 21), "50010517");
  EXPECT_EQ(At(c, 22, 31), "0123456789");
  EXPECT_EQ(At(c, 32, 44), "0000000000000");
  EXPECT_EQ(At(c, 45, 49), "04000");
  EXPECT_EQ(At(c, 50, 50), " ");
  EXPECT_EQ(At(c, 51, 61), "00000000000");
  EXPECT_EQ(At(c, 62, 69), "37040044");
  EXPECT_EQ(At(c, 70, 79), "0532013000");
  EXPECT_EQ(At(c, 80, 90), "00000023800");
  EXPECT_EQ(At(c, 91, 93), "   ");
  EXPECT_EQ(At(c, 94, 120), "B[CKEREI ]BERLAND-SCHMIDT U");
  EXPECT_EQ(At(c, 121, 128), std::string(8, ' '));
  EXPECT_EQ(At(c, 129, 155), "MUSTER GMBH                ");
  EXPECT_EQ(At(c, 156, 182), "NR 4711, 14.05.2005        ");
  EXPECT_EQ(At(c, 183, 183), "1");
  EXPECT_EQ(At(c, 184, 185), "  ");
  EXPECT_EQ(At(c, 186, 187), "06");
  // An extension is the two digits 02 and 27 places of text. The note takes the first one and the
  // sender's city the second.
  EXPECT_EQ(At(c, 188, 216), "02SKONTOABZUG EUR2,38        ");
  EXPECT_EQ(At(c, 217, 245), "02K\\LN" + std::string(23, ' '));
  EXPECT_EQ(At(c, 246, 256), std::string(11, ' '));
  // The four extensions without text still carry their 02, in keeping with the count 06 at place
  // 186. They start at 257, 286, 315 and 344, and the last ends at 372.
  for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(At(c, 257 + 29 * k, 285 + 29 * k), "02" + std::string(27, ' ')) << k;
  EXPECT_EQ(At(c, 373, 384), std::string(12, ' '));
  // Without a note the first extension is blank; the setting's text key replaces the usual one.
  const std::string plain = CRecord(DirectDebits(), Firm(), Debit(100), true);
  EXPECT_EQ(At(plain, 188, 216), "02" + std::string(27, ' '));
  EXPECT_EQ(At(plain, 45, 49), "05000");
}

// Two debits of 119,00 and 238,00: 1024 bytes, the sums in the E record.
TEST(Dtaus, AFileOfTwoDebitsEndsWithItsControlSums) {
  File file(DirectDebits(), Firm(), false);
  ASSERT_EQ(file.Add(Debit(11900)), Refusal::None);
  Payment second = Debit(23800);
  // The largest account of ten digits pushes the account sum to eleven: 123456789 + 9999999999 =
  // 10123456788. The sum field has 17 places for this.
  second.account = {10020030, 9999999999};
  ASSERT_EQ(file.Add(second), Refusal::None);
  const std::string bytes = file.Finish();
  ASSERT_EQ(bytes.size(), 1024u);
  // The first C record starts at byte 129, after the A record, so its amount at places 80-90 lies
  // at 129 + 79. The second starts 384 bytes later, at 513, and the E record follows after 128 + 2
  // * 384 = 896 bytes.
  EXPECT_EQ(At(bytes, 129 + 79, 129 + 89), "00000011900");
  EXPECT_EQ(At(bytes, 513 + 79, 513 + 89), "00000023800");
  const std::string e = bytes.substr(896);
  EXPECT_EQ(At(e, 1, 5), "0128E");
  EXPECT_EQ(At(e, 6, 10), "     ");
  EXPECT_EQ(At(e, 11, 17), "0000002");
  EXPECT_EQ(At(e, 18, 30), "0000000000000");
  EXPECT_EQ(At(e, 31, 47), "00000010123456788");
  // The sums run over the payers' accounts and bank codes, not the sender's: 50010517 + 10020030 =
  // 60030547.
  EXPECT_EQ(At(e, 48, 64), "00000000060030547");
  EXPECT_EQ(At(e, 65, 77), "0000000035700");
  EXPECT_EQ(At(e, 78, 128), std::string(51, ' '));
  EXPECT_EQ(bytes.find('\n'), std::string::npos);
}

TEST(Dtaus, BadPaymentsAreRefusedAndAddNothing) {
  // Each refused case breaks one value only, so the table does not fix an order of the checks. The
  // last two cases are the accepted limits: bank codes of exactly eight digits, accounts of 1 to
  // 10 digits, amounts from 1 cent to 99999999999.
  struct Case {
    std::int64_t bankCode, account, cents;
    Refusal refusal;
  } const cases[] = {
      {9999999, 1234, 100, Refusal::BankCode},     {100000000, 1234, 100, Refusal::BankCode},
      {0, 1234, 100, Refusal::BankCode},           {50010517, 0, 100, Refusal::AccountMissing},
      {50010517, -5, 100, Refusal::AccountMissing}, {50010517, 12345678901, 100, Refusal::AccountTooLong},
      {50010517, 1234, 0, Refusal::Amount},        {50010517, 1234, -100, Refusal::Amount},
      {50010517, 1234, 100000000000, Refusal::Amount}, {10000000, 1, 1, Refusal::None},
      {99999999, 9999999999, 99999999999, Refusal::None},
  };
  for (const Case& c : cases) {
    File file(DirectDebits(), Firm(), false);
    Payment p = Debit(c.cents);
    p.account = {c.bankCode, c.account};
    EXPECT_EQ(file.Add(p), c.refusal) << c.bankCode << " " << c.account << " " << c.cents;
    EXPECT_EQ(file.Totals().count, c.refusal == Refusal::None ? 1 : 0);
    // Without a payment the file is just its A and E records, 2 * 128 = 256 bytes; one C record
    // adds 384 and gives 640.
    EXPECT_EQ(file.Finish().size(), c.refusal == Refusal::None ? 640u : 256u);
  }
}

TEST(Dtaus, ASenderWithoutBankOrDateMakesNoFile) {
  Sender s = Firm();
  s.bank.number = 0;
  EXPECT_EQ(Check(s), Refusal::AccountMissing);
  // Check names the reason, while the constructor throws for the same sender, so callers can ask
  // first.
  EXPECT_THROW(File(DirectDebits(), s, false), std::invalid_argument);
  s = Firm();
  // Day and month need their leading zeros.
  s.date = "1.6.2005";
  EXPECT_EQ(Check(s), Refusal::Date);
  EXPECT_EQ(Check(Firm()), Refusal::None);
}

TEST(Dtaus, TheProfilesDifferOnlyInTheirTable) {
  // An unknown name gives a null pointer; the asserts end the test before the lines below
  // dereference one.
  ASSERT_NE(ProfileOf("LK"), nullptr);
  ASSERT_NE(ProfileOf("GK"), nullptr);
  EXPECT_EQ(ProfileOf("XX"), nullptr);
  EXPECT_EQ(At(ARecord(*ProfileOf("GK"), Firm()), 6, 7), "GK");
  EXPECT_EQ(At(CRecord(*ProfileOf("GK"), Firm(), Debit(5), true), 45, 49), "51000");
}

TEST(Dtaus, CentsAreWrittenWithADecimalComma) {
  EXPECT_EQ(CentsText(35700), "357,00");
  EXPECT_EQ(CentsText(123450), "1234,50");
  EXPECT_EQ(CentsText(5), "0,05");
  EXPECT_EQ(CentsText(0), "0,00");
}

TEST(Dtaus, TheCoverNoteNamesTheFileItsSumsAndTheDisk) {
  // The totals are handed in, not computed here: count, cents, account sum and bank code sum, then
  // the internal disk number 7.
  CoverNote note{&DirectDebits(), Firm(), "Stadtsparkasse", "EUR", {2, 35700, 246913578, 100020060}, 7};
  const std::vector<std::string> lines = CoverNoteLines(note);
  // An assert, because the indexes below would otherwise read past the end of a shorter note.
  ASSERT_EQ(lines.size(), 39u);
  EXPECT_EQ(lines[0], "");
  EXPECT_EQ(lines[1], "Diskettenbegleitzettel vom 01.06.2005");
  EXPECT_EQ(lines[3], "Dateiname :   DTAUS1.TXT   für Lastschriften");
  EXPECT_EQ(lines[5], "Auftrag an : Stadtsparkasse");
  EXPECT_EQ(lines[7], std::string(76, '='));
  EXPECT_EQ(lines[9], "Diskettennummer  1");
  EXPECT_EQ(lines[11], "Gesamtsumme der Datensätze C:   357,00 EUR");
  EXPECT_EQ(lines[12], "Anzahl der Datensätze C :   2");
  EXPECT_EQ(lines[14], "Summe der Kontonummern :   246913578");
  EXPECT_EQ(lines[15], "Summe der Bankleitzahlen :   100020060");
  EXPECT_EQ(lines[17], "Bankleitzahl der Absenderbank :   37040044");
  // Unlike in the records, numbers are not zero-filled here, and names keep their case and
  // umlauts.
  EXPECT_EQ(lines[18], "Kontonummer des Absenders :   532013000");
  EXPECT_EQ(lines[23], "Absender :  Muster GmbH, Köln");
  EXPECT_EQ(lines[27], "Köln, den 01.06.2005");
  EXPECT_EQ(lines[30], "---------------------");
  EXPECT_EQ(lines[31], "Unterschrift");
  EXPECT_EQ(lines.back(), "(interne Diskettennummer: 7)");
}

}  // namespace
