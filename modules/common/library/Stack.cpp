// The program stack v_woher1 (bottom) .. v_woher5 and the chain protocol around it (Chain.h).
#include <array>
#include <cctype>
#include <string>

#include "library/Chain.h"
#include "library/LibraryHandles.h"
#include "library/Notices.h"
#include "library/ProtabRow.h"
#include "library/Procedures.h"
#include "startup/Str.h"

using namespace kvmod;

namespace {

constexpr std::array<const char*, 5> kStackSlots = {"v_woher1", "v_woher2", "v_woher3", "v_woher4", "v_woher5"};
constexpr int kStackSize = static_cast<int>(kStackSlots.size());

std::string StackSlot(int slot) {
  const char* text = GetCharField(kStackSlots[slot]);
  return text != nullptr ? text : "";
}

void SetStackSlot(int slot, const std::string& text) { SetCharField(kStackSlots[slot], text.c_str()); }

std::string Woher() {
  const char* text = GetCharField("v_woher");
  return text != nullptr ? text : "";
}

// The slots above slot move down by one; the top becomes free.
void CloseStackGap(int slot) {
  for (int above = slot; above + 1 < kStackSize; ++above) SetStackSlot(above, StackSlot(above + 1));
  SetStackSlot(kStackSize - 1, "");
}

}  // namespace

// Every entry equal to v_woher goes (case-sensitive); an empty v_woher squeezes the free
// slots out instead.
KV_PROCEDURE(gl_programmstackpruefen) {
  const std::string woher = Woher();
  for (int slot = kStackSize - 1; slot >= 0; --slot)
    if (StackSlot(slot) == woher) CloseStackGap(slot);
  return 0;
}

// On top after its old entry went. A full stack keeps its bottom (the main menu), drops the
// oldest caller above it and takes the new name on top, so that the last caller is the one
// returned to.
KV_PROCEDURE(gl_programmstackbelegen) {
  kvmod::Call(gl_programmstackpruefen);
  const std::string woher = Woher();
  if (woher.empty()) return 0;
  for (int slot = 0; slot < kStackSize; ++slot) {
    if (!StackSlot(slot).empty()) continue;
    SetStackSlot(slot, woher);
    return 0;
  }
  CloseStackGap(1);
  SetStackSlot(kStackSize - 1, woher);
  return 0;
}

// The top entry into v_woher; an empty stack leaves v_woher as it was.
KV_PROCEDURE(gl_programmstackentfernen) {
  for (int slot = kStackSize - 1; slot >= 0; --slot) {
    const std::string top = StackSlot(slot);
    if (top.empty()) continue;
    SetCharField("v_woher", top.c_str());
    SetStackSlot(slot, "");
    return 0;
  }
  return 0;
}

namespace kvlib {

// A program file of the shared directory: no drive, no root and no way up out of it.
bool PlainProgramFileName(const std::string& command) {
  if (command.empty() || command[0] == '\\' || command[0] == '/') return false;
  if (command.size() >= 2 && command[1] == ':') return false;
  std::string::size_type from = 0;
  while (from <= command.size()) {
    const std::string::size_type end = command.find_first_of("\\/ ", from);
    const std::string part = command.substr(from, end == std::string::npos ? std::string::npos : end - from);
    if (part == "..") return false;
    if (end == std::string::npos) break;
    from = end + 1;
  }
  return true;
}

bool ProgramInstalled(const std::string& program) {
  std::string upper = program;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const std::string::size_type jet = upper.find(".JET");
  const std::string file = jet == std::string::npos ? program + ".JET" : program.substr(0, jet + 4);
  const std::string name = program.substr(0, jet);
  if (FileExists(TextOf(GetCharField("v_alias")) + file)) return true;
  Message("Das Programm \"" + name + "\" ist in dieser Installation noch nicht vorhanden.");
  return false;
}

void StartChained(const char* program) {
  kvmod::Str command(kvmod::Cat(GetCharField("v_alias"), program, GetCharField("v_jet")));
  kvmod::Call(gl_closedatabase);
  kvmod::Call(gl_loading);
  KVStart(command);
  SetBoolField("v_jetaufruf", 1);
  SetBoolField("v_ende", 1);
}

bool ChainTo(const char* ownName, const char* program) {
  kvmod::Str called(program);  // the caller may have passed a ring text
  if (!ProgramInstalled(called.Get())) return false;
  SetCharField("v_woher", ownName);
  kvmod::Call(gl_programmstackbelegen);
  SetCharField("v_alpha1", kvmod::Str(kvmod::Cat(GetCharField("v_alias"), called.Get(), GetCharField("v_jet"))));
  StartChained(called.Get());
  return true;
}

void ReturnToCaller() {
  SetBoolField("v_ende", 0);
  if (GetBoolField("v_jetaufruf") == 1) return;
  kvmod::Call(gl_programmstackentfernen);
  kvmod::Str caller(GetCharField("v_woher"));
  kvmod::Str command(kvmod::Cat(GetCharField("v_alias"), caller.Get(), GetCharField("v_jet")));
  if (kvmod::SameText(caller, "")) return;
  kvmod::Call(gl_closedatabase);
  kvmod::Call(gl_loading);
  KVStart(command);
}

}  // namespace kvlib
