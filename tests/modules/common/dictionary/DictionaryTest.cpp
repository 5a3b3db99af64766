// The one data dictionary of every program (modules/common/forms/definitionen.txt): its
// components, its variables against the module SDK's list, and every program file built on it
// carrying exactly that form.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/AnsiCase.h"
#include "core/ProjectFile.h"
#include "jet/FormOutline.h"
#include "vcl/TextForm.h"

namespace {

using kv::jet::OutlineComponent;

// Binary mode keeps the bytes as they are, line breaks included. A file that can't be opened gives
// an empty text and no error here; the tests then fail on what they miss in it.
std::string DictionaryFileText(const char* path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The form is parsed at the first call and kept until the program ends, so the pointers Named
// hands out stay valid across the tests.
const OutlineComponent& Definitions() {
  static const OutlineComponent form = kv::jet::ReadFormOutline(DictionaryFileText(KV_COMMON_DEFINITIONS));
  return form;
}

// Looks only at the direct children of the form and compares the exact spelling, so
// "PartnER_DATEI" must be written just like that. The result is null for an unknown name; callers
// assert on it before they use it.
const OutlineComponent* Named(const std::string& name) {
  for (const OutlineComponent& c : Definitions().children)
    if (c.name == name) return &c;
  return nullptr;
}

// A missing property and an empty one both come back as an empty text, so comparing with ""
// accepts either.
std::string Value(const OutlineComponent& c, const char* property) {
  const kv::jet::OutlineValue* v = kv::jet::FindValue(c, property);
  return v != nullptr ? v->text : std::string();
}

// One entry for each field, in the form's order, written as name;type;size.
std::vector<std::string> Items(const OutlineComponent& c) {
  const kv::jet::OutlineValue* v = kv::jet::FindValue(c, "FieldDesc.Strings");
  return v != nullptr ? v->items : std::vector<std::string>();
}

TEST(DataDictionary, DeclaresEveryDataFileWithItsRecord) {
  std::map<std::string, int> classes;
  for (const OutlineComponent& c : Definitions().children) ++classes[c.className];
  EXPECT_EQ(classes["TDatenDatei"], 37);  // 35, the order positions' second pair and the order program's sql_tempdatei
  EXPECT_EQ(classes["TSatz"], 29);
  EXPECT_EQ(classes["TSpeicher"], 3);
  struct Case {
    const char* file;
    const char* table;
    const char* alias;
    const char* record;
    std::size_t fields;
    const char* keyFieldCount;
  };
  // RovazadPOS_Datei and fakturapos_datei are two file and record pairs on the one table FA_POS,
  // so their field counts must agree at 47. The key field count is compared as text, and "" stands
  // for a file that states none.
  const Case cases[] = {
      {"Rovazad_Datei", "FA_DATEI", "TOVDATEN", "Rovazad_Satz", 104, "1"},
      {"RovazadPOS_Datei", "FA_POS", "TOVDATEN", "RovazadPOS_Satz", 47, ""},
      {"fakturapos_datei", "FA_POS", "TOVDATEN", "fakturapos_satz", 47, ""},
      {"Kunden_Datei", "KU_DATEI", "TOVDATEN", "Kunden_Satz", 89, "1"},
      {"PROTAB_Datei", "PROTAB", "TOVDATEN", "Protab_Satz", 97, "1"},
      {"PartnER_DATEI", "PA_DATEI", "TOVDATEN", "PartnER_Satz", 25, "1"},
      {"Artikel_Datei", "AK_DATEI", "TOVDATEN", "Artikel_Satz", 107, ""},
      {"Statistik_Datei", "PR_STATI.db", "TOVLOKAL", "Statistik_Satz", 16, ""},
      {"DruckFeld_Datei", "PR_Feld.db", "TOVLOKAL", "DruckFeld_Satz", 41, ""},
      {"DataBaSE_DATEI", "Database.db", "TOVDATEN", "DataBaSE_Satz", 5, ""},
  };
  // File and record are checked as a pair: the record has to name its file in DataFileName, in the
  // same spelling. The assertions stop the test before a null pointer is used.
  for (const Case& c : cases) {
    const OutlineComponent* file = Named(c.file);
    const OutlineComponent* record = Named(c.record);
    ASSERT_NE(file, nullptr) << c.file;
    ASSERT_NE(record, nullptr) << c.record;
    EXPECT_EQ(Value(*file, "TableName"), c.table);
    EXPECT_EQ(Value(*file, "DatabaseName"), c.alias);
    EXPECT_EQ(Value(*file, "KeyFieldCount"), c.keyFieldCount) << c.file;
    EXPECT_EQ(Value(*record, "DataFileName"), c.file);
    EXPECT_EQ(Items(*record).size(), c.fields) << c.record;
  }
  // The work files carry no fixed table name in the form.
  for (const char* work : {"SQL_Datei", "SQL_POSDATEI", "SQL_Suchdatei", "SQL_Selektdatei", "SQL_UpdateDatei",
                           "SQL_NotizDatei", "SQL_CallerID_Datei"}) {
    ASSERT_NE(Named(work), nullptr) << work;
    EXPECT_EQ(Value(*Named(work), "TableName"), "") << work;
  }
  // The first entry is compared by position and the password field by its whole line, so a changed
  // type or length fails as well as a missing field.
  const std::vector<std::string> protab = Items(*Named("Protab_Satz"));
  EXPECT_EQ(protab[0], "PROTAB_NUMMER;Zahl;0");
  EXPECT_NE(std::find(protab.begin(), protab.end(), "PROTAB_USERPASSWORT;alpha;128"), protab.end());
  EXPECT_EQ(Items(*Named("Kunden_Satz"))[2], "KU_D_UMSATZ;W\xe4hrung;0");
  EXPECT_EQ(Value(*Named("GL_T_Gaensefuesschen"), "Caption"), "\"");
  EXPECT_EQ(Value(*Named("Haupt_Dialog1"), "DialogKind"), "SearchDialog");
  // The data-bound memos and the picture; the work memos stay plain memos.
  const std::pair<const char*, const char*> kinds[] = {
      {"V_Memo", "TDialogMemo"},           {"DB_D_Dateistruktur", "TDialogMemo"}, {"DB_D_Struktur_PDX", "TDialogMemo"},
      {"DB_D_Struktur_SQL", "TDialogMemo"}, {"Programm_Icon", "TGraphik"},        {"V_Memo2", "TKVMemo"},
      {"KU_MSBF_Alle", "TKVMemo"},          {"GL_T_Gaensefuesschen", "TTextkonstante"},
  };
  for (const auto& [name, className] : kinds) {
    ASSERT_NE(Named(name), nullptr) << name;
    EXPECT_EQ(Named(name)->className, className) << name;
  }
}

// Every row of the SDK's variable list stands on a memory component with a type word of its
// kind, and every variable of the memory components is a row there.
TEST(DataDictionary, VariablesEqualTheModuleSdkList) {
  // Maps each kind of the SDK list to the type words it may stand for. Dates and times are CharVar
  // there, like texts. The words are in small letters because the form's types are lowered before
  // the comparison.
  const std::map<std::string, std::set<std::string>> kinds = {
      {"CharVar", {"alpha", "memo", "datum", "zeit"}},
      {"IntVar", {"zahl"}},
      {"FloatVar", {"num", "w\xe4hrung"}},
      {"BoolVar", {"wahrheit"}}};
  std::map<std::string, std::string> sdk;
  const std::string header = DictionaryFileText(KV_DATA_DICTIONARY_HEADER);
  // Matches a row only at the start of a line with exactly two blanks before X; group 1 is the
  // kind and group 2 the name. The name is taken over as written, so it must be in small letters
  // to meet the form's lowered names.
  const std::regex row(R"(\n  X\((\w+), (\w+)\))");
  for (auto it = std::sregex_iterator(header.begin(), header.end(), row); it != std::sregex_iterator(); ++it)
    sdk[(*it)[2]] = (*it)[1];
  std::map<std::string, std::string> form;
  for (const char* memory : {"Speicher1", "Speicher2", "Speicher_B"})
    for (const std::string& line : Items(*Named(memory))) {
      const std::string name = base::AnsiLowerCase(line.substr(0, line.find(';')));
      // For a line "NAME;Zahl;0" the first semicolon is at 4, so the type starts at 5, and the
      // next semicolon at 9 gives a length of 4: "zahl". Without a second semicolon the rest of
      // the line is the type.
      const std::size_t type = line.find(';') + 1;
      form[name] = base::AnsiLowerCase(line.substr(type, line.find(';', type) - type));
    }
  // The four flags are not lines of the memory components, so they are added by hand; otherwise
  // their SDK rows would find no partner.
  for (const char* flag : {"gefunden", "eindeutig", "mehrdeutig", "eingabeende"}) form[flag] = "wahrheit";
  // The map holds a name once, so a variable declared on two components would lower this number.
  EXPECT_EQ(form.size(), 200u);  // 163, 18, 4, the shared library's 11 and the four flags
  for (const auto& [name, kind] : sdk) {
    ASSERT_TRUE(form.contains(name)) << name;
    EXPECT_TRUE(kinds.at(kind).contains(form[name])) << name << " " << kind << " " << form[name];
  }
  // The opposite direction of the loop above; only both together make the two lists equal.
  for (const auto& [name, type] : form) EXPECT_TRUE(sdk.contains(name)) << name;
}

TEST(DataDictionary, EveryProgramFileCarriesTheOneDefinitionsForm) {
  const std::string text = DictionaryFileText(KV_COMMON_DEFINITIONS);
  // The text form is turned into the binary form the programs carry, so the comparison is byte for
  // byte and a changed property order counts as a difference too.
  const std::vector<std::uint8_t> expected = vcl::ObjectTextToBinary(text);
  std::vector<std::string> programs;
  std::stringstream list(KV_DICTIONARY_PROGRAMS);
  for (std::string path; std::getline(list, path, '|');)
    if (!path.empty()) programs.push_back(path);
  // With an empty list the loop below would check nothing and the test would still pass.
  ASSERT_FALSE(programs.empty());
  for (const std::string& program : programs) {
    const kv::ProjectFile project = kv::ReadProjectFile(program);
    EXPECT_EQ(project.definitions.name, "DEFINITIONEN") << program;
    EXPECT_TRUE(project.definitions.stream == expected) << program;
  }
}

}  // namespace
