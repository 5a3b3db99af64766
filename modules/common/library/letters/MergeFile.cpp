// The mail-merge data files and the word processor's start (MergeFile.h).
#include "library/letters/MergeFile.h"

#include "library/LibraryHandles.h"
#include "library/OutsideRules.h"
#include "library/ProtabRow.h"
#include "startup/Procedure.h"

using namespace kvmod;

namespace kvlib::letters {

namespace {

std::string OneArgument(const std::string& path) {
  return path.find(' ') == std::string::npos ? path : outside::QuoteArgument(path);
}

}  // namespace

std::string MergeLine(const MergeRow& row) {
  std::string line;
  for (std::size_t i = 0; i < row.size(); ++i) {
    if (i > 0) line += ';';
    line += row[i];
  }
  return line;
}

void WriteMergeFile(const std::string& file, const std::vector<MergeRow>& rows) {
  SetProperty("order", V_Memo, "Leeren");
  SetProperty("newitem", V_Memo, kMergeHeader);
  for (const MergeRow& row : rows) SetProperty("newitem", V_Memo, MergeLine(row).c_str());
  SetProperty("order", V_Memo, ("SichereDatei " + file).c_str());
}

void OpenInWordProcessor(const std::string& document) {
  const std::string program = TextOf(GetCharField("v_winwordpfad"));
  SetCharField("v_alpha1", (OneArgument(program) + " " + OneArgument(document)).c_str());
  KVStart(GetCharField("v_alpha1"));
}

}  // namespace kvlib::letters
