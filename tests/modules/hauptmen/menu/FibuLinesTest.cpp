// The accounting transfer's line builders as tables of cases: the shared sign, cents and
// settlement rules, each file's line on the edge cases of its format, and a table of nasty
// texts (separators, quotes, CR/LF, umlauts, control bytes) that no line may be split or
// shifted by.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "fibu/Lines.h"

namespace {

using namespace hauptmen::fibu;

// The year code is the year's first digit followed by what stands from the third character on:
// 2005 gives "2" + "05" = "205". The settlement number puts the running number in front, so 17 in
// 1998 becomes "17" + "198" = "17198". A short year gives a short code ("20" only "2") and an
// empty year leaves the running number alone.
TEST(FibuLines, SettlementNumberAndYearCode) {
  const struct {
    const char *running, *year, *number;
  } cases[] = {{"1", "2005", "1205"}, {"17", "1998", "17198"}, {"9999", "2050", "9999250"}, {"1", "", "1"}, {"3", "20", "32"}};
  for (const auto& c : cases) EXPECT_EQ(SettlementNumber(c.running, c.year), c.number) << c.running << "/" << c.year;
  EXPECT_EQ(YearCode("2005"), "205");
}

// Binary fractions make these amounts fail under plain truncation: 0.29 * 100 is
// 28.999999999999996, which would cut to 28. The last case needs more than 32 bits, hence long
// long.
TEST(FibuLines, CentsOfTheRoundedAmount) {
  const struct {
    double amount;
    long long cents;
  } cases[] = {{0.29, 29}, {1234.5, 123450}, {-0.29, -29}, {119, 11900}, {0.57, 57}, {1.15, 115}, {0, 0},
               {123456789012.34, 12345678901234}};
  for (const auto& c : cases) EXPECT_EQ(Cents(c.amount), c.cents) << c.amount;
}

// Two minus signs never: the side "H" turns a negative amount's sign round.
TEST(FibuLines, SignByAmountAndSide) {
  // The third text is what a positive result prints: "+" for formats that write it, "" for those
  // that leave it out. An empty side counts like "S". With -10 on side "H" the two turns cancel,
  // so the plus text comes back.
  const struct {
    double amount;
    const char *side, *plus, *sign;
  } cases[] = {{10, "S", "+", "+"}, {10, "H", "+", "-"}, {-10, "S", "+", "-"}, {-10, "H", "+", "+"},
               {10, "", "+", "+"},  {10, "S", "", ""},   {10, "H", "", "-"},   {-10, "S", "", "-"}, {-10, "H", "", ""}};
  for (const auto& c : cases) EXPECT_EQ(SignOf(c.amount, c.side, c.plus), c.sign) << c.amount << c.side << c.plus;
}

// The due date lies 30 days on, counted through the calendar: 31.01.2004 crosses the 29 days of a
// leap February and lands on 01.03.2004. An empty date, an impossible one (31.02.) and one without
// leading zeros give an empty text, not a guess.
TEST(FibuLines, DatesOfTheLines) {
  EXPECT_EQ(DayMonth("05.03.2005"), "0503");
  EXPECT_EQ(DayMonth(""), "");
  EXPECT_EQ(DayMonthYear2("28.12.2005"), "281205");
  const struct {
    const char *date, *due;
  } cases[] = {{"28.12.2005", "27.01.2006"}, {"31.01.2004", "01.03.2004"}, {"30.01.2005", "01.03.2005"},
               {"", ""}, {"31.02.2004", ""}, {"1.1.2005", ""}};
  for (const auto& c : cases) EXPECT_EQ(DueDate(c.date), c.due) << c.date;
}

// A plain valid line from which the cases below change single fields in a copy. The cents are
// already text without a sign, because the sign is a field of its own.
DatevFields Datev() {
  DatevFields f;
  f.sign = "+";
  f.cents = "11900";
  f.taxKey = "3";
  f.contra = "10000";
  f.document = "4711";
  f.date = "05.03.2005";
  f.account = "8400";
  f.costCentre = "0";
  f.text = "AR Muster";
  return f;
}

// The document number takes exactly six characters: "4711" is filled with two blanks, "1234567"
// loses its last digit. These texts are not enclosed, so a semicolon inside becomes a comma, and
// CR and LF become one blank each, which is why "A;B\r\nC" ends as "A,B  C". An empty date keeps
// its place between the separators.
TEST(FibuLines, DatevLine) {
  EXPECT_EQ(DatevLine(Datev()), "+11900;;3;10000;4711  ;;0503;8400;0;;;AR Muster;;");
  DatevFields f = Datev();
  f.document = "1234567";
  f.sign = "-";
  f.cents = "1000";
  EXPECT_EQ(DatevLine(f), "-1000;;3;10000;123456;;0503;8400;0;;;AR Muster;;");
  f.text = "A;B\r\nC";
  f.ident = "DE;1";
  f.date = "";
  EXPECT_EQ(DatevLine(f), "-1000;;3;10000;123456;;;8400;0;;;A,B  C;DE,1;");
}

// The lines are compared as whole texts, including the blanks before the remark, so a change in
// the padding shows up here. Of the values passed in, "1234" must land at index 31, "AB" at 33 and
// "205" at 35.
TEST(FibuLines, ControlFilesLineByLine) {
  const std::vector<std::string> in = EingabeIni("C:\\DATEN\\", {"1234", "56", "AB", "1", "205"});
  // The size is asserted fatally first, since the indexes below would otherwise read past the end
  // of a short list.
  ASSERT_EQ(in.size(), 40u);
  EXPECT_EQ(in[4], "Datei=C:\\DATEN\\DATEV.ASC        ; Dateiname und Pfad der Eingabedatei");
  EXPECT_EQ(in[25], "Waehrungskennung=1         ; Waehrungskennug (1=Euro/EUR, 2=DM/DEM)");
  EXPECT_EQ(in[31], "Berater=1234            ; Beraternummer");
  EXPECT_EQ(in[33], "Namenskuerzel=AB      ; Sachbearbeiterkuerzel");
  EXPECT_EQ(in[34], "Anwendungsnummer=1   ; 1-FIBU 1-Bewegungsdaten = 11");
  EXPECT_EQ(in[35], "Abrechnungsnummer=205      ; Abrechnungsnummer 1 fuer 1998");
  EXPECT_EQ(in[39], "");
  const std::vector<std::string> out = AusgabeIni("C:\\FIBU\\");
  ASSERT_EQ(out.size(), 25u);
  EXPECT_EQ(out[5], "Pfad=C:\\FIBU\\        ; Pfad der Ausgabedatei");
  EXPECT_EQ(out[23], "Waehrungskennung=2,n,C'o',K,N");
  // Initials are always two characters wide: longer ones are cut, shorter ones filled with blanks,
  // and an empty entry becomes two blanks.
  EXPECT_EQ(Initials("ABC"), "AB");
  EXPECT_EQ(Initials("A"), "A ");
  EXPECT_EQ(Initials(""), "  ");
}

// Unlike DatevLine, which shortens a full date itself, DelimitedLine writes the date as it gets
// it. The caller chooses between "0503" and the whole date.
DelimitedFields Delimited() {
  DelimitedFields f;
  f.currency = "EUR";
  f.sign = "+";
  f.amount = "119";
  f.field4 = "10000";
  f.document = "4711";
  f.date = "0503";
  f.field8 = "8400";
  f.discount = "2,38";
  f.text = "AR Muster";
  return f;
}

// Separator and delimiter may have more than one character. The last two fields are enclosed even
// when empty, so an empty one with the delimiter '' '' of one mark gives two marks. A separator
// inside an enclosed text may stay, because the delimiter protects it, while a delimiter inside is
// doubled.
TEST(FibuLines, DelimitedLine) {
  EXPECT_EQ(DelimitedLine(Delimited(), ";", "'"), "EUR;+119;;10000;4711;;0503;8400;;;;2,38;'AR Muster';''");
  EXPECT_EQ(DelimitedLine(Delimited(), "||", "\"\""),
            "EUR||+119||||10000||4711||||0503||8400||||||||2,38||\"\"AR Muster\"\"||\"\"\"\"");
  DelimitedFields f = Delimited();
  f.text = "O'Brien; GmbH";
  EXPECT_EQ(DelimitedLine(f, ";", "'"), "EUR;+119;;10000;4711;;0503;8400;;;;2,38;'O''Brien; GmbH';''");
  // Without a delimiter nothing is enclosed and nothing doubled: the apostrophe stays single and
  // the empty last field is really empty.
  EXPECT_EQ(DelimitedLine(f, ";", ""), "EUR;+119;;10000;4711;;0503;8400;;;;2,38;O'Brien; GmbH;");
}

// The comma separates the fields here, so the amount has to come with a decimal point. The umlaut
// is expected as the single byte 0xF6.
TEST(FibuLines, AddisonLine) {
  AddisonFields f;
  f.client = "7";
  f.field2 = "10000";
  f.date = "05.03.2005";
  f.document = "4711";
  f.field7 = "8400";
  f.text = "AR \"Muster\", Köln";
  f.sign = "-";
  f.amount = "0.13";
  f.period = "092005";
  const std::string line = AddisonLine(f, "\"");
  // 256 fields need 255 separating commas; one more belongs to the text.
  EXPECT_EQ(std::count(line.begin(), line.end(), ','), 255 + 1);  // the comma inside the quotes
  const std::string start = "7,10000,05.03.2005,,,4711,8400,,\"AR \"\"Muster\"\", K\xF6ln\",,-0.13,,,,,,,,,092005,,,,,,,N,";
  EXPECT_EQ(line.substr(0, start.size()), start);
  EXPECT_EQ(line.back(), ',');
  f.discount = "1.5";
  // The discount sits directly before the period, in field 19 of the line, which is empty in the
  // first case.
  EXPECT_NE(AddisonLine(f, "\"").find(",,1.5,092005,"), std::string::npos);
}

// Neither the side nor the mark at column 303 is set here, so the "S" and "D " checked below are
// the defaults of HmdFields.
HmdFields Hmd() {
  HmdFields f;
  f.account = "10000";
  f.contra = "8400";
  f.cents = "11900";
  f.document = "4711";
  f.taxKey = "0";
  f.costCentre = "0";
  f.date = "281205";
  f.due = "270106";
  f.text = "AR Muster";
  f.discountCents = "238";
  f.currency = 'E';
  return f;
}

// The record has fixed columns and no line end of its own. Numbers stand to the right, and one
// that is too wide loses its leading digits: "123456789" in eight columns becomes "23456789".
// Texts are cut at the end instead, here 100 characters to 90. A width that slipped would shift
// the columns after it.
TEST(FibuLines, HmdRecordColumns) {
  const std::string r = HmdRecord(Hmd());
  ASSERT_EQ(r.size(), 335u);
  EXPECT_EQ(r.substr(0, 8), "   10000");
  EXPECT_EQ(r.substr(8, 8), "    8400");
  EXPECT_EQ(r.substr(16, 12), "       11900");
  EXPECT_EQ(r.substr(28, 1), "S");
  EXPECT_EQ(r.substr(46, 2), " 0");
  EXPECT_EQ(r.substr(68, 12), "281205270106");
  EXPECT_EQ(r.substr(303, 2), "D ");
  EXPECT_EQ(r.substr(320, 12), "         238");
  EXPECT_EQ(r.substr(332, 3), " 0E");
  HmdFields f = Hmd();
  f.account = "123456789";
  f.cents = "-500";
  f.text = std::string(100, 'x') + "\r\n";
  const std::string cut = HmdRecord(f);
  ASSERT_EQ(cut.size(), 335u);
  EXPECT_EQ(cut.substr(0, 8), "23456789");
  EXPECT_EQ(cut.substr(16, 12), "        -500");
  EXPECT_EQ(cut.substr(80, 90), std::string(90, 'x'));
}

// "EB" and "ST" keep the side, "GB" swaps it, and an empty side or another kind falls back to 'S'.
// The currency compares case as well: "eur" is not "EUR" and gives 'L'.
TEST(FibuLines, HmdMarksCurrencyAndBatch) {
  const struct {
    const char *kind, *side;
    char mark;
  } cases[] = {{"EB", "H", 'H'}, {"EB", "S", 'S'}, {"ST", "H", 'H'}, {"ST", "S", 'S'},
               {"GB", "S", 'H'}, {"GB", "H", 'S'}, {"GB", "", 'S'},  {"XX", "H", 'S'}};
  for (const auto& c : cases) EXPECT_EQ(HmdMark(c.kind, c.side), c.mark) << c.kind << c.side;
  EXPECT_EQ(HmdCurrency("EUR"), 'E');
  EXPECT_EQ(HmdCurrency("eur"), 'L');
  EXPECT_EQ(HmdCurrency("DM"), 'L');
  EXPECT_EQ(HmdBatch("C:\\LOKAL\\", "C:\\HMD\\"),
            (std::vector<std::string>{"@ECHO OFF", "Copy C:\\LOKAL\\FBASC.HIA C:\\HMD\\FBASC.HIA", "CLS"}));
}

// An accounting account of 0 means none, so the record's own number takes field 1; otherwise the
// account wins, as 10005 does over 4711. The nine texts are enclosed even when empty.
TEST(FibuLines, AccountLine) {
  const std::array<std::string, 9> texts = {"Meier \"& Co\"", "", "Weg 1", "50667", "K\xF6ln", "", "", "0221", ""};
  EXPECT_EQ(AccountLine(0, 4711, texts, "\""),
            "4711;\"Meier \"\"& Co\"\"\";\"\";\"Weg 1\";\"50667\";\"K\xF6ln\";\"\";\"\";\"0221\";\"\"");
  EXPECT_EQ(AccountLine(10005, 4711, texts, "\"").substr(0, 6), "10005;");
}

// Whatever a text holds, a line stays one line with its number of fields.
TEST(FibuLines, NastyTextsNeitherSplitNorShiftALine) {
  // The text with the zero byte is built as a std::string, since a literal converted from a
  // pointer would end at that byte. The 300 semicolons are also longer than the 90 text columns of
  // the HMD record.
  const std::string nasty[] = {";", ";;;", ",", "'", "''", "\"", "\r", "\n", "\r\n", "\x01\x1f", "Müßig Ärger",
                               std::string(1, '\0') + "x", std::string(300, ';'), "'\";,\r\n"};
  for (const std::string& text : nasty) {
    DatevFields d = Datev();
    d.text = text;
    d.ident = text;
    const std::string datev = DatevLine(d);
    // 14 fields have 13 separators; a semicolon let through from the text or the ident would raise
    // the count.
    EXPECT_EQ(std::count(datev.begin(), datev.end(), ';'), 13) << text;
    DelimitedFields l = Delimited();
    l.text = text;
    l.ident = text;
    const std::string line = DelimitedLine(l, ";", "'");
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << text;
    // The ident is the last field, so the line has to end with its closing delimiter.
    EXPECT_EQ(line.substr(line.size() - 1), "'") << text;
    // The quotes inside are doubled: an even number of them in each enclosed text.
    EXPECT_EQ(std::count(line.begin(), line.end(), '\'') % 2, 0) << text;
    HmdFields h = Hmd();
    // The same text goes into four fixed fields at once, so a wrong width in one of them changes
    // the total of 335.
    h.text = h.name1 = h.ident = h.searchCode = text;
    const std::string record = HmdRecord(h);
    EXPECT_EQ(record.size(), 335u) << text;
    EXPECT_EQ(record.find_first_of("\r\n"), std::string::npos) << text;
    AddisonFields a;
    a.text = text;
    const std::string addison = AddisonLine(a, "\"");
    EXPECT_EQ(addison.find_first_of("\r\n"), std::string::npos) << text;
    EXPECT_EQ(std::count(addison.begin(), addison.end(), '"') % 2, 0) << text;
    const std::string account = AccountLine(1, 2, {text, text, text, text, text, text, text, text, text}, "\"");
    EXPECT_EQ(account.find_first_of("\r\n"), std::string::npos) << text;
  }
}

}  // namespace
