#include "data/v3/V3File.h"

#include "runtime/data/V3CustomerFile.h"
#include "runtime/data/V3Exercise.h"
#include "runtime/data/V3TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace kv::v3::fixture;

constexpr int kMaxSteps = 64;  // the customer file has 9 records

const std::vector<std::string> kKeys = {"MEIER", "SCHMIDT", "123", "-5", "BONN", "", "Z"};

bool KnownText(std::uint16_t code) { return kv::Kv3ErrorText(code) != "unknown Error !"; }

class V3Damage : public ::testing::Test {
protected:
  TempFiles files;
  FileMap map;
  Bytes good = WriteFile(CustomerFileContent(2), map);

  ExerciseResult Run(const Bytes& bytes) {
    return Exercise(files.Save("damaged.dat", bytes), CustomerDefinition(), kKeys, kMaxSteps);
  }

  static bool Saw(const ExerciseResult& result, std::initializer_list<std::uint16_t> codes) {
    return std::any_of(result.errors.begin(), result.errors.end(), [&](std::uint16_t e) {
      return std::find(codes.begin(), codes.end(), e) != codes.end();
    });
  }

  void ExpectClean(const ExerciseResult& result, const std::string& what) {
    EXPECT_TRUE(result.walksEnded) << what;
    for (std::uint16_t code : result.errors) EXPECT_TRUE(KnownText(code)) << what << ": " << code;
  }
};

TEST_F(V3Damage, IntactFileReadsWithoutErrors) {
  const ExerciseResult result = Run(good);
  EXPECT_TRUE(result.opened);
  EXPECT_TRUE(result.walksEnded);
  EXPECT_TRUE(result.errors.empty());
}

TEST_F(V3Damage, FileCutAtEveryLengthEndsInTheReadersErrors) {
  for (std::size_t length = 0; length < good.size(); ++length) {
    const Bytes cut(good.begin(), good.begin() + static_cast<long>(length));
    const ExerciseResult result = Run(cut);
    ExpectClean(result, "length " + std::to_string(length));
    // Every cut loses a record, a key page or an AMB block, or at least the header.
    EXPECT_FALSE(result.errors.empty()) << "length " << length;
  }
}

struct Patch {
  const char* what;
  std::function<void(Bytes&, const FileMap&)> apply;
  std::vector<std::uint16_t> expected;  // one of these must be seen; empty: any outcome
};

TEST_F(V3Damage, FlippedCountsAndLengthsGiveTheReadersErrors) {
  const Patch patches[] = {
      {"page count 65535", [](Bytes& b, const FileMap& m) { PutWord(b, m.rootPages[0] + 2, 0xFFFF); }, {32}},
      {"page count 257", [](Bytes& b, const FileMap& m) { PutWord(b, m.pagePositions[1] + 2, 257); }, {32}},
      {"page count one more", [](Bytes& b, const FileMap& m) { b[m.pagePositions[2] + 2] += 1; }, {}},
      {"entry kind 7", [](Bytes& b, const FileMap& m) { b[m.rootPages[0] + 12 + 1] = 7; }, {32}},
      {"AMB count 65535", [](Bytes& b, const FileMap& m) { PutWord(b, m.ambPositions[0] + 2, 0xFFFF); }, {}},
      {"record length 65535",
       [](Bytes& b, const FileMap& m) { PutWord(b, m.recordPositions[6], 0xFFFF); }, {52}},
      {"record length 32767",
       [](Bytes& b, const FileMap& m) { PutWord(b, m.recordPositions[0], 0x7FFF); }, {52}},
      {"record length 0", [](Bytes& b, const FileMap& m) { PutWord(b, m.recordPositions[3], 0); }, {}},
      {"record length 1", [](Bytes& b, const FileMap& m) { PutWord(b, m.recordPositions[3], 1); }, {}},
      {"index count 65535", [](Bytes& b, const FileMap& m) { PutWord(b, m.kinPosition + 4, 0xFFFF); }, {}},
      {"index count 0", [](Bytes& b, const FileMap& m) { PutWord(b, m.kinPosition + 4, 0); }, {}},
      {"key length 65535", [](Bytes& b, const FileMap& m) { PutWord(b, m.kinPosition + 6 + 2, 0xFFFF); }, {26}},
      {"key offset past the record",
       [](Bytes& b, const FileMap& m) { PutWord(b, m.kinPosition + 6, 32767); }, {26}},
      {"root outside the file",
       [](Bytes& b, const FileMap& m) { PutLong(b, m.kinPosition + 6 + 4, 0x7FFFFFFF); }, {30}},
      {"record outside the file",
       [](Bytes& b, const FileMap& m) { PutLong(b, m.rootPages[0] + 12 + 2, 0xFFFFFFF0); }, {50}},
      {"AMB block outside the file",
       [](Bytes& b, const FileMap& m) { PutLong(b, m.ambPositions[0] + 6, 0xFFFFFF00); }, {40}},
  };
  for (const Patch& patch : patches) {
    Bytes bytes = good;
    patch.apply(bytes, map);
    const ExerciseResult result = Run(bytes);
    ExpectClean(result, patch.what);
    if (!patch.expected.empty()) {
      EXPECT_TRUE(std::any_of(result.errors.begin(), result.errors.end(),
                              [&](std::uint16_t e) {
                                return std::find(patch.expected.begin(), patch.expected.end(), e) !=
                                       patch.expected.end();
                              }))
          << patch.what;
    }
  }
}

TEST_F(V3Damage, PageOnItsOwnPathIsACycle) {
  // The root's entry 'M' leads to a child page; point one of that page's entries back to
  // the page itself, another time to the root.
  const std::uint32_t child = map.pagePositions[1];
  for (std::uint32_t target : {child, map.rootPages[0]}) {
    Bytes bytes = good;
    bytes[child + 12 + 1] = 0;  // kind: child page
    PutLong(bytes, child + 12 + 2, target);
    const ExerciseResult result = Run(bytes);
    ExpectClean(result, "cycle");
    EXPECT_TRUE(Saw(result, {kv::Kv3PageRead})) << target;
  }
}

TEST_F(V3Damage, AmbChainBackToItselfEnds) {
  // SCHMIDT's list is two blocks with block size 2; the second points back to the first.
  ASSERT_GE(map.ambPositions.size(), 2u);
  Bytes bytes = good;
  PutLong(bytes, map.ambPositions[1] + 6, map.ambPositions[0]);
  const ExerciseResult result = Run(bytes);
  ExpectClean(result, "AMB cycle");
  EXPECT_TRUE(Saw(result, {kv::Kv3AmbRead}));
}

TEST_F(V3Damage, ManyPagesPointingToOneSubtreeStayBounded) {
  // Every entry of the root leads to the same child page: a walk visits it again and again
  // until the file's size says no intact index can hold so many pages.
  Bytes bytes = good;
  const std::uint32_t root = map.rootPages[0];
  const std::uint16_t count = static_cast<std::uint16_t>(bytes[root + 2] | (bytes[root + 3] << 8));
  for (std::uint16_t e = 0; e < count; ++e) {
    bytes[root + 12 + 6 * e + 1] = 0;
    PutLong(bytes, root + 12 + 6 * e + 2, map.pagePositions[1]);
  }
  ExpectClean(Run(bytes), "shared subtree");
}

TEST_F(V3Damage, RandomByteChangesNeverEscapeTheReader) {
  std::uint32_t state = 12345;
  auto next = [&state] {
    state = state * 1103515245u + 12345u;
    return state >> 8;
  };
  for (int round = 0; round < 500; ++round) {
    Bytes bytes = good;
    const int changes = 1 + static_cast<int>(next() % 4);
    for (int i = 0; i < changes; ++i) bytes[next() % bytes.size()] = static_cast<std::uint8_t>(next());
    ExpectClean(Run(bytes), "round " + std::to_string(round));
  }
}

TEST_F(V3Damage, SecModeOnACutFileEnds) {
  Bytes bytes = good;
  bytes.resize(bytes.size() / 2);
  const ExerciseResult result =
      Exercise(files.Save("cut.dat", bytes), CustomerDefinition(), kKeys, kMaxSteps, true);
  ExpectClean(result, "secmode");
}

}  // namespace
