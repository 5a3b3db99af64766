// Drives a version-3 reader through everything a damaged file can reach: opening, a walk
// in key order over every index, searches by key. Shared by the damage tests and the fuzz
// target; it reports whether each walk ended and which errors were seen.
#pragma once

#include "data/v3/V3File.h"

#include <string>
#include <vector>

namespace kv::v3::fixture {

struct ExerciseResult {
  bool opened = false;
  bool walksEnded = true;
  std::vector<std::uint16_t> errors;  // every non-zero error code seen
};

inline void NoteError(const kv::TKv3DB& db, ExerciseResult& result) {
  if (db.ErrorCode() != Kv3NoError) result.errors.push_back(db.ErrorCode());
}

// maxSteps bounds each walk: a walk of an intact file takes one step per record.
inline ExerciseResult Exercise(const std::string& path, const std::vector<std::string>& definition,
                               const std::vector<std::string>& keys, int maxSteps, bool secMode = false) {
  ExerciseResult result;
  kv::TKv3DB db;
  db.SetDataBaseName(path);
  result.opened = db.OpenFile();
  NoteError(db, result);
  if (!result.opened) return result;
  db.SetDefinition(definition);
  db.SetSecMode(secMode);
  const int indexes = std::min(db.IndexCount(), 4) + 1;
  for (int index = 0; index <= indexes; ++index) {
    if (!db.FindKeyByNumber(index, {})) {
      NoteError(db, result);
      continue;
    }
    int steps = 0;
    while (steps <= maxSteps) {
      ++steps;
      const bool ok = db.ReadNext();
      NoteError(db, result);
      if (!ok || db.Eof()) break;
    }
    if (steps > maxSteps) result.walksEnded = false;
    for (const std::string& key : keys) {
      if (!db.FindKeyByNumber(index, key)) NoteError(db, result);
      (void)db.ReadNext();
      NoteError(db, result);
    }
  }
  std::vector<std::string> names;
  db.GetIndexNames(names);
  if (!db.CloseFile()) NoteError(db, result);
  return result;
}

}  // namespace kv::v3::fixture
