// The program header that kvjet writes from text forms: which components get handles, which
// events get handler names, and that those names are the dispatcher's.
#include "jet/ProgramHeader.h"

#include <gtest/gtest.h>

#include "core/KeywordList.h"
#include "jet/FormOutline.h"
#include "jet/JetError.h"

namespace {

using kv::jet::OutlineComponent;
using kv::jet::ReadFormOutline;

constexpr const char* kKunden =
    "object kunden: TKVDialogForm\n"
    "  Caption = 'Kunden'\n"
    "  OnClose = CompClose\n"
    "  object p_oben: TPanel\n"
    "    object b_ok: TButton\n"
    "      OnClick = CompClick\n"
    "    end\n"
    "  end\n"
    "  object e_name: TEdit\n"
    "    OnChange = CompChange\n"
    "    OnKeyDown = FormKeyDown\n"
    "  end\n"
    "  object l_liste: TListBox\n"
    "    Items.Strings = (\n"
    "      'object x: TButton'\n"
    "      'end')\n"
    "  end\n"
    "  object delete: TButton\n"
    "  end\n"
    "end\n";

constexpr const char* kDefinitionen =
    "object Definitionen: TKVDialogForm\n"
    "  object Kunden_Datei: TDatenDatei\n"
    "    TableName = 'KU_DATEI'\n"
    "    OnChangeRecord = CompChangeRecord\n"
    "  end\n"
    "  object Kunden_Satz: TSatz\n"
    "    FieldDesc.Strings = (\n"
    "      'KU_D_NUMMER;Zahl;0')\n"
    "  end\n"
    "  object System: TKVSystem\n"
    "  end\n"
    "end\n";

class ProgramHeader : public ::testing::Test {
protected:
  ProgramHeader() {
    kv::LoadTranslationListsFromText(
        "onclick BeiKlick\r\nonchange Bei\xc4nderung\r\nonclose BeiSchliessen\r\nOnChangeRecord BeiSatzWechsel\r\n");
  }
};

TEST(FormOutline, ComponentsNestAndOnlyForwardedEventsCount) {
  const OutlineComponent form = ReadFormOutline(kKunden);
  EXPECT_EQ(form.name, "kunden");
  ASSERT_EQ(form.events.size(), 1u);
  EXPECT_EQ(form.events[0].event, "Close");
  ASSERT_EQ(form.children.size(), 4u);
  EXPECT_EQ(form.children[0].name, "p_oben");
  ASSERT_EQ(form.children[0].children.size(), 1u);
  EXPECT_EQ(form.children[0].children[0].className, "TButton");
  EXPECT_EQ(form.children[0].children[0].events[0].property, "OnClick");
  // FormKeyDown is no forwarder: no handler export is looked up for it.
  ASSERT_EQ(form.children[1].events.size(), 1u);
  EXPECT_EQ(form.children[1].events[0].event, "Change");
  // Lines of a list value are values, whatever they say.
  EXPECT_TRUE(form.children[2].children.empty());
}

TEST(FormOutline, ADamagedFormFailsWithTheConvertersMessage) {
  EXPECT_THROW(ReadFormOutline("object kunden: TKVDialogForm\n  Caption = \n"), kv::jet::JetError);
}

TEST_F(ProgramHeader, HandlesForEveryBoundComponentAndNamesForBoundEventsOnly) {
  kv::jet::ProgramForms forms{"kunden", ReadFormOutline(kDefinitionen), {ReadFormOutline(kKunden)}};
  const std::string header = kv::jet::WriteProgramHeader(forms);
  for (const char* line : {
           "struct kunden : ::kvmod::Form {",
           "  KVJET_MEMBER(::kvmod::Control, b_ok, \"kunden___b_ok\");",  // nested in a panel, owned by the form
           "  KVJET_MEMBER(::kvmod::Control, e_name, \"kunden___e_name\");",
           "KVJET_HANDLE(::kvjet::kunden, kunden, \"kunden\");",
           "KVJET_HANDLE(::kvmod::DataFile, Kunden_Datei, \"kunden_datei\");",
           "KVJET_HANDLE(::kvmod::Record, Kunden_Satz, \"kunden_satz\");",
           "KVJET_HANDLE(::kvmod::SystemComponent, System, \"system\");",
           "KVJET_HANDLE(::kvmod::SystemComponent, kvsystem, \"__kvsystem\");",
           "#define KVJET_ON_kunden_b_ok_Klick \"_kunden___b_okklick$0\"",
           "#define KVJET_ON_kunden_e_name_aenderung \"_kunden___e_nameaenderung$0\"",
           "#define KVJET_ON_kunden_kunden_Schliessen \"_kunden___kundenschliessen$0\"",
           "#define KVJET_ON_Definitionen_Kunden_Datei_SatzWechsel \"_defs___kunden_dateisatzwechsel$0\"",
           "#define KVJET_START_kunden \"_kunden_exec$0\"",
           "KVJET_BIND(kunden, b_ok, kunden.b_ok, \"kunden___b_ok\");",
           "KVJET_BIND(definitionen, Kunden_Datei, Kunden_Datei, \"kunden_datei\");",
           "// \"delete\" is no C++ name: bind it with KV_COMPONENT_AS.",
       }) {
    EXPECT_NE(header.find(std::string(line) + "\n"), std::string::npos) << line << "\n" << header;
  }
  EXPECT_EQ(header.find("KVJET_ON_kunden_e_name_KeyDown"), std::string::npos);
  EXPECT_EQ(header.find("KVJET_ON_kunden_p_oben"), std::string::npos);
  // The forms bind first, in their order, the definitions form after them.
  EXPECT_LT(header.find("KVJET_BIND(kunden, kunden,"), header.find("KVJET_BIND(definitionen,"));
}

TEST_F(ProgramHeader, TwoHandlersOfOneMacroNameAreRefused) {
  const char* a = "object a: TKVDialogForm\n  object b_c: TButton\n    OnClick = CompClick\n  end\nend\n";
  const char* ab = "object a_b: TKVDialogForm\n  object c: TButton\n    OnClick = CompClick\n  end\nend\n";
  kv::jet::ProgramForms forms{"a", ReadFormOutline(kDefinitionen), {ReadFormOutline(a), ReadFormOutline(ab)}};
  EXPECT_THROW((void)kv::jet::WriteProgramHeader(forms), kv::jet::JetError);
}

// Every form's procedure has its name (a model's too), the start form's first.
TEST_F(ProgramHeader, EachFormsProcedureHasItsName) {
  const char* model = "object Modell: TKVDialogForm\nend\n";
  kv::jet::ProgramForms forms{"kunden", ReadFormOutline(kDefinitionen), {ReadFormOutline(kKunden), ReadFormOutline(model)}};
  const std::string header = kv::jet::WriteProgramHeader(forms);
  const std::size_t start = header.find("#define KVJET_START_kunden \"_kunden_exec$0\"\n");
  const std::size_t modelStart = header.find("#define KVJET_START_Modell \"_modell_exec$0\"\n");
  ASSERT_NE(start, std::string::npos) << header;
  ASSERT_NE(modelStart, std::string::npos) << header;
  EXPECT_LT(start, modelStart);
}

TEST_F(ProgramHeader, TheSharedFilesDeclareInTheHeaderAndDefineAndBindInTheSource) {
  kv::jet::ProgramForms forms{"", ReadFormOutline(kDefinitionen), {ReadFormOutline(kKunden)}};
  const kv::jet::SharedFiles files = kv::jet::WriteSharedFiles(forms, "kvjet/library.h");
  for (const char* line : {
           "namespace kvjet::shared {",
           "struct kunden : ::kvmod::Form {",
           "  KVJET_SHARED_MEMBER(::kvmod::Control, b_ok, \"kunden___b_ok\");",
           "KVJET_SHARED_HANDLE(::kvjet::shared::kunden, kunden, \"kunden\");",
           "KVJET_SHARED_HANDLE(::kvmod::DataFile, Kunden_Datei, \"kunden_datei\");",
           "KVJET_SHARED_HANDLE(::kvmod::SystemComponent, kvsystem, \"__kvsystem\");",
           "#define KVJET_ON_kunden_b_ok_Klick \"_kunden___b_okklick$0\"",
       }) {
    EXPECT_NE(files.header.find(std::string(line) + "\n"), std::string::npos) << line << "\n" << files.header;
  }
  // Each form's procedure has its name; nothing is defined or bound in the header: a program's header may define a
  // handle of the same export beside it.
  EXPECT_NE(files.header.find("#define KVJET_START_kunden \"_kunden_exec$0\"\n"), std::string::npos);
  for (const char* absent : {"KVJET_BIND", "KVJET_HANDLE(", "KVJET_MEMBER(", "KVJET_SHARED_DEFINE"})
    EXPECT_EQ(files.header.find(absent), std::string::npos) << absent;
  for (const char* line : {
           "#include \"kvjet/library.h\"",
           "KVJET_SHARED_DEFINE(::kvjet::shared::kunden, kvlib::kunden);",
           "KVJET_SHARED_DEFINE(::kvmod::Control, kvjet::shared::kunden::b_ok);",
           "KVJET_SHARED_DEFINE(::kvmod::Record, kvlib::Kunden_Satz);",
           "    {\"kunden___b_ok\", ::kvlib::kunden.b_ok.Slot()},",
           "    {\"__kvsystem\", ::kvlib::kvsystem.Slot()},",
       }) {
    EXPECT_NE(files.source.find(std::string(line) + "\n"), std::string::npos) << line << "\n" << files.source;
  }
  // The forms bind first, the definitions form after them, as in a program.
  EXPECT_LT(files.source.find("{\"kunden\","), files.source.find("{\"kunden_datei\","));
}

}  // namespace
