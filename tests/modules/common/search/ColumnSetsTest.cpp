// The column sets of the gl_sbf_ procedures against the checked-in list of their lines, and
// the counts and memos of the procedure table; the procedures' writes into the memos run in
// tests/modules/common/library through a program.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <sstream>
#include <string>
#include <vector>

#include "library/search/ColumnDefinitions.h"
#include "library/search/ColumnSets.h"
#include "support/BuildPath.h"
#include "support/ProgramRun.h"

namespace {

using namespace kvlib::search;

const char* MemoName(ColumnMemo memo) { return memo == ColumnMemo::Sbf ? "v_sbfmemo" : "v_feldnamen_memo"; }

TEST(ColumnSets, EveryLineEqualsTheCheckedInList) {
  std::string written;
  for (const ColumnSet& set : ColumnSets()) {
    written += std::string(set.procedure) + " " + MemoName(set.memo) + "\n";
    for (const Column& column : set.columns) written += ColumnLine(column) + "\n";
  }
  EXPECT_EQ(written, kvtest::ReadExpected(KV_COLUMN_SETS));
}

TEST(ColumnSets, ProceduresWriteTheirCountIntoTheirMemo) {
  struct Case {
    const char* procedure;
    ColumnMemo memo;
    std::size_t count;
  };
  const Case cases[] = {
      {"gl_sbf_fa_kw", ColumnMemo::Sbf, 8},          {"gl_sbf_fa_suchen", ColumnMemo::Sbf, 14},
      {"gl_sbf_fp_normal", ColumnMemo::Feldnamen, 26}, {"gl_sbf_fp_normal_1", ColumnMemo::Feldnamen, 24},
      {"gl_sbf_fp_normal_2", ColumnMemo::Feldnamen, 24}, {"gl_sbf_fp_normal_3", ColumnMemo::Feldnamen, 24},
      {"gl_sbf_fp_normal_4", ColumnMemo::Feldnamen, 24}, {"gl_sbf_fp_abartikel", ColumnMemo::Sbf, 9},
      {"gl_sbf_bp_normal", ColumnMemo::Feldnamen, 15}, {"gl_sbf_bp_normal_2", ColumnMemo::Feldnamen, 15},
      {"gl_sbf_bp_beartikel", ColumnMemo::Sbf, 9},     {"gl_sbf_ap_normal_1", ColumnMemo::Feldnamen, 21},
      {"gl_sbf_ap_normal_2", ColumnMemo::Feldnamen, 21}, {"gl_sbf_ap_normal_3", ColumnMemo::Feldnamen, 21},
      {"gl_sbf_ap_normal_4", ColumnMemo::Feldnamen, 20}, {"gl_sbf_rb_warengruppe", ColumnMemo::Sbf, 4},
      {"gl_sbf_rb_artikelrabatt", ColumnMemo::Sbf, 5}, {"gl_sbf_ko_normal", ColumnMemo::Sbf, 55},
      {"gl_sbf_ko_suchen", ColumnMemo::Sbf, 7},        {"gl_sbf_er_normal", ColumnMemo::Sbf, 44},
      {"gl_sbf_er_suchen", ColumnMemo::Sbf, 14},       {"gl_sbf_gu_normal", ColumnMemo::Sbf, 18},
      {"gl_sbf_gu_suchen", ColumnMemo::Sbf, 10},       {"gl_sbf_pa_normal", ColumnMemo::Feldnamen, 9},
      {"gl_sbf_nz_wiedervorlage", ColumnMemo::Sbf, 6},
  };
  EXPECT_EQ(ColumnSets().size(), std::size(cases));
  for (const Case& c : cases) {
    const ColumnSet* set = FindColumnSet(c.procedure);
    ASSERT_NE(set, nullptr) << c.procedure;
    EXPECT_EQ(set->memo, c.memo) << c.procedure;
    EXPECT_EQ(set->columns.size(), c.count) << c.procedure;
  }
  EXPECT_EQ(FindColumnSet("gl_sbf_nz_unbekannt"), nullptr);
}

// Every set names each field once, with a width, and only the formats the browser knows.
TEST(ColumnSets, FieldsOnceWithWidthAndKnownFormat) {
  const std::set<std::string> formats{"", "0.00", "0,.00", "0.,00", "000", "00", "00 KW", "0"};
  for (const ColumnSet& set : ColumnSets()) {
    std::set<std::string> fields;
    for (const Column& column : set.columns) {
      EXPECT_TRUE(fields.insert(std::string(column.field)).second) << set.procedure << " " << column.field;
      EXPECT_GT(column.width, 0) << set.procedure << " " << column.field;
      EXPECT_EQ(formats.count(std::string(column.format)), 1u) << set.procedure << " " << column.format;
      // The dialogs read the line back to the same field through its title.
      const std::string line = ColumnLine(column);
      EXPECT_EQ(TitleOf(line, '\''), column.title) << line;
    }
  }
}

// The lines kept per set are each set's own, in its order, at every call; a set outside the
// table has none kept.
TEST(ColumnSets, KeptLinesAreTheSetsOwnAtEveryCall) {
  for (int call = 0; call < 2; ++call) {
    for (const ColumnSet& set : ColumnSets()) {
      std::vector<std::string> lines;
      for (const Column& column : set.columns) lines.push_back(ColumnLine(column));
      EXPECT_EQ(ColumnLines(set), lines) << set.procedure << " call " << call;
    }
  }
  const ColumnSet copy = *FindColumnSet("gl_sbf_fa_kw");
  EXPECT_THROW(ColumnLines(copy), std::invalid_argument);
}

TEST(ColumnSets, LineFormat) {
  EXPECT_EQ(ColumnLine({"FA_D_KW", "KW", 5, "00 KW"}), "FA_D_KW;'KW';'';'00 KW';5");
  EXPECT_EQ(ColumnLine({"KO_D_BILDBREITE", " ", 10}), "KO_D_BILDBREITE;' ';'';'';10");
  EXPECT_EQ(ColumnLine({"BE_D_POSLAGERZUGANG", "Lagerzugänge", 7}), "BE_D_POSLAGERZUGANG;'Lagerzug\xE4nge';'';'';7");
}

}  // namespace
