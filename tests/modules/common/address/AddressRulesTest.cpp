// The address card's rules as tables of cases: the search field, the caller-ID digits, the
// stored telephone, the contact keys, the VAT switch, the numbering hint and the picture box.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "base/AnsiCase.h"
#include "library/address/AddressRules.h"

namespace {

using namespace kvlib::address;

// Tables of inputs and exact results pin down the address rules, and a trace or a streamed input
// names the failing row. The tests share no state and can run in any order. Expected texts are
// single-byte characters, often written as hex escapes, and Sep supplies the runs of the 0xB5
// separator that the search field tests expect. Cut lengths, empty input and the precedence
// between rules get rows of their own.
std::string Sep(int n) { return std::string(static_cast<std::size_t>(n), '\xB5'); }

TEST(AddressSearchField, JoinsElevenPartsWithTenSeparators) {
  // The first and fifth parts are filled, so four separators stand between them and six follow.
  // The ö typed here has to reach the program as the one byte 0xF6.
  EXPECT_EQ(SearchField({"meier", "", "", "", "köln", "", "", "", "", "", ""}), "meier" + Sep(4) + "k\xF6ln" + Sep(6));
  EXPECT_EQ(SearchField({}), Sep(10));
  const std::string all = SearchField({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k"});
  // The literals are split after each \xB5 because a following letter from a to f would be read as
  // another hex digit.
  EXPECT_EQ(all, "a\xB5" "b\xB5" "c\xB5" "d\xB5" "e\xB5" "f\xB5" "g\xB5" "h\xB5" "i\xB5" "j\xB5" "k");
}

TEST(AddressSearchField, KeepsTheFirst250Characters) {
  const std::string name(245, 'n');
  const std::string field = SearchField({name, "abcdef", "", "", "", "", "", "", "", "", ""});
  ASSERT_EQ(field.size(), kSearchFieldLength);
  // 245 characters, one separator and "abcd" make 250; "ef" and the remaining separators are cut.
  EXPECT_EQ(field, name + "\xB5" "abcd");
  // A part ending exactly at 250 keeps no trailing separator beyond the limit.
  EXPECT_EQ(SearchField({std::string(250, 'x'), "y", "", "", "", "", "", "", "", "", ""}), std::string(250, 'x'));
}

// The card lower-cases the joined field in one go: that must be the field of the lower-cased
// parts, the limit of 250 included.
TEST(AddressSearchField, LowerCasedWholeIsTheFieldOfLowerCasedParts) {
  const std::array<std::string, 11> cases[] = {
      {"M\xDCLLER & S\xD6HNE", "Einkauf", "Stra\xDF" "e 1", "50667", "K\xD6LN", "", "0221/12", "", "MUE", "HTTP://WWW.", "A@B.DE"},
      {"\xB5" "ber \xB5", "\xC0\xDE\x8A\x8C\x8E", "", "", "", "", "", "", "", "", "\x9F"},
      {std::string(240, 'N'), "ABCDEFGHIJ", "XYZ", "", "", "", "", "", "", "", ""},
  };
  for (const auto& parts : cases) {
    std::array<std::string, 11> lowered;
    for (std::size_t i = 0; i < parts.size(); ++i) lowered[i] = base::AnsiLowerCase(parts[i]);
    // This holds only while lower-casing keeps the length and leaves the separator byte alone. In
    // the third row 240 letters, a separator and nine letters of the second part reach the limit,
    // so the cut falls inside a part.
    EXPECT_EQ(base::AnsiLowerCase(SearchField(parts)), SearchField(lowered)) << parts[0];
  }
}

TEST(AddressCallerId, DigitsOfThePhone) {
  const struct {
    const char* phone;
    const char* mobile;
    const char* own;
    const char* contact;
  } cases[] = {
      {"+49 (0) 89-12 34", "", "490891234", "490891234"},
      {"089 / 1234", "0171 555", "0891234", "0891234#0171555"},
      {"", "", "0", "0"},
      {"Zentrale", "keins", "0", "0"},
      {"", "0171-1", "0", "0#01711"},
  };
  // Only digits survive, so "+49 (0) 89-12 34" gives 490891234, and a phone without digits gives
  // "0". The mobile number follows after "#" only if it has digits itself: "keins" adds nothing,
  // not "#0".
  for (const auto& c : cases) {
    SCOPED_TRACE(c.phone);
    EXPECT_EQ(CallerIdDigits(c.phone), c.own);
    EXPECT_EQ(ContactCallerIdNumber(c.phone, c.mobile), c.contact);
  }
}

TEST(AddressPhone, AnUntouchedPrefixIsNoNumber) {
  EXPECT_EQ(StoredPhone("089 / ", "089 / "), "");
  EXPECT_EQ(StoredPhone("089 / 1234", "089 / "), "089 / 1234");
  EXPECT_EQ(StoredPhone("", "089 / "), "");
  // Without a prefix to compare with, the same text is kept as a number.
  EXPECT_EQ(StoredPhone("089 / ", ""), "089 / ");
}

TEST(AddressKeys, OwnerAndContactKeys) {
  EXPECT_EQ(OwnerKey(1234, "KU"), "1234KU");
  EXPECT_EQ(ContactKey(1234, 1), "1234/1Z");
  EXPECT_EQ(ContactKey(4711, 12), "4711/12Z");
  // The largest 32-bit number keeps all ten digits in the key.
  EXPECT_EQ(OwnerKey(2147483647, "LI"), "2147483647LI");
}

TEST(AddressVat, TheDoubleClickSwitch) {
  const struct {
    const char* before;
    const char* after;
  } cases[] = {{"", "J"}, {"J", "N"}, {"N", "J"}, {"j", "j"}, {"X", "X"}, {" ", " "}};
  // Only the empty text, "J" and "N" switch; a lower-case "j", a blank or another letter stays as
  // it is.
  for (const auto& c : cases) EXPECT_EQ(NextVatFlag(c.before), c.after) << '"' << c.before << '"';
}

TEST(AddressIndustry, EmptyOrASingleBlankCountsAsMissing) {
  EXPECT_TRUE(EmptyOrBlank(""));
  EXPECT_TRUE(EmptyOrBlank(" "));
  EXPECT_FALSE(EmptyOrBlank("  "));
  EXPECT_FALSE(EmptyOrBlank("Handel"));
}

TEST(AddressNumbering, HintAndInitialLetter) {
  EXPECT_EQ(NumberingHint("Kundennummer", false),
            "Doppelklick = nächste fortlaufende Kundennummer errechnet aus der höchsten vorhandenen Kundennummer. ");
  const std::string four = NumberingHint("Kundennummer", true);
  EXPECT_EQ(four.find('\n'), four.find("\n\r"));
  std::size_t breaks = 0;
  // Each search resumes two characters on, behind the pair just counted.
  for (std::size_t at = four.find("\n\r"); at != std::string::npos; at = four.find("\n\r", at + 2)) ++breaks;
  EXPECT_EQ(breaks, 3u);
  // The sentence is 63 characters long with its final blank, so it must be the very end of the
  // hint.
  EXPECT_EQ(four.rfind("Daher bitte zuerst den Suchkode eingeben, dann Doppelklicken ! "), four.size() - 63);
  EXPECT_EQ(InitialLetter("MEIER"), 'M');
  EXPECT_EQ(InitialLetter(""), ' ');
}

TEST(AddressPicture, FittedIntoTheBox) {
  const struct {
    int width, height;
    double factor;
    PictureBox box;
  } cases[] = {
      {800, 600, 1.0, {356, 400, 300}},
      {300, 600, 1.0, {556, 200, 400}},
      {500, 500, 1.0, {356, 400, 400}},
      {0, 0, 1.0, {356, 400, 400}},
      {0, 200, 1.0, {356, 400, 200}},
      // 1024 × 768: the smaller factor is 1024/789; every figure cut.
      {800, 600, 1024.0 / 789.0, {462, 519, 389}},
      {333, 1000, 1.0, {623, 133, 400}},
  };
  // The longer side becomes 400 and the other follows in proportion, with a side of 0 taken as
  // 400; the left edge is 756 less the width. For 333 × 1000 the width 133.2 is cut to 133 first,
  // and the left edge is 756 - 133 = 623; cutting 622.8 would give 622.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    const PictureBox box = FitPicture(c.width, c.height, c.factor);
    EXPECT_EQ(box.left, c.box.left);
    EXPECT_EQ(box.width, c.box.width);
    EXPECT_EQ(box.height, c.box.height);
  }
}

}  // namespace

namespace {

// The salutation word counts only with a blank behind it, so a bare "Herr" gives nothing while
// "Herrn " gives "Herr" and an empty surname. Text before the word is dropped. The name loses its
// trailing blank, but the surname keeps it.
TEST(AddressSalutation, NamePartAndSurnameOfAContactText) {
  const struct {
    const char* contact;
    const char* name;
    const char* surname;
  } cases[] = {
      {"Herrn Meier", "Herr Meier", "Meier"},
      {"Herr Dr. Meier ", "Herr Dr. Meier", "Dr. Meier "},
      {"Frau Wolf", "Frau Wolf", "Wolf"},
      {"z.Hd. Frau Wolf", "Frau Wolf", "Wolf"},
      // "Frau " is tested last and wins.
      {"Herrn und Frau Lang", "Frau Lang", "Lang"},
      {"Einkauf", "", ""},
      {"Herr", "", ""},
      {"Herrn ", "Herr", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.contact);
    EXPECT_EQ(SalutationName(c.contact), c.name);
    EXPECT_EQ(Surname(c.contact), c.surname);
  }
  // What follows the salutation word is cut at 40 characters.
  EXPECT_EQ(SalutationName("Herrn " + std::string(60, 'x')), "Herr " + std::string(40, 'x'));
}

TEST(AddressSalutation, TheTemplateAmongTheFirstFourEntries) {
  const std::string generic = "Sehr geehrte Damen und Herren,";
  const struct {
    std::vector<std::string> entries;
    int index;
  } cases[] = {
      {{"Sehr geehrter Herr", generic}, 0},
      {{generic, "Liebe Frau"}, 1},
      {{generic, "", "Hallo Herr"}, 2},
      {{generic, "", "", "Hallo Herr"}, 3},
      {{generic, "", "", ""}, -1},
      {{generic}, -1},
      {{}, -1},
      {{"", "Sehr geehrter Herr"}, -1},
  };
  // A generic first entry lets the search go on past empty entries to a later one, but an empty
  // first entry ends it with -1 even when the second would do.
  for (const auto& c : cases) EXPECT_EQ(ChooseSalutationTemplate(c.entries).index, c.index) << c.entries.size();
  // The comma is not needed for a match, but the text up to the final "n" is.
  EXPECT_TRUE(GenericSalutation("Sehr geehrte Damen und Herren"));
  EXPECT_TRUE(GenericSalutation(generic));
  EXPECT_FALSE(GenericSalutation("Sehr geehrte Damen und Herre"));
}

// The template is kept up to its "Herr" or "Frau", then the name and a comma follow: in "Sehr
// geehrter Herr" the word starts at index 14. A name with "Frau" also turns "geehrter" into
// "geehrte", but the reverse is not done, as the fourth row shows. A template without either word
// gives an empty text.
TEST(AddressSalutation, ComposedFromTemplateAndName) {
  const struct {
    const char* tmpl;
    const char* name;
    const char* salutation;
  } cases[] = {
      {"Sehr geehrter Herr", "Herr Meier", "Sehr geehrter Herr Meier,"},
      // The grammar at 18 and 19 characters.
      {"Sehr geehrter Herr", "Frau Wolf", "Sehr geehrte Frau Wolf,"},
      {"Sehr verehrter Herr", "Frau Wolf", "Sehr verehrte Frau Wolf,"},
      {"Sehr geehrte Frau", "Herr Meier", "Sehr geehrte Herr Meier,"},
      // "Herr" after "Frau" in the template: the later test wins.
      {"Liebe Frau und Herr", "Herr Lang", "Liebe Frau und Herr Lang,"},
      {"Hallo", "Herr Meier", ""},
      // A word at the first character is no place for the name.
      {"Herr", "Herr Meier", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(PersonalSalutation(c.tmpl, c.name), c.salutation) << c.tmpl << " / " << c.name;
}

}  // namespace
