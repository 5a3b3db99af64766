// A customer's discount rows saved from Rabatt_Satz through the helper program, on both
// drivers: the key, type and cleared identifiers of a group and an article row, a second save
// of the same group replacing the first, other customers' rows untouched, the refusals of an
// empty group or article, and the record emptied after a save.
#include <string>
#include <vector>

#include "HelperFixture.h"

namespace {

class CustomerDiscounts : public helpertest::HelperProgram {
protected:
  std::vector<std::string> DiscountRows() {
    return Rows("SELECT RB_SCHLUESSEL, RB_KUNDENNUMMER, COALESCE(RB_LIEFERANTENNUMMER, -1), RB_WARENGRUPPE, "
                "RB_ARTIKELNUMMER, RB_RABATT1, RB_RABATT2, RB_RABATT3, RB_PREIS * 100, RB_RABATTTYP FROM RB_DATEI "
                "ORDER BY RB_SCHLUESSEL");
  }
};

// kind 1: commodity group, 2: article; the entry's fields as the dialogs leave them.
std::string Save(int kind, const std::string& fields) {
  return "set var v_zahl1 " + std::to_string(kind) + "\nset var v_zahl2 4711\n" + fields +
         "click helfer_main___b_rabatt\n";
}

TEST_P(CustomerDiscounts, RowsAreKeyedByCustomerAndGroupOrArticleAndReplaced) {
  Sql("INSERT INTO RB_DATEI (RB_SCHLUESSEL, RB_KUNDENNUMMER, RB_WARENGRUPPE, RB_ARTIKELNUMMER, RB_RABATT1, "
      "RB_RABATT2, RB_RABATT3, RB_PREIS, RB_RABATTTYP) VALUES ('K815.TEX.Y', 815, 'TEX', '', 3, 0, 0, 0, 'KW')");
  const std::string script =
      Save(1, "set var rb_warengruppe\nset var rb_rabatt1 4\n") +
      Save(2, "set var rb_artikelnummer\n") +
      Save(1, "set var rb_warengruppe TEX\nset var rb_lieferantennummer 9\nset var rb_artikelnummer 10-200\n"
              "set var rb_rabatt1 5\nset var rb_rabatt2 2\n") +
      "dump var rb_warengruppe\ndump var rb_rabatt1\n" +
      Save(1, "set var rb_warengruppe TEX\nset var rb_rabatt1 7\n") +
      Save(2, "set var rb_artikelnummer 10-200\nset var rb_warengruppe ALT\nset var rb_rabatt3 1\n"
              "set var rb_preis 12,5\n") +
      "dump var rb_preis\n";
  const kvtest::ProgramRun run = Run(script);
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output,
            "message Information: Keine Warengruppe eingegeben...  -> OK\n"
            "message Information: Keine Artikelnummer eingegeben...  -> OK\n"
            "var rb_warengruppe = \nvar rb_rabatt1 = 0\nvar rb_preis = 0\n");
  EXPECT_EQ(DiscountRows(), (std::vector<std::string>{"K4711.10-200.Y|4711|-1||10-200|0|0|1|1250|KA",
                                                      "K4711.TEX.Y|4711|-1|TEX||7|0|0|0|KW",
                                                      "K815.TEX.Y|815|-1|TEX||3|0|0|0|KW"}));
}

INSTANTIATE_TEST_SUITE_P(Drivers, CustomerDiscounts, ::testing::Values("sqlite", "firebird"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
