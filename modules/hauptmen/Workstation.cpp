// The workstation's preparation (Workstation.h) through the file manager, the string manager
// and the two list controls of the definitions form.
#include "Workstation.h"

#include <string>
#include <vector>

#include "InstallationList.h"
#include "library/LibraryHandles.h"
#include "library/ProtabRow.h"
#include "startup/Services.h"

using namespace kvmod;

namespace hauptmen {
namespace {

std::string WsVariable(const char* name) { return kvlib::TextOf(GetCharField(name)); }

// A local template that exists is never replaced; the copy of a missing shared file does
// nothing.
void CopyTemplate(const char* stem) {
  const std::string alias = WsVariable("v_alias");
  const std::string local = WsVariable("v_aliaslokal");
  const std::string name = stem + WsVariable("v_dokumentext");
  if (kvlib::FileExists(local + name) || alias == local) return;
  SetProperty("filespec", kvlib::DateiManager, (alias + name).c_str());
  SetProperty("copyname", kvlib::DateiManager, (local + name).c_str());
}

// v_alias ends with "\", so the path holds two in a row: still the directory in it.
void MakePictureDirectory(const char* name) {
  SetProperty("directory", kvlib::DateiManager, (WsVariable("v_alias") + name).c_str());
  if (GetBoolProperty("direxists", kvlib::DateiManager) != 1) SetBoolProperty("direxists", kvlib::DateiManager, 1);
}

std::string InCapitals(const std::string& text) {
  SetProperty("text", kvlib::TextManager, text.c_str());
  SetProperty("order", kvlib::TextManager, "SchreibeGross");
  return kvlib::TextOf(GetProperty("text", kvlib::TextManager));
}

std::vector<std::string> WsSplitLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::size_t cut = end;
    if (cut > start && text[cut - 1] == '\r') --cut;
    lines.push_back(text.substr(start, cut - start));
    start = end + 1;
  }
  return lines;
}

std::string WsJoinLines(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\r\n";
  return text;
}

// The list's lines in capitals, through the string manager and not v_alpha1, so that a line
// longer than that variable keeps its end; one call for all of them.
std::vector<std::string> ListLinesInCapitals(kv4::Component* list) {
  const int count = GetIntProperty("itemcount", list);
  std::vector<std::string> lines;
  lines.reserve(static_cast<std::size_t>(count > 0 ? count : 0));
  for (int i = 0; i < count; ++i) {
    SetIntProperty("itemindex", list, i);
    lines.push_back(kvlib::TextOf(GetProperty("item", list)));
  }
  return WsSplitLines(InCapitals(WsJoinLines(lines)));
}

// The file goes through v_memo2, whose lines are no data field: v_memo writes its whole text
// back into its variable at every added line.
void UpdateInstallationList() {
  SetProperty("order", kvlib::V_Memo, "leeren");
  SetProperty("order", kvlib::V_Memo2, "leeren");
  const std::string file = kvlib::TextOf(GetProperty("windir", kvlib::kvsystem)) + "\\TOVPFAD.INI";
  if (kvlib::FileExists(file)) SetProperty("order", kvlib::V_Memo2, ("LadeDatei " + file).c_str());
  InstallationStart start;
  start.alias = WsVariable("v_alias");
  start.aliasLocal = WsVariable("v_aliaslokal");
  start.name = InCapitals(InstallationName(WsVariable("v_mandant"), WsVariable("v_alias_s_name")));
  const std::vector<std::string> lines = RebuildInstallationList(ListLinesInCapitals(kvlib::V_Memo2), start);
  SetProperty("order", kvlib::V_Memo2, "leeren");
  for (const std::string& line : lines) SetProperty("newitem", kvlib::V_Memo2, line.c_str());
  SetProperty("order", kvlib::V_Memo2, ("SichereDatei " + file).c_str());
}

}  // namespace

void PrepareWorkstation() {
  CopyTemplate("Brief.");
  CopyTemplate("FAX.");
  for (const char* name : {"\\AK-BILD", "\\KU-BILD", "\\KO-BILD"}) MakePictureDirectory(name);
  UpdateInstallationList();
}

}  // namespace hauptmen
