// The key tables of TOV.INI and TOV-LTZ.INI and the rule by which a line matches a key.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "library/SettingsKeys.h"

namespace {

// The search compares the whole key, its equals sign included, so "ZOOM" finds nothing where
// "ZOOM=" does. The result points into the table itself and is null for an unknown key; check it
// before use.
const kvlib::SettingsKey* KeyNamed(std::string_view key) {
  for (const kvlib::SettingsKey& k : kvlib::kSettingsKeys)
    if (k.key == key) return &k;
  return nullptr;
}

TEST(SettingsKeys, ALineMatchesOnlyWhereItsUpperCasedBeginningIsTheKeyWithItsEquals) {
  struct Case {
    // Must already be in upper case: the cases here do not cover folding a line as typed.
    const char* upperLine;
    const char* key;
    bool matches;
  };
  // The equals sign in the key keeps a longer name from matching: "ZOOMFAKTOR=2" and "ZOOM=" part
  // at the fifth character, F against the sign.
  const Case cases[] = {
      {"DATABASE=SQL-INTERBASE", "DATABASE=", true},
      {" DATABASE=SQL-INTERBASE", "DATABASE=", false},  // a blank before the key
      {"DATABASE =SQL", "DATABASE=", false},
      {"DATABASE", "DATABASE=", false},
      {"DATABASE=", "DATABASE=", true},  // an empty value
      {"ZOOM=FALSCH", "ZOOM=", true},
      {"ZOOMFAKTOR=2", "ZOOM=", false},
      {"[KORVANE TOV]", "LOCAL_DIR=", false},
      {"ALIASKUNDE=KU", "ALIASKUNDE=", true},
      {"ALIASKUNDE=KU", "ALIASK=", false},  // no such key, and the text is longer anyway
      {"", "SHARE_DIR=", false},
  };
  for (const Case& c : cases) EXPECT_EQ(kvlib::LineHasKey(c.upperLine, c.key), c.matches) << c.upperLine;
}

TEST(SettingsKeys, TheTableHoldsEachKeyOnceWithItsCutCaseAndPasses) {
  std::set<std::string_view> keys;
  for (const kvlib::SettingsKey& k : kvlib::kSettingsKeys) {
    EXPECT_TRUE(keys.insert(k.key).second) << k.key;
    // back() needs a key that is not empty.
    EXPECT_EQ(k.key.back(), '=') << k.key;
    EXPECT_TRUE(k.pass1) << k.key;
  }
  // No key is the beginning of another, so a line never sets two variables.
  for (std::string_view a : keys) {
    // Both orders of a pair are tried, since being a beginning works one way only. Where a is
    // longer than b, substr yields the whole of b, which differs from a anyway.
    for (std::string_view b : keys) {
      if (a != b) {
        EXPECT_NE(b.substr(0, a.size()), a) << a << " " << b;
      }
    }
  }

  struct Row {
    const char* key;
    // The most characters kept of a value: with 10, ABCDEFGHIJKL becomes ABCDEFGHIJ.
    int cut;
    kvlib::KeyCase keyCase;
    bool pass2;
    kvlib::KeyRule rule;
  };
  using enum kvlib::KeyCase;
  using enum kvlib::KeyRule;
  const Row rows[] = {
      {"LOCAL_DIR=", 60, Upper, true, Directory},   {"SHARE_DIR=", 60, Upper, true, Directory},
      {"DATABASE=", 60, Upper, false, Text},        {"DOKUMENT_EXT=", 10, Upper, true, Text},
      {"USERNAME=", 60, AsTyped, false, Text},      {"WAEHRUNG=", 30, AsTyped, false, Text},
      {"LOGINPASSWORT=", 30, AsTyped, true, Text},  {"ALIASMETAFILE=", 30, Upper, true, Text},
      {"ZOOM=", 10, Upper, true, Switch},           {"HINTERGRUND=", 10, Upper, true, Switch},
      {"SPRACHE=", 60, Upper, false, Text},         {"MAILON_SYSTEM=", 60, Upper, true, Boolean},
      {"LPT_AUSZEICHNUNG=", 60, AsTyped, true, Text},
  };
  for (const Row& r : rows) {
    const kvlib::SettingsKey* k = KeyNamed(r.key);
    // An ASSERT, because the checks below dereference k; a missing key ends the test here.
    ASSERT_NE(k, nullptr) << r.key;
    EXPECT_EQ(k->cut, r.cut) << r.key;
    EXPECT_EQ(k->keyCase, r.keyCase) << r.key;
    EXPECT_EQ(k->pass2, r.pass2) << r.key;
    EXPECT_EQ(k->rule, r.rule) << r.key;
  }
}

TEST(SettingsKeys, TheTenLastUsedKeysEachSetOneLabelOfTheNoticeForm) {
  std::set<std::string> labels;
  for (const kvlib::LastUsedKey& k : kvlib::kLastUsedKeys) {
    EXPECT_EQ(k.key.back(), '=');
    // rfind from position 0 can match only at the start, so this tests the prefix.
    EXPECT_EQ(std::string(k.label).rfind("gl_na_fenster___tv_ltz_", 0), 0u) << k.label;
    labels.insert(k.label);
  }
  // Two keys sharing a label would leave the set smaller than the count.
  EXPECT_EQ(labels.size(), kvlib::kLastUsedKeyCount);
}

}  // namespace
