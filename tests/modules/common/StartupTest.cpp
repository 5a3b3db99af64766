// The module side on its own: the start-up code linked into a test program, with a service
// table of fakes handed to its _Init@220.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "startup/Components.h"
#include "startup/Procedure.h"
#include "startup/Str.h"
#include "startup/Variables.h"

// A fixture runs the module start-up code against a ServiceTable of fakes, and the tests judge it
// by the calls those fakes record. ModuleStartup points the global calls at its own record, passes
// the table to ModuleInit220 and then clears the log, so a test body sees just the calls it
// causes. The order matters: binding already calls the fake GetCompPointer, which writes through
// calls. The startup_ procedures are small bodies whose frees and result calls show up in that
// log.
KV_COMPONENT(erstes_formular);
KV_COMPONENT_AS(erstes_formular_b_ok, "erstes_formular___b_ok");
KV_COMPONENT_AS(kvsystem, "__kvsystem");
// A second binding of a handle (the library's header and a program's share a data export) is
// bound once.
static const kvmod::ComponentBinding erstesAgain{"erstes_formular", &erstes_formular};

// The asm label ties this declaration to the symbol of the linked start-up code, and the type is
// taken from kv4::Init220Fn so that the signature follows it.
extern "C" std::remove_pointer_t<kv4::Init220Fn> ModuleInit220 __asm__("_Init$220");
extern "C" void ModuleSetHandleExceptions(int on) __asm__("_SetHandleExceptions$4");

KV_PROCEDURE(startup_unter) { return 0; }

// The return at i == 2 leaves after the third "a" and before a third "b", with both locals holding
// text.
KV_PROCEDURE(startup_frueh) {
  kvmod::Str erstes;
  kvmod::Str zweites;
  for (int i = 0; i < 5; ++i) {
    erstes = "a";
    if (i == 2) return 0;
    zweites = "b";
  }
  return 0;
}

KV_PROCEDURE(startup_ruft) {
  kvmod::Call(startup_unter);
  return 0;
}

namespace {

struct Calls {
  std::vector<std::string> log;
  int boolReads = 0;
  bool flag = false;
};
// The fakes are lambdas without captures, so they reach the running test's record through this
// pointer. It is null outside a ModuleStartup test.
Calls* calls = nullptr;

// An empty text becomes null, as a null one does. The copy comes from malloc because StrCopy and
// FreeStr release it with std::free.
char* Dup(const char* text) {
  if (text == nullptr || *text == '\0') return nullptr;
  char* copy = static_cast<char*>(std::malloc(std::strlen(text) + 1));
  std::strcpy(copy, text);
  return copy;
}

kv4::ServiceTable FakeTable() {
  kv4::ServiceTable t;
  t.GetCompPointer = [](const char* name) -> kv4::Component* {
    calls->log.push_back(std::string("bind ") + name);
    // The address of calls serves as a recognisable non-null handle and is only compared, not used
    // as a component.
    return std::string(name) == "__kvsystem" ? reinterpret_cast<kv4::Component*>(&calls) : nullptr;
  };
  t.StrCopy = [](char** variable, const char* text) -> char* {
    calls->log.push_back(std::string("copy ") + (text ? text : "null"));
    // Assigning a variable its own text must return before the free below, or Dup would read
    // released memory.
    if (*variable == text) return text == nullptr ? nullptr : *variable;
    std::free(*variable);
    *variable = Dup(text);
    return *variable;
  };
  t.StrCat = [](const char* a, const char* b) -> const char* {
    static std::string joined[8];
    static int next = 0;
    // Eight slots are used in turn, so a joined text stays valid until the eighth call after its
    // own. A chain can therefore feed one result into the next join.
    std::string& slot = joined[next++ % 8];
    slot = std::string(a ? a : "") + (b ? b : "");
    return slot.c_str();
  };
  t.FreeStr = [](char* text) {
    // The text is logged before it is freed, since the log entry reads it.
    calls->log.push_back(std::string("free ") + (text ? text : "null"));
    std::free(text);
  };
  t.RegResult = [](char*) { calls->log.push_back("register"); };
  t.FreeResult = [] { calls->log.push_back("release"); };
  t.GetBoolField = [](const char*) {
    ++calls->boolReads;
    return calls->flag ? 1 : 0;
  };
  t.SetBoolField = [](const char* name, int value) {
    calls->log.push_back(std::string("set ") + name + "=" + std::to_string(value));
  };
  return t;
}

class ModuleStartup : public ::testing::Test {
protected:
  ModuleStartup() {
    calls = &m_calls;
    kv4::CallInit220(&ModuleInit220, m_table);
    m_calls.log.clear();
  }
  ~ModuleStartup() override { calls = nullptr; }
  Calls m_calls;
  kv4::ServiceTable m_table = FakeTable();
};

TEST(StrCmp, NullIsTheEmptyTextAndBytesCompareUnsigned) {
  EXPECT_EQ(kvmod::StrCmp(nullptr, nullptr), 0);
  EXPECT_EQ(kvmod::StrCmp(nullptr, ""), 0);
  EXPECT_EQ(kvmod::StrCmp("", nullptr), 0);
  EXPECT_LT(kvmod::StrCmp(nullptr, "a"), 0);
  EXPECT_GT(kvmod::StrCmp("a", nullptr), 0);
  EXPECT_LT(kvmod::StrCmp("abc", "abd"), 0);
  EXPECT_LT(kvmod::StrCmp("ab", "abc"), 0);
  // As a signed char 0xE4 would be -28 and sort before z, which is 122.
  EXPECT_GT(kvmod::StrCmp("\xe4", "z"), 0);  // ä (0xE4) after z, as unsigned bytes
  EXPECT_TRUE(kvmod::SameText("M\xfcller", "M\xfcller"));
}

TEST_F(ModuleStartup, InitStoresTheServicesAndBindsInDeclarationOrder) {
  EXPECT_EQ(kvmod::StrCopy, m_table.StrCopy);
  EXPECT_EQ(kvmod::FreeResult, m_table.FreeResult);
  // The constructor cleared the log, so a second start-up records the bindings again: four are
  // declared, three are expected.
  kv4::CallInit220(&ModuleInit220, m_table);
  EXPECT_EQ(m_calls.log, (std::vector<std::string>{"bind erstes_formular", "bind erstes_formular___b_ok", "bind __kvsystem"}));
  EXPECT_EQ(kvsystem, reinterpret_cast<kv4::Component*>(&calls));
  EXPECT_EQ(erstes_formular, nullptr);
}

TEST_F(ModuleStartup, AnEarlyReturnFreesEveryLocalOnceThenRegistersOnce) {
  startup_frueh();
  EXPECT_EQ(m_calls.log, (std::vector<std::string>{"copy a", "copy b", "copy a", "copy b", "copy a", "free b",
                                                   "free a", "register"}));
}

TEST_F(ModuleStartup, ACallOfAnotherProcedureIsFollowedByFreeResult) {
  startup_ruft();
  EXPECT_EQ(m_calls.log, (std::vector<std::string>{"register", "release", "register"}));
}

TEST_F(ModuleStartup, NamedVariablesAreReadAtEveryUse) {
  const kvmod::BoolVar v_ende{"v_ende"};
  int loops = 0;
  while (!v_ende) {
    // The reads before rounds one to three give false, round three sets the flag, and the fourth
    // read ends the loop.
    if (++loops == 3) calls->flag = true;
  }
  EXPECT_EQ(m_calls.boolReads, 4);
  v_ende = false;
  EXPECT_EQ(m_calls.log.back(), "set v_ende=0");
}

TEST_F(ModuleStartup, CatChainsStrCat) {
  EXPECT_STREQ(kvmod::Cat("SELECT * FROM ", "KU_DATEI", " WHERE ", nullptr, "1=1"), "SELECT * FROM KU_DATEI WHERE 1=1");
}

TEST_F(ModuleStartup, SetHandleExceptionsIsMirrored) {
  ModuleSetHandleExceptions(1);
  EXPECT_EQ(kvmod::KVHandleExceptions, 1);
  ModuleSetHandleExceptions(0);
  EXPECT_EQ(kvmod::KVHandleExceptions, 0);
}

}  // namespace
