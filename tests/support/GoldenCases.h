// The golden cases of a program under one directory: <case>.script (the test script),
// <case>.expected (the transcript it must leave), <case>.sql (statements that change the
// case's tables first, each ending with ";" at a line's end; lines starting "--" are
// comments) and <case>.drivers (the drivers the case runs on, one a line; none: every one).
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace kvtest {

// KV_CASES=<prefix> runs only the cases whose names begin with it, KV_CASES=<name>$ only that
// one (while working on them).
inline std::vector<std::string> GoldenCaseNames(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  const char* only = std::getenv("KV_CASES");
  std::string prefix = only != nullptr ? only : "";
  const bool exact = !prefix.empty() && prefix.back() == '$';
  if (exact) prefix.pop_back();
  for (const auto& file : std::filesystem::directory_iterator(dir)) {
    const std::string name = file.path().stem().string();
    if (file.path().extension() == ".script" && (exact ? name == prefix : name.rfind(prefix, 0) == 0))
      names.push_back(name);
  }
  std::sort(names.begin(), names.end());
  // KV_CASE_SHARD=<k>/<n> (the test build's split suites): every n-th case from the k-th on.
  if (const char* shard = std::getenv("KV_CASE_SHARD")) {
    unsigned k = 0, n = 1;
    if (std::sscanf(shard, "%u/%u", &k, &n) == 2 && n > 1 && k < n) {
      std::vector<std::string> part;
      for (std::size_t i = k; i < names.size(); i += n) part.push_back(names[i]);
      names = std::move(part);
    }
  }
  return names;
}

// The statements of a .sql file; none when there is no such file.
inline std::vector<std::string> GoldenCaseStatements(const std::filesystem::path& file) {
  std::vector<std::string> statements;
  std::ifstream in(file, std::ios::binary);
  std::string statement, line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line.rfind("--", 0) == 0) continue;
    statement += line + "\n";
    if (line.back() == ';') {
      statement.erase(statement.size() - 2);
      statements.push_back(statement);
      statement.clear();
    }
  }
  return statements;
}

inline bool GoldenCaseRunsOn(const std::filesystem::path& dir, const std::string& name, const std::string& driver) {
  std::ifstream in(dir / (name + ".drivers"));
  if (!in) return true;
  for (std::string line; std::getline(in, line);)
    if (line == driver) return true;
  return false;
}

}  // namespace kvtest
