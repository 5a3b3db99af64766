// The customer information memo on both drivers: what the save writes to the customer's own
// row, when it sets the last-contact date, and that it writes nothing when the customer is
// gone (the nearest customer would have been overwritten).
#include <ctime>
#include <string>
#include <vector>

#include "DialogFixture.h"

namespace {

using dialogtest::ShowStep;

class CustomerInfo : public dialogtest::DialogProgram {
protected:
  void AddCustomer(int number, const std::string& info) {
    Sql("INSERT INTO KU_DATEI (KU_D_NUMMER, KU_D_NAME, KU_D_INFO, KU_D_LETZTER_KONTAKT) VALUES (?, ?, ?, ?)",
        {db::Value::Int(number), db::Value::Text("Kunde " + std::to_string(number)), db::Value::Text(info),
         db::Value::Float(36526)});
  }
  void SetSwitches(const std::string& einstellungen) {
    Sql("INSERT INTO PROTAB (PROTAB_NUMMER, PROTAB_EINSTELLUNGEN) VALUES (1, ?)", {db::Value::Text(einstellungen)});
  }
  std::vector<std::string> Customers() {
    return Rows("SELECT KU_D_NUMMER, KU_D_NAME, KU_D_INFO FROM KU_DATEI ORDER BY KU_D_NUMMER");
  }
  // The last-contact date of a customer as dump rows shows it.
  std::string LastContact(const std::string& rows, int number) {
    const std::string key = "\n  " + std::to_string(number) + "|";
    const std::size_t at = rows.find(key);
    if (at == std::string::npos) return "(fehlt)";
    const std::size_t end = rows.find('\n', at + 1);
    const std::string row = rows.substr(at + 3, end - at - 3);
    std::vector<std::string> cells;
    for (std::size_t from = 0, bar;; from = bar + 1) {
      bar = row.find('|', from);
      cells.push_back(row.substr(from, bar == std::string::npos ? std::string::npos : bar - from));
      if (bar == std::string::npos) break;
    }
    return lastContactColumn < cells.size() ? cells[lastContactColumn] : "(fehlt)";
  }
  // Finds the column of KU_D_LETZTER_KONTAKT in the header line of dump rows.
  void ReadColumns(const std::string& output) {
    const std::size_t header = output.find("rows TOVDATEN KU_DATEI\n");
    ASSERT_NE(header, std::string::npos) << output;
    const std::size_t start = header + std::string("rows TOVDATEN KU_DATEI\n  ").size();
    const std::string names = output.substr(start, output.find('\n', start) - start);
    lastContactColumn = 0;
    for (std::size_t from = 0, bar; (bar = names.find('|', from)) != std::string::npos; from = bar + 1) {
      if (names.compare(from, bar - from, "KU_D_LETZTER_KONTAKT") == 0) return;
      ++lastContactColumn;
    }
  }
  std::size_t lastContactColumn = 0;
};

std::string Today() {
  const std::time_t now = std::time(nullptr);
  char text[16];
  std::strftime(text, sizeof text, "%d.%m.%Y", std::localtime(&now));
  return text;
}


std::string SaveSteps(int number, const std::string& newText) {
  return "set var ku_d_nummer " + std::to_string(number) + "\n" + ShowStep("GL_KU_Info") +
         "dump var v_zahl4\nset text gl_ku_info___ku_d_info " + newText +
         "\nclick gl_ku_info___gl_b_kuinfo_speichern\nclick gl_ku_info___gl_b_kuinfo_abbruch\n";
}

// The switch "J" at position 3 of row 1 keeps the date while the line count stays, even
// though the text changed; a changed count sets it; without row 1 every save sets it.
TEST_P(CustomerInfo, SaveSetsTheLastContactAsTheSwitchSays) {
  struct Case {
    int number;
    const char* before;
    const char* after;
    bool dated;
  };
  const Case withSwitch[] = {{10, "Eins", "Zwei", false}, {20, "Eins\r\nZwei", "Drei", true}};
  for (const Case& c : withSwitch) AddCustomer(c.number, c.before);
  AddCustomer(30, "Nachbar");
  SetSwitches("NNJ");
  kvtest::ProgramRun run = Run("set var protab_nummer 4\n" + SaveSteps(10, "Zwei") + SaveSteps(20, "Drei") +
                               "dump var protab_nummer\ndump rows TOVDATEN KU_DATEI\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_EQ(run.output.rfind("var v_zahl4 = 1\nvar v_zahl4 = 2\nvar protab_nummer = 4\n", 0), 0u) << run.output;
  ReadColumns(run.output);
  for (const Case& c : withSwitch) EXPECT_EQ(LastContact(run.output, c.number), c.dated ? Today() : "01.01.2000");
  EXPECT_EQ(LastContact(run.output, 30), "01.01.2000");
  EXPECT_EQ(Customers(), (std::vector<std::string>{"10|Kunde 10|Zwei\r\n", "20|Kunde 20|Drei\r\n",
                                                   "30|Kunde 30|Nachbar"}));

  Sql("DELETE FROM PROTAB");
  run = Run(SaveSteps(30, "Nachbar") + "dump var protab_nummer\ndump rows TOVDATEN KU_DATEI\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  ReadColumns(run.output);
  EXPECT_EQ(LastContact(run.output, 30), Today());
  EXPECT_EQ(LastContact(run.output, 10), "01.01.2000");
}

// A customer that is gone is not replaced by the nearest one: nothing is written.
TEST_P(CustomerInfo, SaveOfAMissingCustomerWritesNothing) {
  AddCustomer(10, "Eins");
  AddCustomer(12, "Zw\xf6lf");
  const kvtest::ProgramRun run = Run(SaveSteps(11, "Fremd") + "dump rows TOVDATEN KU_DATEI\n");
  EXPECT_EQ(run.status, 0) << run.errors;
  EXPECT_NE(run.output.find("message Information: Kunde 11 nicht gefunden, die Information wurde nicht gespeichert. -> OK"),
            std::string::npos)
      << run.output;
  ReadColumns(run.output);
  EXPECT_EQ(LastContact(run.output, 10), "01.01.2000");
  EXPECT_EQ(LastContact(run.output, 12), "01.01.2000");
  EXPECT_EQ(LastContact(run.output, 11), "(fehlt)");
  EXPECT_EQ(Customers(), (std::vector<std::string>{"10|Kunde 10|Eins", "12|Kunde 12|Zw\xf6lf"}));
}

INSTANTIATE_TEST_SUITE_P(Drivers, CustomerInfo, ::testing::Values("sqlite", "firebird"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
