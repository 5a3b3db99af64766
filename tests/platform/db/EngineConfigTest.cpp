#include "db/DbError.h"
#include "db/EngineConfig.h"

#include <gtest/gtest.h>

namespace {

TEST(EngineConfig, ReadsAliasesAndDirectories) {
  const auto config = db::EngineConfig::Parse(
      "# installation\nNETDIR=net\nPRIVATEDIR=/tmp/priv\n"
      "[TOVDATEN]\nDRIVER=sqlite\nPATH=daten\n\n"
      "[TovSql]\r\ndriver = Firebird\r\nSERVER NAME=127.0.0.1:/srv/tov.fdb\r\nUser Name = TOV\r\n",
      "/srv/tov");
  EXPECT_EQ(config.netDir, "/srv/tov/net");
  EXPECT_EQ(config.privateDir, "/tmp/priv");
  ASSERT_EQ(config.AliasNames(), (std::vector<std::string>{"TOVDATEN", "TovSql"}));
  const db::AliasDef* daten = config.FindAlias("tovdaten");
  ASSERT_NE(daten, nullptr);
  EXPECT_EQ(daten->driver, "sqlite");
  EXPECT_EQ(daten->Param("path"), "/srv/tov/daten");
  const db::AliasDef* sql = config.FindAlias("TOVSQL");
  ASSERT_NE(sql, nullptr);
  EXPECT_EQ(sql->driver, "firebird");
  EXPECT_EQ(sql->Param("SERVER NAME"), "127.0.0.1:/srv/tov.fdb");
  EXPECT_EQ(sql->Param("USER NAME"), "TOV");
  EXPECT_EQ(config.FindAlias("TOVLOKAL"), nullptr);
}

TEST(EngineConfig, RefusesPasswordsAndBrokenLines) {
  const char* texts[] = {
      "[A]\nDRIVER=sqlite\nPASSWORD=geheim\n",
      "[A]\nPATH=/x\n",  // no driver
      "[A]\nDRIVER=sqlite\nPATH\n",
      "SOMETHING=1\n",
      "[]\n",
  };
  for (const char* text : texts) {
    try {
      db::EngineConfig::Parse(text, "/");
      ADD_FAILURE() << text;
    } catch (const db::DbError& e) {
      EXPECT_EQ(e.Code(), db::DbErrorCode::InvalidValue);
      EXPECT_EQ(std::string(e.what()).find("geheim"), std::string::npos);
    }
  }
}

TEST(EngineConfig, MissingFileNamesIt) {
  try {
    db::EngineConfig::Load("/nonexistent/kvdb.cfg");
    FAIL();
  } catch (const db::DbError& e) {
    EXPECT_EQ(e.Code(), db::DbErrorCode::IoError);
    EXPECT_NE(std::string(e.what()).find("/nonexistent/kvdb.cfg"), std::string::npos);
  }
}

}  // namespace
