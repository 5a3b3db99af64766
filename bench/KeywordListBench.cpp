// Keyword lookups run on every event and Order. This program measures the hash over folded
// bytes that KeywordMap uses against the other candidate, a sorted list searched by halving
// with AnsiCompareText (the class library's way), on the shipped list. Queries: every German
// word as written and upper-cased (hits) and every English word (misses, since modules also
// write English words that go through TranslateToEnglish).
#include "core/KeywordList.h"

#include "base/AnsiCase.h"
#include "core/StrUtils.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string BlockA() {
  std::ifstream in(KV_KEYWORD_BLOCK_FILE, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

struct Pair {
  std::string english;
  std::string german;
};

std::vector<Pair> Pairs(const std::string& block) {
  std::vector<Pair> pairs;
  for (const auto line : kv::SplitListLines(block)) {
    std::string rest(line);
    Pair p;
    kv::CutNextToken(rest, p.english);
    kv::CutNextToken(rest, p.german);
    pairs.push_back(std::move(p));
  }
  return pairs;
}

std::vector<std::string> Queries(const std::vector<Pair>& pairs) {
  std::vector<std::string> queries;
  for (const auto& p : pairs) {
    if (!p.german.empty()) {
      queries.push_back(p.german);
      queries.push_back(base::AnsiUpperCase(p.german));
    }
    queries.push_back(p.english);
  }
  return queries;
}

// The competitor: German to English kept sorted by AnsiCompareText, found by halving.
class SortedGermanList {
public:
  explicit SortedGermanList(const std::vector<Pair>& pairs) {
    for (const auto& p : pairs) {
      if (p.german.empty()) continue;
      const auto at = std::lower_bound(m_entries.begin(), m_entries.end(), p.german, Less);
      if (at != m_entries.end() && base::AnsiCompareText(at->german, p.german) == 0)
        at->english = p.english;
      else
        m_entries.insert(at, p);
    }
  }
  const std::string* Find(std::string_view german) const {
    const auto at = std::lower_bound(m_entries.begin(), m_entries.end(), german, Less);
    if (at == m_entries.end() || base::AnsiCompareText(at->german, german) != 0) return nullptr;
    return &at->english;
  }

private:
  static bool Less(const Pair& entry, std::string_view key) {
    return base::AnsiCompareText(entry.german, key) < 0;
  }
  std::vector<Pair> m_entries;
};

void BM_HashLookup(benchmark::State& state) {
  const std::string block = BlockA();
  const auto list = kv::KeywordList::FromText(block);
  const auto queries = Queries(Pairs(block));
  for (auto _ : state)
    for (const auto& q : queries) benchmark::DoNotOptimize(list.GermanToEnglish().Find(q));
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(queries.size()));
}
BENCHMARK(BM_HashLookup);

void BM_SortedLookup(benchmark::State& state) {
  const std::string block = BlockA();
  const auto pairs = Pairs(block);
  const SortedGermanList list(pairs);
  const auto queries = Queries(pairs);
  for (auto _ : state)
    for (const auto& q : queries) benchmark::DoNotOptimize(list.Find(q));
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(queries.size()));
}
BENCHMARK(BM_SortedLookup);

// What a component pays per Order: the lookup plus the copy of the result.
void BM_TranslateToEnglish(benchmark::State& state) {
  kv::LoadTranslationLists(KV_KEYWORD_BLOCK_FILE);
  const auto queries = Queries(Pairs(BlockA()));
  for (auto _ : state)
    for (const auto& q : queries) benchmark::DoNotOptimize(kv::TranslateToEnglish(q));
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(queries.size()));
}
BENCHMARK(BM_TranslateToEnglish);

void BM_NameToIdentifier(benchmark::State& state) {
  const std::vector<std::string> names = {"hauptmenue", "hm_b_konzept", "Kunden-Nr. \xDC" "bersicht",
                                          "BeiGr\xF6\xDF" "en\xE4nderung", "fa_kartei", "Tastedr\xFC" "cken"};
  for (auto _ : state)
    for (const auto& n : names) benchmark::DoNotOptimize(kv::NameToIdentifier(n));
  state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(names.size()));
}
BENCHMARK(BM_NameToIdentifier);

void BM_LoadBlockA(benchmark::State& state) {
  const std::string block = BlockA();
  for (auto _ : state) benchmark::DoNotOptimize(kv::KeywordList::FromText(block));
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(block.size()));
}
BENCHMARK(BM_LoadBlockA);

}  // namespace
