// Calls by name: a report form model's procedure and the customer programs of the function
// keys (TOVTASTE.INI).
#include <string>

#include "library/Chain.h"
#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "startup/Str.h"

using namespace kvmod;

namespace {

constexpr int kCustomerCommandLength = 100;

std::string CallText(const char* ring) { return ring != nullptr ? std::string(ring) : std::string(); }

void CallsSystemOrder(const char* command) { SetProperty("order", kvlib::kvsystem, command); }

// Through the string manager, as every text of the settings files.
std::string CallsUpper(const std::string& text) {
  SetProperty("text", kvlib::TextManager, text.c_str());
  SetProperty("order", kvlib::TextManager, "uppercase");
  return CallText(GetProperty("text", kvlib::TextManager));
}

std::string CallsTrimmed(const std::string& text) {
  SetCharField("v_universal_alpha", text.c_str());
  Call(gl_trimmen);
  return CallText(GetCharField("v_universal_alpha"));
}

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

// v_alias + "OEFFNER.EXE open " + the command where the opener stands in the shared
// directory, else the shell's START.
void OpenWithAssociatedProgram(const std::string& command) {
  Str opener(Cat(GetCharField("v_alias"), "OEFFNER.EXE"));
  if (kvlib::FileExists(opener)) KVStart(Cat(opener.Get(), " open ", command.c_str()));
  else KVStart(Cat("START ", command.c_str()));
}

}  // namespace

// The model's procedure runs only where the module has one; the model goes afterwards.
KV_PROCEDURE(gl_reportmodell) {
  Str model(GetCharField("v_modellname"));
  CallsSystemOrder(Cat("Lade ", model.Get()));
  if (kv4::Procedure procedure = GetFuncPointer(model)) Call(procedure);
  SetBoolProperty("visible", GetCompPointer(model), 0);
  CallsSystemOrder(Cat("L\xF6sche ", model.Get()));
  CallsSystemOrder("NachrichtenAbarbeiten");
  return 0;
}

// The key v_universal_alpha ("05-TASTE=") of TOVTASTE.INI, the local file before the shared
// one: "F" starts the command, "P" with a blank and v_temp_alpha after it.
KV_PROCEDURE(gl_kundenprogramm_aufrufen) {
  const std::string key = CallText(GetCharField("v_universal_alpha"));
  const std::string startKey = "F" + key;
  const std::string parameterKey = "P" + key;
  const std::string::size_type n = startKey.size();

  bool loaded = false;
  for (const char* directory : {"v_alias", "v_aliaslokal"}) {
    Str file(Cat(GetCharField(directory), "TOVTASTE.INI"));
    if (!kvlib::FileExists(file)) continue;
    SetProperty("order", kvlib::V_Memo, Cat("LadeDatei ", file.Get()));
    loaded = true;
  }
  if (!loaded) return 0;

  std::string command;
  std::string matched;
  const int lines = GetIntProperty("itemcount", kvlib::V_Memo);
  for (int i = 0; i < lines && command.empty(); ++i) {
    SetIntProperty("itemindex", kvlib::V_Memo, i);
    const std::string line = CallsUpper(CallText(GetProperty("item", kvlib::V_Memo)));
    const std::string head = line.substr(0, n);
    if (head != startKey && head != parameterKey) continue;
    command = CallsTrimmed(line.size() > n ? line.substr(n, kCustomerCommandLength) : std::string());
    if (command.empty()) continue;
    if (head == parameterKey) command += " " + CallText(GetCharField("v_temp_alpha"));
    matched = line;
  }
  if (command.empty()) return 0;
  SetCharField("v_alpha1", command.c_str());

  if (Contains(matched, ".EXE") || Contains(matched, ".COM") || Contains(matched, ".BAT")) {
    KVStart(command.c_str());
  } else if (Contains(matched, "HTTP://WWW.")) {
    OpenWithAssociatedProgram(command);
  } else if (Contains(matched, ".JET")) {
    // Anything else would start a program file outside the installation.
    if (!kvlib::PlainProgramFileName(command) || !kvlib::ProgramInstalled(command)) return 0;
    Call(gl_programmstackbelegen);
    kvlib::StartChained(command.c_str());
  } else {
    OpenWithAssociatedProgram(command);
  }
  return 0;
}
