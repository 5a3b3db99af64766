#include "core/SystemCommands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/KeywordList.h"
#include "core/RuntimeError.h"
#include "core/SystemComponent.h"

namespace {

class SystemCommandTable : public ::testing::Test {
protected:
  static void SetUpTestSuite() { kv::LoadTranslationLists(KV_KEYWORD_BLOCK_FILE); }
  ~SystemCommandTable() override { kv::UnregisterSystemCommand("processmessages"); }

  std::string FailureOf(const std::string& text) {
    try {
      system.SetOrder(text);
    } catch (const kv::RuntimeError& e) {
      return e.what();
    }
    return "keine Ausnahme";
  }
  kv::TKVSystem system{nullptr};
};

TEST_F(SystemCommandTable, AWordWithoutHandlerIsUnknownInUpperCaseEnglish) {
  EXPECT_EQ(FailureOf("gibtsnicht 1 2"), "Befehl \"GIBTSNICHT\" unbekannt");
  // The German word is named by its English form.
  EXPECT_EQ(FailureOf("NachrichtenAbarbeiten"), "Befehl \"PROCESSMESSAGES\" unbekannt");
  EXPECT_EQ(system.Order(), "NachrichtenAbarbeiten");
}

TEST_F(SystemCommandTable, TheHandlerOfTheEnglishWordGetsTheRest) {
  std::vector<std::string> seen;
  kv::RegisterSystemCommand("ProcessMessages", [&](kv::TKVSystem& s, std::string& rest) {
    EXPECT_EQ(&s, &system);
    seen.push_back(rest);
  });
  system.SetOrder("NachrichtenAbarbeiten jetzt, gleich");
  system.SetOrder("processmessages");
  EXPECT_EQ(seen, (std::vector<std::string>{"jetzt, gleich", ""}));
  kv::UnregisterSystemCommand("processmessages");
  EXPECT_EQ(FailureOf("processmessages"), "Befehl \"PROCESSMESSAGES\" unbekannt");
}

TEST_F(SystemCommandTable, LoginArgumentsKeepThePasswordAsWritten) {
  struct Case {
    const char* rest;
    const char* alias;
    const char* user;
    const char* password;
  } cases[] = {
      {"TOVDATEN SYSDBA masterkey", "TOVDATEN", "SYSDBA", "masterkey"},
      {"TOVDATEN SYSDBA geheim mit blanks", "TOVDATEN", "SYSDBA", "geheim mit blanks"},
      {"TOVDATEN,SYSDBA,a,b:c", "TOVDATEN", "SYSDBA", "a,b:c"},
      {"TOVDATEN SYSDBA .punkt,", "TOVDATEN", "SYSDBA", ".punkt,"},
      {"TOVDATEN SYSDBA  zwei", "TOVDATEN", "SYSDBA", " zwei"},
      {"TOVDATEN SYSDBA", "TOVDATEN", "SYSDBA", ""},
      {"TOVDATEN", "TOVDATEN", "", ""},
  };
  for (const Case& c : cases) {
    const kv::LoginArguments login = kv::CutLoginArguments(c.rest);
    EXPECT_EQ(login.alias, c.alias) << c.rest;
    EXPECT_EQ(login.user, c.user) << c.rest;
    EXPECT_EQ(login.password, c.password) << c.rest;
  }
}

TEST_F(SystemCommandTable, OrderReadsBackALoginWithoutItsPassword) {
  EXPECT_EQ(kv::OrderTextToKeep("login TOVDATEN SYSDBA a b,c:d"), "login TOVDATEN SYSDBA");
  EXPECT_EQ(kv::OrderTextToKeep("LOGIN TOVDATEN,SYSDBA,geheim"), "LOGIN TOVDATEN SYSDBA");
  EXPECT_EQ(kv::OrderTextToKeep("Lade bericht"), "Lade bericht");
  // Even when the login fails, what is kept holds no password.
  EXPECT_EQ(FailureOf("login TOVDATEN SYSDBA streng geheim"), "Befehl \"LOGIN\" unbekannt");
  EXPECT_EQ(system.Order(), "login TOVDATEN SYSDBA");
}

}  // namespace
