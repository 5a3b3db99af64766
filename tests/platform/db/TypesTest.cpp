#include "db/DbError.h"
#include "db/Types.h"

#include <gtest/gtest.h>

namespace {

TEST(FieldTypes, TypeWordsAsTheLanguageHasThem) {
  EXPECT_EQ(db::FieldTypeName(db::ftString), "alpha");
  EXPECT_EQ(db::FieldTypeName(db::ftAutoInc), "Zahl");
  EXPECT_EQ(db::FieldTypeName(db::ftSmallint), "Zahl");
  EXPECT_EQ(db::FieldTypeName(db::ftWord), "Zahl");
  EXPECT_EQ(db::FieldTypeName(db::ftCurrency), "Währung");
  EXPECT_EQ(db::FieldTypeName(db::ftBytes), "");
  EXPECT_EQ(db::FieldTypeCode("WÄHRUNG"), db::ftCurrency);
  EXPECT_EQ(db::FieldTypeCode("zahl"), db::ftInteger);
  EXPECT_EQ(db::FieldTypeCode("DatumZeit"), db::ftDateTime);
  EXPECT_EQ(db::FieldTypeCode("text"), db::ftUnknown);
}

struct ColumnCase {
  const char* text;
  db::TFieldType type;
  int size;
};

TEST(FieldTypes, ReadsTheColumnTypeWordsOfCreateStatements) {
  const ColumnCase cases[] = {
      {"Integer", db::ftInteger, 0},      {"varchar(30)", db::ftString, 30},
      {"varchar( 8)", db::ftString, 8},   {"CHAR(255)", db::ftString, 255},
      {"decimal(16,2)", db::ftBCD, 2},    {"Money", db::ftCurrency, 0},
      {"Date", db::ftDate, 0},            {"BOOLEAN", db::ftBoolean, 0},
      {"Blob(10,1)", db::ftMemo, 10},     {"Blob(10,5)", db::ftGraphic, 10},
      {"Blob(10,2)", db::ftBlob, 10},     {"Float", db::ftFloat, 0},
      {"Timestamp", db::ftDateTime, 0},   {"Time", db::ftTime, 0},
      {"SMALLINT", db::ftSmallint, 0},    {"AUTOINC", db::ftAutoInc, 0},
      {"BYTES(16)", db::ftBytes, 16},     {"double precision", db::ftFloat, 0},
      // the tables' own type names
      {"Alpha(25)", db::ftString, 25},    {"Number", db::ftFloat, 0},
      {"Short", db::ftSmallint, 0},       {"Long Integer", db::ftInteger, 0},
      {"Logical", db::ftBoolean, 0},      {"Autoincrement", db::ftAutoInc, 0},
      {"Binary", db::ftBlob, 0},          {"Fmtmemo", db::ftMemo, 0},
      {"BCD", db::ftBCD, 0},
  };
  for (const auto& c : cases) {
    db::FieldDef def;
    ASSERT_TRUE(db::ParseColumnType(c.text, def)) << c.text;
    EXPECT_EQ(def.type, c.type) << c.text;
    EXPECT_EQ(def.size, c.size) << c.text;
  }
}

TEST(FieldTypes, RefusesWordsWithoutAType) {
  for (const char* text : {"varchar", "varchar(0)", "varchar(256)", "text", "Integer(4)", "Blob(10,6)", "varchar(3",
                           "Long Text", "Integer Integer"}) {
    db::FieldDef def;
    EXPECT_FALSE(db::ParseColumnType(text, def)) << text;
  }
}

TEST(FieldTypes, DeclaredWordsReadBackAsTheirType) {
  for (int t = db::ftString; t <= db::ftGraphic; ++t) {
    db::FieldDef def{"F", static_cast<db::TFieldType>(t), 12, 14};
    if (def.type == db::ftBCD) def.size = 2;
    db::FieldDef back;
    ASSERT_TRUE(db::ParseColumnType(db::ColumnTypeText(def), back)) << db::ColumnTypeText(def);
    EXPECT_EQ(back.type, def.type) << db::ColumnTypeText(def);
  }
}

TEST(Values, EmptyTextAndBytesAreNull) {
  EXPECT_TRUE(db::Value::Text("").IsNull());
  EXPECT_TRUE(db::Value::Bytes("").IsNull());
  EXPECT_FALSE(db::Value::Text(" ").IsNull());
  EXPECT_EQ(db::Value().AsText(), "");
  EXPECT_EQ(db::Value().AsInt(), 0);
}

TEST(Values, CoercedToTheFieldsType) {
  const db::FieldDef number{"N", db::ftInteger};
  EXPECT_EQ(db::CoerceToField(number, db::Value::Float(3.0)), db::Value::Int(3));
  EXPECT_EQ(db::CoerceToField({"B", db::ftBoolean}, db::Value::Int(5)), db::Value::Int(1));
  EXPECT_EQ(db::CoerceToField({"F", db::ftFloat}, db::Value::Int(2)), db::Value::Float(2.0));
  EXPECT_THROW(db::CoerceToField(number, db::Value::Float(3.5)), db::DbError);
  EXPECT_THROW(db::CoerceToField(number, db::Value::Text("3")), db::DbError);
  try {
    db::CoerceToField({"NAME", db::ftString, 30}, db::Value::Int(1));
    FAIL();
  } catch (const db::DbError& e) {
    EXPECT_EQ(std::string(e.what()), "Ungültiger Wert für Feld 'NAME'");
  }
}

}  // namespace
