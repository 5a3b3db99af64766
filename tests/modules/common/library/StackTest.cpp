// The program stack v_woher1 (bottom) .. v_woher5 of the shared library, table-driven: each
// case sets the slots and v_woher, calls one stack procedure by name and reads them back, in
// the test program's installation on each driver.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "LibraryInstallation.h"
#include "support/ProgramRun.h"

namespace {

using Slots = std::array<const char*, 5>;

struct StackCase {
  const char* procedure;
  Slots before;
  const char* woher;
  Slots after;
  const char* woherAfter;
};

const StackCase kStackCases[] = {
    // The old entry goes and the new one comes on top.
    {"gl_programmstackbelegen", {"HAUPTMEN", "ROVAZAD", "KUNDEN", "", ""}, "ROVAZAD",
     {"HAUPTMEN", "KUNDEN", "ROVAZAD", "", ""}, "ROVAZAD"},
    {"gl_programmstackbelegen", {"", "", "", "", ""}, "HAUPTMEN", {"HAUPTMEN", "", "", "", ""}, "HAUPTMEN"},
    // Case-sensitive.
    {"gl_programmstackbelegen", {"HAUPTMEN", "Rovazad", "", "", ""}, "ROVAZAD",
     {"HAUPTMEN", "Rovazad", "ROVAZAD", "", ""}, "ROVAZAD"},
    // A full stack keeps the main menu, drops the oldest caller above it, pushes on top.
    {"gl_programmstackbelegen", {"HAUPTMEN", "KUNDEN", "ROVAZAD", "ANFRAGE", "BESTELL"}, "ARTIKEL",
     {"HAUPTMEN", "ROVAZAD", "ANFRAGE", "BESTELL", "ARTIKEL"}, "ARTIKEL"},
    // A full stack holding the name has room once it went.
    {"gl_programmstackbelegen", {"HAUPTMEN", "KUNDEN", "ROVAZAD", "ANFRAGE", "BESTELL"}, "ROVAZAD",
     {"HAUPTMEN", "KUNDEN", "ANFRAGE", "BESTELL", "ROVAZAD"}, "ROVAZAD"},
    // The first free slot takes it, even below an entry.
    {"gl_programmstackbelegen", {"HAUPTMEN", "", "KUNDEN", "", "ROVAZAD"}, "ARTIKEL",
     {"HAUPTMEN", "ARTIKEL", "KUNDEN", "", "ROVAZAD"}, "ARTIKEL"},
    // Nothing to push: the gaps are squeezed out and nothing else changes.
    {"gl_programmstackbelegen", {"HAUPTMEN", "", "KUNDEN", "", ""}, "", {"HAUPTMEN", "KUNDEN", "", "", ""}, ""},
    {"gl_programmstackentfernen", {"HAUPTMEN", "KUNDEN", "", "", ""}, "ROVAZAD", {"HAUPTMEN", "", "", "", ""}, "KUNDEN"},
    {"gl_programmstackentfernen", {"HAUPTMEN", "", "KUNDEN", "", ""}, "", {"HAUPTMEN", "", "", "", ""}, "KUNDEN"},
    // An empty stack leaves v_woher as it was.
    {"gl_programmstackentfernen", {"", "", "", "", ""}, "ROVAZAD", {"", "", "", "", ""}, "ROVAZAD"},
    {"gl_programmstackentfernen", {"HAUPTMEN", "KUNDEN", "ROVAZAD", "ANFRAGE", "BESTELL"}, "",
     {"HAUPTMEN", "KUNDEN", "ROVAZAD", "ANFRAGE", ""}, "BESTELL"},
    // Every equal entry goes.
    {"gl_programmstackpruefen", {"HAUPTMEN", "KUNDEN", "HAUPTMEN", "ROVAZAD", "HAUPTMEN"}, "HAUPTMEN",
     {"KUNDEN", "ROVAZAD", "", "", ""}, "HAUPTMEN"},
    {"gl_programmstackpruefen", {"", "HAUPTMEN", "", "KUNDEN", ""}, "", {"HAUPTMEN", "KUNDEN", "", "", ""}, ""},
    {"gl_programmstackpruefen", {"HAUPTMEN", "KUNDEN", "", "", ""}, "kunden", {"HAUPTMEN", "KUNDEN", "", "", ""},
     "kunden"},
};

std::string SetSlots(const Slots& slots, const char* woher) {
  std::string script;
  for (std::size_t i = 0; i < slots.size(); ++i)
    script += "set var v_woher" + std::to_string(i + 1) + " " + slots[i] + "\n";
  return script + "set var v_woher " + woher + "\n";
}

std::string SlotDumps() {
  std::string script;
  for (int i = 1; i <= 5; ++i) script += "dump var v_woher" + std::to_string(i) + "\n";
  return script + "dump var v_woher\n";
}

std::string SlotLines(const Slots& slots, const char* woher) {
  std::string lines;
  for (std::size_t i = 0; i < slots.size(); ++i)
    lines += "var v_woher" + std::to_string(i + 1) + " = " + slots[i] + "\n";
  return lines + "var v_woher = " + woher + "\n";
}

class LibraryStack : public libtest::GlibInstallation {};

TEST_P(LibraryStack, PushPopAndRemoveOverEveryCase) {
  std::string script, expected;
  for (const StackCase& c : kStackCases) {
    script += SetSlots(c.before, c.woher) + libtest::CallByName(c.procedure) + SlotDumps();
    expected += SlotLines(c.after, c.woherAfter);
  }
  const kvtest::ProgramRun run = Run(script);
  EXPECT_EQ(run.status, 0) << run.errors << run.output;
  EXPECT_EQ(run.output, expected);
}

INSTANTIATE_TEST_SUITE_P(Drivers, LibraryStack, ::testing::Values("sqlite", "firebird"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
