#include "FbTestServer.h"

#include "db/firebird/Blob.h"

#include <gtest/gtest.h>

namespace {

using namespace db::fb;

class FbBlob : public fbtest::FbDatabaseTest {
protected:
  void SetUp() override {
    FbDatabaseTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    Exec("CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, MEMO BLOB SUB_TYPE TEXT, BILD BLOB SUB_TYPE 0)");
  }

  std::string Read(std::int64_t id, int column) {
    Transaction tx(*db);
    Statement st(*db, tx, "SELECT MEMO, BILD FROM T WHERE ID = ?");
    st.Execute(tx, {id});
    if (!st.Fetch()) throw std::runtime_error("row missing");
    const Value& v = st.CurrentRow().at(static_cast<std::size_t>(column));
    if (IsNull(v)) return "<NULL>";
    return ReadBlob(*db, tx, std::get<BlobId>(v));
  }
};

TEST_F(FbBlob, MemosAndGraphicsRoundTripWhole) {
  std::string memo;
  while (memo.size() < 100000) memo += "Zeile mit Umlauten äöü und € \r\n";  // several segments
  std::string graphic;
  for (int i = 0; i < 70000; ++i) graphic += static_cast<char>(i * 7 % 256);
  const struct {
    std::string memo;
    std::string graphic;
  } cases[] = {{memo, graphic}, {"kurz", std::string("\0\x01\xFF", 3)}, {"", ""}};
  std::int64_t id = 0;
  for (const auto& c : cases) Exec("INSERT INTO T VALUES (?, ?, ?)", {++id, c.memo, c.graphic});
  id = 0;
  for (const auto& c : cases) {
    ++id;
    EXPECT_EQ(Read(id, 0), c.memo) << id;
    EXPECT_EQ(Read(id, 1), c.graphic) << id;
  }
}

TEST_F(FbBlob, AWrittenBlobBindsByItsId) {
  Transaction tx(*db);
  const BlobId id = WriteBlob(*db, tx, "über BlobId");
  Statement st(*db, tx, "INSERT INTO T (ID, MEMO) VALUES (1, ?)");
  st.Execute(tx, {id});
  tx.Commit();
  EXPECT_EQ(Read(1, 0), "über BlobId");
  EXPECT_EQ(Read(1, 1), "<NULL>");
}

TEST_F(FbBlob, TextBlobsCompareAsWin1252OnTheServer) {
  Exec("INSERT INTO T (ID, MEMO) VALUES (1, ?)", {std::string("Größe")});
  EXPECT_EQ(One("SELECT ID FROM T WHERE MEMO = ?", {std::string("Größe")}), Value(std::int64_t{1}));
  EXPECT_EQ(One("SELECT CHAR_LENGTH(MEMO) FROM T"), Value(std::int64_t{5}));
}

}  // namespace
