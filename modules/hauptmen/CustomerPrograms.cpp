// The installation's own programs in the menu "Kundenprogramme": up to five captions and
// programs from TOVKUPRO.MEN (the local file's lines over the shared one's). A program file of
// the system is chained like the menu's own programs, an outside program started beside the
// menu; no right is asked.
#include <string>
#include <vector>

#include "Hauptmen.h"
#include "kvjet/hauptmen.h"
#include "library/Chain.h"
#include "library/LibraryHandles.h"
#include "library/Notices.h"
#include "library/Procedures.h"
#include "sdk/Globals.h"
#include "startup/Str.h"

using namespace kvmod;

namespace {

constexpr int kEntries = 5;
constexpr std::size_t kCaptionLength = 60;
constexpr std::size_t kProgramLength = 100;

std::string ProgramsText(const char* ring) { return ring != nullptr ? std::string(ring) : std::string(); }

std::string ProgramsUpper(const std::string& text) {
  SetProperty("text", kvlib::TextManager, text.c_str());
  SetProperty("order", kvlib::TextManager, "SchreibeGross");
  return ProgramsText(GetProperty("text", kvlib::TextManager));
}

std::string ProgramsTrimmed(const std::string& text) {
  v_universal_alpha = text.c_str();
  Call(gl_trimmen);
  return ProgramsText(v_universal_alpha.Get());
}

// The chars from position `from` (0-based), as many as fit.
std::string Cut(const std::string& line, std::size_t from, std::size_t length) {
  return line.size() > from ? line.substr(from, length) : std::string();
}

// The lines of the shared file, then those of the local one, which replace them; without
// either the list keeps what it holds.
std::vector<std::string> ProgramLines() {
  for (const char* directory : {"v_alias", "v_aliaslokal"}) {
    const Str file(Cat(GetCharField(directory), "TOVKUPRO.MEN"));
    if (kvlib::FileExists(file)) kvlib::V_Memo.Order(Cat("LadeDatei ", file.Get()));
  }
  std::vector<std::string> lines;
  const int count = kvlib::V_Memo.IntProperty("itemcount");
  for (int i = 0; i < count; ++i) {
    kvlib::V_Memo.SetIntProperty("itemindex", i);
    lines.push_back(ProgramsText(kvlib::V_Memo.Property("item")));
  }
  return lines;
}

const Control& Entry(int n) {
  switch (n) {
    case 1: return hauptmenue.ml_kundenprogramme_1;
    case 2: return hauptmenue.ml_kundenprogramme_2;
    case 3: return hauptmenue.ml_kundenprogramme_3;
    case 4: return hauptmenue.ml_kundenprogramme_4;
    default: return hauptmenue.ml_kundenprogramme_5;
  }
}

// A program file of the shared directory, chained with the menu on the stack; one this
// installation lacks is named, and the menu stays.
void ChainCustomerProgram(const std::string& program) {
  if (!kvlib::PlainProgramFileName(program)) return;
  kvlib::ChainTo("HAUPTMEN", program.c_str());
}

}  // namespace

// Captions the entries that the file names and enables them and, with any, the menu; the
// others keep the state the form gives them.
KV_PROCEDURE(sys_kundenprogramme) {
  int count = 0;
  for (const std::string& line : ProgramLines()) {
    const std::string upper = ProgramsUpper(line);
    for (int n = 1; n <= kEntries; ++n) {
      if (upper.compare(0, 13, "BEZEICHNUNG" + std::to_string(n) + "=") != 0) continue;
      const std::string caption = ProgramsTrimmed(Cut(line, 13, kCaptionLength));
      if (caption.empty()) continue;
      ++count;
      Entry(n).SetCaption(caption.c_str());
      Entry(n).SetEnabled(true);
    }
  }
  if (count > 0) hauptmenue.haupt_ml_kundenprogramme.SetEnabled(true);
  return 0;
}

// The program of entry v_zahl1: the first of its lines with a value counts.
KV_PROCEDURE(sys_kundenprogramm_aufrufen) {
  const std::string key = "PROGRAMM" + std::to_string(static_cast<int>(v_zahl1)) + "=";
  std::string program, found;
  for (const std::string& line : ProgramLines()) {
    const std::string upper = ProgramsUpper(line);
    if (upper.compare(0, 10, key) != 0) continue;
    program = ProgramsTrimmed(Cut(upper, 10, kProgramLength));
    if (program.empty()) continue;
    found = upper;
    break;
  }
  if (program.empty()) return 0;
  if (found.find(".JET") != std::string::npos) {
    ChainCustomerProgram(program);
  } else if (found.find(".EXE") != std::string::npos) {
    v_alpha1 = program.c_str();
    KVStart(program.c_str());
  }
  return 0;
}

namespace {

void CallCustomerProgram(int n) {
  v_zahl1 = n;
  Call(sys_kundenprogramm_aufrufen);
}

}  // namespace

KV_ON(hauptmenue, ml_kundenprogramme_1, Klick) {
  CallCustomerProgram(1);
  return 0;
}

KV_ON(hauptmenue, ml_kundenprogramme_2, Klick) {
  CallCustomerProgram(2);
  return 0;
}

KV_ON(hauptmenue, ml_kundenprogramme_3, Klick) {
  CallCustomerProgram(3);
  return 0;
}

KV_ON(hauptmenue, ml_kundenprogramme_4, Klick) {
  CallCustomerProgram(4);
  return 0;
}

KV_ON(hauptmenue, ml_kundenprogramme_5, Klick) {
  CallCustomerProgram(5);
  return 0;
}
