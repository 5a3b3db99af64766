// Outside functions called from line code: by the call statement and by a call reference.
#include <gtest/gtest.h>

#include "core/DllFunction.h"
#include "core/SystemComponent.h"
#include "data/SystemCalls.h"
#include "interp/LineCode.h"
#include "runtime/data/RecordFixture.h"
#include "system/SystemCommandSet.h"
#include "vcl/Forms.h"

namespace {

using datatest::ErrorText;
using Lines = std::vector<std::string>;

// The types of a declaration start with the result, then come the parameters: kv_add with three
// types takes two arguments, kv_two with one type takes none. A leading & marks a parameter passed
// by reference.
class DllCall : public datatest::RecordFixture {
protected:
  void SetUp() override {
    RecordFixture::SetUp();
    kv::TheLineCodeState() = {};
    kv::SetStopMark(false);
    Declare({"vzahl", "vzahl", "vzahl"}, "kv_add");
    Declare({"vzahl", "&vzahl", "vzahl"}, "kv_store");
    Declare({"vwahrheit"}, "kv_two");
    Declare({"vzahl", "&valpha"}, "kv_fill");
    Declare({"valpha"}, "kv_greeting");
    vcl::Application().SetExceptionBox([this](const std::string&, const std::string& text) { shown.push_back(text); });
  }
  // The function list and the exception box outlive a test, so both are emptied; the box also
  // holds a pointer to this fixture.
  void TearDown() override {
    kv::DllFunctions().Clear();
    vcl::Application().SetExceptionBox(nullptr);
    RecordFixture::TearDown();
  }
  std::vector<std::string> shown;
  static void Declare(std::vector<std::string> types, const std::string& name) {
    kv::DllFunctions().Add(std::make_unique<kv::TDLLFunction>(KV_DLL_SAMPLE, std::move(types), name));
  }
  std::string Run(const Lines& lines) {
    std::string result;
    std::size_t index = 0;
    kv::InterpretLines(*defs, lines, result, nullptr, index);
    return result;
  }
  // Assigns the expression to $resultat$, whose value the interpreter hands back as line text, so
  // the number 42 arrives as "42" in quotes.
  std::string Value(const std::string& expression) { return Run({"l_1", "$resultat$", expression, "z_0"}); }
};

TEST_F(DllCall, ByValueAndAsAReference) {
  EXPECT_EQ(Value("\x0Fkv_add(40;2)\x0F"), "\"42\"");
  EXPECT_EQ(Value("\x0Fkv_two()\x0F"), "\"#t#\"");  // a truth result of 2 is true
  EXPECT_EQ(Value("\x0Fkv_greeting()\x0F"), "\"Guten Tag\"");
  EXPECT_EQ(Value("\x0FKV_ADD(1;2)\x0F"), "\"KV_ADD(1;2)\"") << "not a call: left to the evaluator";
}

// Line code declares through the System command and calls what it declared.
TEST_F(DllCall, DeclaredByTheSystemCommandFromLineCode) {
  // Drops what SetUp declared, so the call below can only succeed through the declaration made by
  // the order.
  kv::DllFunctions().Clear();
  kv::InstallSystemCommands();
  auto* system = new kv::TKVSystem(defs);
  system->SetName("System");
  const std::string order = std::string("\"dllfunction ") + KV_DLL_SAMPLE + " kv_add vzahl vzahl vzahl\"";
  EXPECT_EQ(Run({"l_1", "\xB4Order^System\xB4", order, "l_1", "$resultat$", "\x0Fkv_add(40;2)\x0F", "z_0"}), "\"42\"");
  ASSERT_EQ(kv::DllFunctions().Count(), 1u);
  EXPECT_EQ(kv::DllFunctions().Find("kv_add")->Types(), (Lines{"vzahl", "vzahl", "vzahl"}));
}

TEST_F(DllCall, ReferencesReachTheProcedureLocals) {
  // The number in c_3 counts the function name and its two arguments. The quoted "&zelle" passes
  // the local itself and not its value, so kv_store can write 17 into it and $zelle$ then reads
  // 17.
  EXPECT_EQ(Run({"D_1", "vinteger", "zelle", "c_3", "$kv_store$", "\"&zelle\"", "17", "l_1", "$resultat$",
                 "$zelle$", "z_0"}),
            "\"17\"");
  EXPECT_EQ(Run({"D_1", "vstring", "text", "c_2", "$kv_fill$", "\"&text\"", "l_1", "$resultat$", "$text$", "z_0"}),
            "\"aus der Bibliothek\"");
}

TEST_F(DllCall, WhatCannotBePassedIsRefused) {
  EXPECT_EQ(ErrorText([&] { Value("\x0Fkv_add(1)\x0F"); }), "Funktion \"kv_add\" erwartet 2 Argumente, nicht 1");
  // The semicolon separates arguments and the comma is the decimal sign, so this passes 1,5 and 2,
  // and 1,5 is no integer.
  EXPECT_EQ(ErrorText([&] { Value("\x0Fkv_add(1,5;2)\x0F"); }), "'1,5' ist kein gültiger Integerwert");
  EXPECT_EQ(ErrorText([&] { Value("\x0Fkv_add(\"x\";2)\x0F"); }), "'x' ist kein gültiger Integerwert");
  EXPECT_EQ(ErrorText([&] {
              Run({"D_1", "vstring", "zelle", "c_3", "$kv_store$", "\"&zelle\"", "1", "z_0"});
            }),
            "Variable \"zelle\" vom Typ \"vstring\" passt nicht zu \"vzahl\"");
  // vwahrheit is accepted as a result type in SetUp, but as a parameter type it is refused at the
  // declaration, before a call is made.
  EXPECT_EQ(ErrorText([&] { Declare({"vzahl", "vwahrheit"}, "kv_two"); }),
            "Parametertyp \"vwahrheit\" von Funktion \"kv_two\" wird nicht unterstützt");
  kv::TheLineCodeEnvironment().dllCalls = false;
  EXPECT_EQ(ErrorText([&] { Value("\x0Fkv_add(1;2)\x0F"); }), "Funktion \"kv_add\" kann hier nicht aufgerufen werden");
  kv::TheLineCodeEnvironment().dllCalls = true;
  // A call's exception is shown where the call failed, then passed on.
  EXPECT_EQ(shown.size(), 5u);
  EXPECT_EQ(shown.front(), "Funktion \"kv_add\" erwartet 2 Argumente, nicht 1");
}

}  // namespace
