// The text, number and date procedures as a program calls them by name: one run through the
// test driver, case after case, each with the variables it sets, the procedure and the
// variables it dumps.
#include <string>

#include "HelperFixture.h"

namespace {

using helpertest::CallStep;

struct Case {
  const char* sets;  // "name value" lines
  const char* procedure;
  const char* dumps;  // variable names, blank-separated
  // Values separated by bars, in the order of dumps; a blank would not do as separator, since
  // values such as " 3.01.2003" contain one.
  const char* expected;
};

// Turns a case into driver steps: one "set var" per line of sets, then the call, then one "dump
// var" per name. The order matters, as the procedure takes its input from these variables and
// leaves its results in them.
std::string Script(const Case& c) {
  std::string script;
  std::string sets = c.sets;
  for (std::size_t at = 0; at < sets.size();) {
    const std::size_t end = sets.find('\n', at);
    // Without a further line break end is npos, and substr then takes everything up to the end of
    // the text; the next line ends the loop in that case.
    script += "set var " + sets.substr(at, end - at) + "\n";
    at = end == std::string::npos ? sets.size() : end + 1;
  }
  script += CallStep(c.procedure);
  std::string dumps = c.dumps;
  for (std::size_t at = 0; at < dumps.size();) {
    const std::size_t end = dumps.find(' ', at);
    script += "dump var " + dumps.substr(at, end - at) + "\n";
    at = end == std::string::npos ? dumps.size() : end + 1;
  }
  return script;
}

class TextHelpers : public helpertest::HelperProgram {};

TEST_P(TextHelpers, EachProcedureEndsWithTheVariablesOfItsRule) {
  // The second letter of row 5's settings decides whether gl_entferne_leerzeichen removes blanks;
  // row 9 is the one the caller stands on in that case.
  Sql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_EINSTELLUNGEN) VALUES (5, 'JN')");
  Sql("INSERT INTO PROTAB (PROTAB_NUMMER) VALUES (9)");
  // All cases share one run, so a variable keeps its value until a later case or procedure changes
  // it; a case sets whatever its result depends on. Rounding gives 12,35 for 12,3456, but
  // 21000000,129 is cut to 21000000,12, and gl_zahltext cuts 5,129 to 5,12. The date search
  // returns the days from v_systemdatum: 13.1.2003 against 01.01.2003 gives 12, an earlier date a
  // negative number. Literals are split after \xfc and \xdc where a d or D follows, because the
  // escape would otherwise swallow it as another hex digit.
  const Case cases[] = {
      {"v_rundung 12,3456", "gl_zahlrunden", "v_rundung v_zahltext", "12,35|12,35"},
      {"v_rundung 0,000004", "gl_zahlrunden", "v_rundung v_zahltext", "0|0,00"},
      {"v_rundung -2,5", "gl_zahlrunden", "v_rundung v_zahltext", "-2,5|-2,50"},
      {"v_rundung 21000000,129", "gl_zahlrunden", "v_rundung v_zahltext", "21000000,12|21000000,12"},
      {"v_rundung 21000000", "gl_zahlrunden", "v_rundung v_zahltext", "21000000|21000000,00"},
      {"v_zahltext 5,129", "gl_zahltext", "v_zahltext", "5,12"},
      {"v_zahltext 5,", "gl_zahltext", "v_zahltext", "5,00"},
      {"v_zahltext 5,129", "gl_zahltext1", "v_zahltext", "5,1"},
      {"v_zahltext -1.234,5\nv_alpha1 x\nv_alpha2 y", "gl_sqlzahl", "v_zahltext v_alpha1 v_alpha2", "-1234.5|x|y"},
      {"v_zahltext a1.2,3", "gl_nurzahl", "v_zahltext", "1.2,3"},
      {"v_zahltext .", "gl_gleitkommazahl", "v_zahltext", "0"},
      {"v_zahltext 1.5", "gl_punktinkomma", "v_zahltext", "1,5"},
      {"v_zahltext 12 34 56 78 90 12", "gl_reinezahl", "v_zahltext v_universal_alpha", "123456789|123456789"},
      {"v_zahltext M\xfcller-L\xfc" "d 5a\nv_alpha1 q", "gl_nurbuchstaben", "v_zahltext v_alpha1", "M\xdcLLERL\xdc" "D 5A|q"},
      {"v_zahltext M\xfcller-L\xfc" "d 5a", "gl_reinebuchstaben", "v_zahltext", "M\xdcLLERL\xdc" "D A"},
      {"v_zahltext a\"b c", "gl_nurascii", "v_zahltext", "ab c"},
      {"v_zahltext A B", "gl_ohne_leerzeichen", "v_zahltext", "AB"},
      // Row 5's second switch is "N": the blanks stay; protab_nummer is the caller's again.
      {"v_zahltext A B\nprotab_nummer 9", "gl_entferne_leerzeichen", "v_zahltext protab_nummer", "A B|9"},
      {"v_zahltext 24.12.1999", "gl_datum_pruefen", "v_zahltext v_universal_alpha", "|1999"},
      {"v_zahltext 31.02.2000", "gl_datum_pruefen", "v_zahltext", ""},
      {"v_zahltext 32.01.2000", "gl_datum_pruefen", "v_zahltext", "FEHLER"},
      {"v_zahltext 24.12.99", "gl_datum_pruefen", "v_zahltext", "FEHLER"},
      {"v_alpha1 A", "gl_filtere_grossbuchstaben", "v_alpha2", "A"},
      {"v_alpha1 a\nv_alpha2 -", "gl_filtere_grossbuchstaben", "v_alpha2", "-"},
      {"v_alpha1 \xb5", "gl_filtere_sonderzeichen", "v_alpha2", "\xb5"},
      {"v_alpha1 \xe4", "gl_filtere_kleinbuchstaben", "v_alpha2", "\xe4"},
      {"v_alpha1 7", "gl_filtere_zahlen", "v_alpha2", "7"},
      {"v_systemdatum 01.01.2003\nv_universal_alpha Lieferung am 13.1.2003", "gl_suche_datum_in_string",
       "v_universal_alpha v_alpha1 v_zahltext", "Lieferung am 13.01.2003|13.01.2003|12"},
      {"v_systemdatum 01.01.2003\nv_universal_alpha am 3.1.2003", "gl_suche_datum_in_string", "v_alpha1 v_zahltext",
       " 3.01.2003|2"},
      {"v_systemdatum 20.01.2003\nv_universal_alpha am 13.01.03", "gl_suche_datum_in_string", "v_alpha1 v_zahltext",
       "13.01.03|-7"},
      {"v_universal_alpha ohne Datum", "gl_suche_datum_in_string", "v_alpha1 v_zahltext", "|000"},
      {"ak_d_nummer ab-12\xe4", "gl_artikelindexgross", "ak_d_artikelindex", "AB-12\xc4Z-Z"},
  };
  std::string script, expected;
  for (const Case& c : cases) {
    script += Script(c);
    std::string values = c.expected;
    std::string dumps = c.dumps;
    std::size_t valueAt = 0, dumpAt = 0;
    // Walks names and values in step. For "v_rundung v_zahltext" with "12,35|12,35" the first pair
    // ends at 9 and 5, the second starts at 10 and 6. An empty value still yields its line, so
    // "|1999" expects an empty v_zahltext followed by the year.
    while (dumpAt <= dumps.size()) {
      const std::size_t dumpEnd = std::min(dumps.find(' ', dumpAt), dumps.size());
      // Each name needs its value: with too few, valueAt passes the end of the text and substr
      // throws.
      const std::size_t valueEnd = std::min(values.find('|', valueAt), values.size());
      expected += "var " + dumps.substr(dumpAt, dumpEnd - dumpAt) + " = " + values.substr(valueAt, valueEnd - valueAt) + "\n";
      dumpAt = dumpEnd + 1;
      valueAt = valueEnd + 1;
    }
  }
  // The whole output is compared at once, so a message box opened by any procedure would fail the
  // test too.
  const kvtest::ProgramRun run = Run(script);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output, expected);
}

// Without row 5 blanks go, and the caller's protab_nummer comes back, not the row the search
// stopped at.
TEST_P(TextHelpers, WithoutRowFiveBlanksGoAndTheCallersRowStays) {
  Sql("INSERT INTO PROTAB (PROTAB_NUMMER) VALUES (3)");
  // The next number after the missing 5, where a search for the nearest row can stop. An 8 in the
  // last dump would mean that the caller's 3 was not put back.
  Sql("INSERT INTO PROTAB (PROTAB_NUMMER) VALUES (8)");
  const kvtest::ProgramRun run = Run("set var v_zahltext A B\nset var protab_nummer 3\n" +
                                     CallStep("gl_entferne_leerzeichen") + "dump var v_zahltext\ndump var protab_nummer\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output, "var v_zahltext = AB\nvar protab_nummer = 3\n");
}

INSTANTIATE_TEST_SUITE_P(Drivers, TextHelpers, ::testing::Values("sqlite"), [](const auto& info) {
  return std::string(info.param);
});

}  // namespace
