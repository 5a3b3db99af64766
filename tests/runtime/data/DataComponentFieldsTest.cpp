/*
 * Checks that a property name starting with an underscore reaches a field of the current record,
 * whether the component is a record buffer, a table file or a query. SetUp publishes the session,
 * plugs the property services and builds one table row, an inactive file over it and an empty
 * buffer. The tests then go through the service table as a module would, and confirm each write by
 * reading the component itself or by reopening or refreshing it.
 */
#include "data/DataLayer.h"

#include "core/DebugServices.h"
#include "core/KeywordList.h"
#include "core/PropertyBinding.h"
#include "core/PropertyServices.h"
#include "core/ServiceTable.h"
#include "data/DataFile.h"
#include "data/Query.h"
#include "data/VariableServices.h"
#include "runtime/core/ServiceTestSupport.h"
#include "runtime/data/RecordFixture.h"
#include "support/FakeLayers.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// "_" + a field name through GetProperty and SetProperty on a buffer and a data file.
class DataComponentFields : public datatest::RecordFixture {
protected:
  static void SetUpTestSuite() { kv::LoadTranslationLists(KV_KEYWORD_BLOCK_FILE); }
  void SetUp() override {
    RecordFixture::SetUp();
    // Set before the components are created and cleared again in TearDown, ahead of the base
    // class, because the session belongs to the fixture.
    kv::SetEngineSession(session.get());
    kv::PlugPropertyServices();
    layers.emplace();
    CreateCustomers();
    AddCustomer(1, "Meier", 10);
    file = new kv::TDatenDatei(defs);
    file->SetName("Kunden_Datei");
    file->SetDatabaseName("TESTDB");
    file->SetTableName("KUNDEN");
    // Each line gives a field's name, type and length; NR and NAME match columns of KUNDEN.
    buffer = Buffer(defs, "KundenSatz", {"NR;Zahl;0;", "NAME;alpha;30;"});
  }
  void TearDown() override {
    layers.reset();
    kv::SetEngineSession(nullptr);
    RecordFixture::TearDown();
  }
  std::optional<kvtest::FakeLayers<kv::DataLayer>> layers;
  static kv4::Component* Handle(vcl::TComponent* c) { return reinterpret_cast<kv4::Component*>(c); }
  template <class Fn>
  static std::string FailureOf(Fn fn) {
    try {
      fn();
    } catch (const std::exception& e) {
      return e.what();
    }
    // Returned when nothing was thrown, so a comparison with an expected message fails with
    // readable text.
    return "keine Ausnahme";
  }

  kvtest::CleanServices clean;
  kv::TDatenDatei* file = nullptr;
  kv::TSatz* buffer = nullptr;
  // Bound when the fixture is constructed, before SetUp plugs the services; being a reference, it
  // still sees the entries plugged later.
  const kv4::ServiceTable& s = kv::ServiceEntries();
};

TEST_F(DataComponentFields, ABuffersFieldIsSetAndReadByItsName) {
  s.SetProperty("_name", Handle(buffer), "Schulze");
  EXPECT_EQ(buffer->DataSet().FieldByName("NAME").AsText(), "Schulze");
  s.SetProperty("_NR", Handle(buffer), "42");
  EXPECT_STREQ(s.GetProperty("_nr", Handle(buffer)), "42");
}

TEST_F(DataComponentFields, ADataFilesRecordIsEditedAndPosted) {
  file->SetActive(true);
  EXPECT_STREQ(s.GetProperty("_NAME", Handle(file)), "Meier");
  s.SetProperty("_name", Handle(file), "Meier & Co");
  // Closing and reopening reads the row from the table again, so the new name shows only if
  // SetProperty posted it.
  file->SetActive(false);
  file->SetActive(true);
  EXPECT_STREQ(s.GetProperty("_name", Handle(file)), "Meier & Co");
}

TEST_F(DataComponentFields, AQuerysRowIsEditedAndPostedWhenLive) {
  auto* query = new kv::TKVQuery(defs);
  query->SetDatabaseName("TESTDB");
  query->SQL()->SetText("SELECT * FROM KUNDEN");
  query->SetActive(true);
  EXPECT_STREQ(s.GetProperty("_name", Handle(query)), "Meier");
  // Without RequestLive the row is read-only, so the write has to raise an error.
  EXPECT_NE(FailureOf([&] { s.SetProperty("_name", Handle(query), "Neu"); }).find("nur lesbare"), std::string::npos);
  query->SetRequestLive(true);
  query->SetActive(true);
  s.SetProperty("_NAME", Handle(query), "Meier & Co");
  // Browse rather than Edit means the write was posted within the call.
  EXPECT_EQ(query->Query()->State(), db::CursorState::Browse);
  query->SetOrder("refresh");
  EXPECT_STREQ(s.GetProperty("_NAME", Handle(query)), "Meier & Co");
}

TEST_F(DataComponentFields, AMissingFieldRaisesThePlatformsMessage) {
  file->SetActive(true);
  // The message names the field without its underscore.
  EXPECT_EQ(FailureOf([&] { s.GetProperty("_nix", Handle(file)); }), "Feld 'nix' nicht gefunden");
  EXPECT_EQ(FailureOf([&] { s.SetProperty("_nix", Handle(buffer), "1"); }), "Feld 'nix' nicht gefunden");
}

// Only "_" names a field: a published property of a data file stays a property.
TEST_F(DataComponentFields, PublishedPropertiesOfDataComponentsStayProperties) {
  s.SetProperty("Filtered", Handle(file), "Wahr");
  EXPECT_TRUE(file->Filtered());
  EXPECT_STREQ(s.GetProperty("filtered", Handle(file)), "Wahr");
}

// Info.dbg: a variable by its field's name, and a field of a data component by "_".
TEST_F(DataComponentFields, TheDebugAnswersShowVariablesAndDataFields) {
  kv::PlugVariableServices();
  // Component names are looked up in defs alone, so KundenSatz is found and Nirgends is not.
  layers->lookUp = [this](vcl::TComponent*, std::string_view name) { return defs->FindComponent(name); };
  s.SetProperty("_name", Handle(buffer), "Schulze");
  s.SetProperty("_nr", Handle(buffer), "42");
  // A variable's text is quoted and a number is bare, while the underscore form below echoes the
  // request and leaves its value unquoted.
  EXPECT_EQ(kv::AnswerDebugRequest("name"), "NAME: \"Schulze\"");
  EXPECT_EQ(kv::AnswerDebugRequest("$nr"), "NR: 42");
  EXPECT_EQ(kv::AnswerDebugRequest("_NAME von KundenSatz"), "_NAME von KundenSatz: Schulze");
  EXPECT_EQ(kv::AnswerDebugRequest("_nix von KundenSatz"), "_nix von KundenSatz: Feld 'nix' nicht gefunden");
  EXPECT_EQ(kv::AnswerDebugRequest("_name von Nirgends"), "_name von Nirgends: Komponente nicht vorhanden.");
}

}  // namespace
