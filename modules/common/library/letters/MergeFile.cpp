// The mail-merge data files and the word processor's start (MergeFile.h).
#include "library/letters/MergeFile.h"

#include "library/LibraryHandles.h"
#include "library/OutsideRules.h"
#include "library/ProtabRow.h"
#include "startup/Procedure.h"

using namespace kvmod;

namespace kvlib::letters {

namespace {

// Writes merge data through the shared list V_Textliste and starts the word processor by a command
// line built in v_alpha1. Both hold one job at a time, so each call overwrites what the last one
// left there.
std::string OneArgument(const std::string& path) {
  return path.find(' ') == std::string::npos ? path : outside::QuoteArgument(path);
}

}  // namespace

namespace {

template <class Row>
void WriteLines(const std::string& file, const char* header, const std::vector<Row>& rows) {
  // Cleared first, because newitem appends and the lines of an earlier file would be saved too.
  SetProperty("order", V_Textliste, "Leeren");
  SetProperty("newitem", V_Textliste, header);
  for (const Row& row : rows) SetProperty("newitem", V_Textliste, MergeLine(row).c_str());
  SetProperty("order", V_Textliste, ("SichereDatei " + file).c_str());
}

}  // namespace

void WriteMergeFile(const std::string& file, const std::vector<MergeRow>& rows) { WriteLines(file, kMergeHeader, rows); }

void WriteBirthdayFile(const std::string& file, const std::vector<BirthdayRow>& rows) {
  WriteLines(file, kBirthdayHeader, rows);
}

void OpenInWordProcessor(const std::string& document) {
  const std::string program = TextOf(GetCharField("v_winwordpfad"));
  // Replaces the caller's v_alpha1, which gl_briefdruck reads as the letter kind.
  SetCharField("v_alpha1", (OneArgument(program) + " " + OneArgument(document)).c_str());
  KVStart(GetCharField("v_alpha1"));
}

}  // namespace kvlib::letters
