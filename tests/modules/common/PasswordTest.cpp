// The password function of the login and the user card: Argon2id strings, clear texts of older
// tables admitted once for their replacement, and damaged strings that admit nobody.
#include "library/Password.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <optional>
#include <string>

namespace {

using kvmod::HashPassword;
using kvmod::VerifyPassword;

// These tests fix what HashPassword, VerifyPassword and the cost functions promise each other.
// HashPassword writes its costs and a fresh salt into the string, and VerifyPassword takes both
// from there, so a stored password stays checkable after the installation's cost changes. Its
// result has two parts: ok admits the user, and needsRehash asks the caller to store a new hash.
// The second is expected only together with the first, so a failed login never replaces what is
// stored.
TEST(Password, AHashIsASaltedArgon2idStringThatFitsTheUserField) {
  const std::string first = HashPassword("geheim");
  const std::string second = HashPassword("geheim");
  // The string names memory before passes, 32768 KiB (32 MiB) and 3, whereas PasswordCost takes
  // the passes first.
  EXPECT_EQ(first.rfind("$argon2id$v=19$m=32768,t=3,p=1$", 0), 0u) << first;
  // libsodium's own limit for such a string is crypto_pwhash_STRBYTES, which is 128 including the
  // closing zero.
  EXPECT_LE(first.size(), 128u);
  EXPECT_EQ(first.find("geheim"), std::string::npos);
  EXPECT_NE(first, second);  // salted
  EXPECT_TRUE(kvmod::IsPasswordHash(first));
  const kvmod::PasswordCheck right = VerifyPassword(first, "geheim");
  EXPECT_TRUE(right.ok);
  EXPECT_FALSE(right.needsRehash);
  EXPECT_FALSE(VerifyPassword(second, "Geheim").ok);
  EXPECT_FALSE(VerifyPassword(second, "").ok);
  // A fixed-width field's padding does not spoil the string.
  EXPECT_TRUE(VerifyPassword(first + "   ", "geheim").ok);
}

TEST(Password, PasswordsOfAnyLengthAndByte) {
  // A lone byte 0xE4 is not valid UTF-8, so passwords must be handled as raw bytes.
  const std::string one = "\xE4";
  std::string huge(65536, 'x');
  // A zero byte in the middle and a special last byte show whether the full length is hashed. If
  // the password were treated as a C string, its first 100 bytes would be enough to log in, which
  // the last check below rules out.
  huge[100] = '\0';
  huge[65535] = '\xDF';
  const std::string oneHash = HashPassword(one);
  const std::string hugeHash = HashPassword(huge);
  EXPECT_TRUE(VerifyPassword(oneHash, one).ok);
  EXPECT_TRUE(VerifyPassword(hugeHash, huge).ok);
  EXPECT_FALSE(VerifyPassword(hugeHash, huge.substr(0, 65535)).ok);
  EXPECT_FALSE(VerifyPassword(hugeHash, huge.substr(0, 100)).ok);  // up to the zero byte
}

// Clear texts are compared exactly: letter case and blanks at the end count on both sides, unlike
// the padding after a hash. An empty stored field admits nobody, not even with an empty entry, and
// "$argon" is too short to be taken for a hash.
TEST(Password, AClearTextOfOlderTablesIsAdmittedOnceForItsHash) {
  const struct {
    const char* stored;
    const char* typed;
    bool ok;
  } cases[] = {
      {"geheim", "geheim", true}, {"geheim", "Geheim", false}, {"geheim", "geheim ", false},
      {"geheim ", "geheim", false}, {"", "x", false},         {"", "", false},
      {"geheim", "", false},       {"$argon", "$argon", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.stored) + "|" + c.typed);
    const kvmod::PasswordCheck check = VerifyPassword(c.stored, c.typed);
    EXPECT_EQ(check.ok, c.ok);
    // A matching clear text must ask for its replacement, and a wrong entry must not.
    EXPECT_EQ(check.needsRehash, c.ok);
  }
}

TEST(Password, ADamagedStringAdmitsNobodyAndNeverRunsLong) {
  const std::string good = HashPassword("geheim");
  // The last dollar sign separates the salt from the digest, so the edits below can aim at one or
  // the other.
  const std::size_t last = good.rfind('$');
  std::string flipped = good;
  // Exchanging one letter for another keeps the string well formed, so only the comparison of
  // digests can reject it.
  flipped[last + 5] = flipped[last + 5] == 'A' ? 'B' : 'A';
  std::string salted = good;
  // This character lies in the salt but is not its last one, whose lower bits carry no data and
  // might not change the decoded salt.
  salted[last - 3] = salted[last - 3] == 'A' ? 'B' : 'A';
  // The search result plus 3 skips "p=1" and keeps the dollar sign, so the tail holds salt and
  // digest and can follow any made-up costs.
  const std::string tail = good.substr(good.find("p=1$") + 3);
  // The excessive costs must be refused before anything is computed: 4294967295 KiB is almost 4
  // TiB of memory, and 4000000000 passes would practically not end. The string with a zero byte is
  // built with an explicit length, since a plain literal would stop at that byte.
  const std::string damaged[] = {
      good.substr(0, good.size() - 1),
      good.substr(0, last),
      flipped,
      salted,
      "$argon2id$",
      "$argon2id$v=19$m=65536,t=2,p=1$",
      "$argon2id$v=19$m=4294967295,t=2,p=1" + tail,
      "$argon2id$v=19$m=65536,t=4000000000,p=1" + tail,
      "$argon2id$v=19$m=65536,t=0,p=1" + tail,
      "$argon2id$v=19$m=65536,t=2,p=64" + tail,
      "$argon2id$v=99$m=65536,t=2,p=1" + tail,
      "$argon2id$v=19$m=65536,t=2,p=1" + tail + std::string(200, 'A'),
      std::string("$argon2id$v=19$m=65536,t=2,p=1$\0", 33) + tail,
      "$argon2xyz$" + good,
  };
  for (const std::string& stored : damaged) {
    SCOPED_TRACE(stored);
    const kvmod::PasswordCheck check = VerifyPassword(stored, "geheim");
    EXPECT_FALSE(check.ok);
    EXPECT_FALSE(check.needsRehash);
  }
}

// What the installation sets: libsodium's least cost up to the bounds of a stored string.
TEST(Password, AnInstallationsCostIsReadWithinTheBounds) {
  using kvmod::PasswordCost;
  // The text is passes, a comma, then KiB, with both ends of each range included: 1 to 16 passes
  // and 8 to 1048576 KiB (1 GiB). The pairs 16 and 17, 8 and 7, 1048576 and 1048577 test the
  // edges. A sign, a blank at the end or a third number makes the whole text invalid; nothing is
  // read in part.
  const struct {
    const char* text;
    std::optional<PasswordCost> cost;
  } cases[] = {
      {"3,32768", PasswordCost{3, 32768}}, {"1,8", PasswordCost{1, 8}},         {"16,1048576", PasswordCost{16, 1048576}},
      {"0,32768", std::nullopt},           {"17,32768", std::nullopt},          {"3,7", std::nullopt},
      {"3,1048577", std::nullopt},         {"99999999999,8", std::nullopt},     {"3,", std::nullopt},
      {",8", std::nullopt},                {"3;8", std::nullopt},               {"3,8 ", std::nullopt},
      {"-1,8", std::nullopt},              {"", std::nullopt},                  {"3,32768,1", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(kvmod::ParsePasswordCost(c.text), c.cost);
  }
  EXPECT_EQ(kvmod::kDefaultPasswordCost, (PasswordCost{3, 32768}));
  EXPECT_TRUE(kvmod::IsBearablePasswordCost(kvmod::kLeastPasswordCost));
  EXPECT_FALSE(kvmod::IsBearablePasswordCost({1, 7}));
  EXPECT_FALSE(kvmod::IsBearablePasswordCost({0, 8}));
}

// A hash of the least cost is checked with its own costs; whether it is renewed depends on
// the installation's cost, both ways.
TEST(Password, TheRehashDecisionComparesWithTheInstallationsCost) {
  // One pass over 8 KiB keeps this test quick and differs from the default in both numbers.
  const std::string cheap = HashPassword("geheim", kvmod::kLeastPasswordCost);
  EXPECT_EQ(cheap.rfind("$argon2id$v=19$m=8,t=1,p=1$", 0), 0u) << cheap;
  const kvmod::PasswordCheck atLeast = VerifyPassword(cheap, "geheim", kvmod::kLeastPasswordCost);
  EXPECT_TRUE(atLeast.ok);
  EXPECT_FALSE(atLeast.needsRehash);
  // Without a third argument the comparison is with the default of 3 passes and 32768 KiB, so the
  // same string is now due for renewal.
  const kvmod::PasswordCheck atDefault = VerifyPassword(cheap, "geheim");
  EXPECT_TRUE(atDefault.ok);
  EXPECT_TRUE(atDefault.needsRehash);
  EXPECT_FALSE(VerifyPassword(cheap, "Geheim", kvmod::kLeastPasswordCost).ok);
  EXPECT_FALSE(VerifyPassword(cheap, "Geheim", kvmod::kLeastPasswordCost).needsRehash);

  // This hash costs more than the installation asks for and is still to be renewed: what counts is
  // that the costs differ, not that they are too low.
  const std::string other = HashPassword("geheim", {2, 16});
  EXPECT_EQ(other.rfind("$argon2id$v=19$m=16,t=2,p=1$", 0), 0u) << other;
  EXPECT_TRUE(VerifyPassword(other, "geheim", kvmod::kLeastPasswordCost).needsRehash);
  EXPECT_FALSE(VerifyPassword(other, "geheim", {2, 16}).needsRehash);
  // A clear text is renewed whatever the cost.
  EXPECT_TRUE(VerifyPassword("geheim", "geheim", kvmod::kLeastPasswordCost).needsRehash);
}

// A cost out of bounds is never used: the hash is made, and compared, at the default.
TEST(Password, ACostOutOfBoundsMeansTheDefault) {
  const std::string made = HashPassword("geheim", {0, 4});
  EXPECT_EQ(made.rfind("$argon2id$v=19$m=32768,t=3,p=1$", 0), 0u) << made;
  const std::string cheap = HashPassword("geheim", kvmod::kLeastPasswordCost);
  EXPECT_TRUE(VerifyPassword(cheap, "geheim", {17, 8}).needsRehash);
  EXPECT_FALSE(VerifyPassword(made, "geheim", {1, 2u * 1024 * 1024}).needsRehash);
}

TEST(Password, AStringOfOtherCostsIsAdmittedAndAskedToBeRenewed) {
  // sodium_init returns 1 when the library is already initialised, so only a negative value is a
  // failure.
  ASSERT_GE(sodium_init(), 0);
  char cheaper[crypto_pwhash_STRBYTES];
  // Calls libsodium directly to get a hash that HashPassword did not make. The 6 is the length of
  // "geheim", and memory is given in bytes here: 8 MiB, which appears in the string as 8192 KiB.
  ASSERT_EQ(crypto_pwhash_str(cheaper, "geheim", 6, 1, 8 * 1024 * 1024), 0);
  const kvmod::PasswordCheck check = VerifyPassword(cheaper, "geheim");
  EXPECT_TRUE(check.ok);
  EXPECT_TRUE(check.needsRehash);
}

}  // namespace
