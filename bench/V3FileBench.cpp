// Version-3 reader over a 100,000-record file written at start into a temporary
// directory: key lookups by name and by number, and a full walk in key order.
#include "data/v3/V3File.h"

#include "runtime/data/V3Fixture.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace kv::v3::fixture;

constexpr int kRecords = 100000;

std::string NameOf(int i) {
  // Names share long prefixes, as customer names do, so the name index is several levels deep.
  const auto n = static_cast<unsigned long long>(i);
  char name[40];
  std::snprintf(name, sizeof name, "KUNDE %c%c %06llu", static_cast<char>('A' + n * 7919 % 26),
                static_cast<char>('A' + n / 26 % 26), n * 104729 % kRecords);
  return name;
}

// NR 8 N (key form, 6 bytes at 0), NAME 30 (at 6), ORT 20 (at 36), BETRAG 10 N 2 (8 bytes at 56)
Bytes Record(int i) {
  const auto number = static_cast<unsigned>(i) * 3 + 1;
  return Concat({KeyNumber(false, {static_cast<std::uint16_t>(number / 10000), static_cast<std::uint16_t>(number % 10000)}, {}),
                 Alpha(NameOf(i), 30), Alpha(i % 3 == 0 ? "K\x99LN" : "BONN", 20),
                 PlainNumber(i % 5 == 0, {0, static_cast<std::uint16_t>(i % 10000)}, {static_cast<std::uint16_t>(i % 100 * 100)})});
}

const std::vector<std::string> kDefinition = {"NR 8 N", "NAME 30", "ORT 20", "BETRAG 10 N 2"};

class BenchFile {
public:
  BenchFile() : m_dir(MakeTempDir()) {
    FileContent content;
    for (int i = 0; i < kRecords; ++i) content.records.push_back(Record(i));
    content.indexes = {{6, 30}, {0, 6}};
    m_path = m_dir + "/kunden.dat";
    SaveFile(m_path, WriteFile(content));
  }
  ~BenchFile() {
    std::error_code ignored;
    std::filesystem::remove_all(m_dir, ignored);
  }
  const std::string& Path() const { return m_path; }

private:
  std::string m_dir;
  std::string m_path;
};

const BenchFile& File() {
  static const BenchFile file;
  return file;
}

void Open(kv::TKv3DB& db, benchmark::State& state) {
  db.SetDataBaseName(File().Path());
  if (!db.OpenFile()) state.SkipWithError(std::string(db.Kv3ErrorText()).c_str());
  db.SetDefinition(kDefinition);
}

void BM_FindKeyByName(benchmark::State& state) {
  kv::TKv3DB db;
  Open(db, state);
  int i = 0;
  for (auto _ : state) {
    i = (i + 7777) % kRecords;
    if (!db.FindKey("NAME", NameOf(i)) || !db.Found()) state.SkipWithError("name not found");
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FindKeyByName);

void BM_FindKeyByNumber(benchmark::State& state) {
  kv::TKv3DB db;
  Open(db, state);
  int i = 0;
  for (auto _ : state) {
    i = (i + 7777) % kRecords;
    if (!db.FindKey("NR", std::to_string(i * 3 + 1)) || !db.Found()) state.SkipWithError("number not found");
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FindKeyByNumber);

void BM_ScanInKeyOrder(benchmark::State& state) {
  kv::TKv3DB db;
  Open(db, state);
  for (auto _ : state) {
    if (!db.FindKeyByNumber(1, {})) state.SkipWithError("no index");
    int read = 0;
    while (db.ReadNext() && !db.Eof()) ++read;
    if (read != kRecords) state.SkipWithError("scan incomplete");
  }
  state.SetItemsProcessed(state.iterations() * kRecords);
}
BENCHMARK(BM_ScanInKeyOrder)->Unit(benchmark::kMillisecond);

}  // namespace
