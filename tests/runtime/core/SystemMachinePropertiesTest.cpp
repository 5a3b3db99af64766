#include "core/SystemComponent.h"

#include <gtest/gtest.h>

#include <string>

#include "ServiceTestSupport.h"
#include "base/Registry.h"
#include "base/WinPath.h"
#include "core/KeywordList.h"
#include "core/PropertyServices.h"
#include "core/ServiceTable.h"
#include "support/ScratchDir.h"
#include "vcl/Forms.h"
#include "vcl/PropAccess.h"
#include "vcl/Screen.h"

namespace {

class SystemMachine : public ::testing::Test {
protected:
  static void SetUpTestSuite() { kv::LoadTranslationLists(KV_KEYWORD_BLOCK_FILE); }
  void SetUp() override {
    kv::PlugPropertyServices();
    base::SetRegistryFile(dir.Path("registry/tester.reg"));
  }
  void TearDown() override {
    base::SetRegistryFile({});
    vcl::Screen().SetCursor(vcl::crDefault);
  }

  template <class Fn>
  static std::string FailureOf(Fn fn) {
    try {
      fn();
    } catch (const std::exception& e) {
      return e.what();
    }
    return "keine Ausnahme";
  }

  kvtest::CleanServices clean;
  kvtest::ScratchDir dir;
  kv::TKVSystem system{nullptr};
  kv4::Component* handle = reinterpret_cast<kv4::Component*>(&system);
  const kv4::ServiceTable& s = kv::ServiceEntries();
};

TEST_F(SystemMachine, ReadOnlyMachinePropertiesRaiseTheirMessages) {
  const std::pair<const char*, const char*> cases[] = {
      {"ScreenHeight", "Monitorhöhe kann nicht gesetzt werden"},
      {"WinDir", "Windowsverzeichnis kann nicht gesetzt werden"},
      {"WinVersion", "Windowsversion kann nicht gesetzt werden"},
      {"DosVersion", "Windowsversion kann nicht gesetzt werden"},
      {"CoProcessor", "Coprozessor kann nicht gesetzt werden"},
      {"FreeMemory", "Freier Speicher kann nicht gesetzt werden"},
      {"FreeDisk", "Freier Speicher kann nicht gesetzt werden"},
      {"FreeResources", "Freie Resourcen kann nicht gesetzt werden"},
      {"CompanyName", "Firmenname kann nicht gesetzt werden"},
      {"UserName", "Benutzername kann nicht gesetzt werden"},
  };
  for (const auto& [property, message] : cases) {
    SCOPED_TRACE(property);
    const bool flag = vcl::GetPropPath(system, property).prop->kind == vcl::TypeKind::Enumeration;
    EXPECT_EQ(FailureOf([&] { vcl::SetPropText(system, property, flag ? "True" : "1"); }), message);
  }
  EXPECT_EQ(FailureOf([&] { system.SetList(system.Models()); }), "Eigenschaft kann nicht gesetzt werden");
  EXPECT_EQ(FailureOf([&] { (void)system.FreeResources(); }), "Freie Resourcen werden in WIN32 nicht unterstützt");
}

TEST_F(SystemMachine, MachineDataReadsFromThePlatform) {
  EXPECT_EQ(system.WinDir(), base::WindowsDirectory());
  EXPECT_FALSE(system.CoProcessor());
  EXPECT_EQ(system.CompanyName(), "");
  const std::string win = system.WinVersion();
  const std::size_t dot = win.find('.');
  ASSERT_NE(dot, std::string::npos) << win;
  EXPECT_EQ(system.DosVersion(), win.substr(dot + 1) + "." + win.substr(0, dot));
  EXPECT_GT(system.FreeMemory(), 0);
  EXPECT_GT(system.FreeDisk(), 0);
  EXPECT_GT(system.ScreenWidth(), 0);
  EXPECT_GT(system.ScreenHeight(), 0);
  EXPECT_EQ(system.Icon(), "");
}

TEST_F(SystemMachine, TheCursorTakesItsGermanNameThroughThePropertyService) {
  s.SetProperty("cursor", handle, "crWarteSQL");
  EXPECT_EQ(vcl::Screen().Cursor(), vcl::crSQLWait);
  EXPECT_STREQ(s.GetProperty("cursor", handle), "crWarteSQL");
  s.SetProperty("Cursor", handle, "crStandard");
  EXPECT_EQ(s.GetIntProperty("cursor", handle), vcl::crDefault);
}

TEST_F(SystemMachine, RegistryValuesGoThroughRootPathAndName) {
  s.SetProperty("RegKeyRoot", handle, "hkey_local_machine");
  s.SetProperty("RegKeyPath", handle, "Software\\TOV");
  s.SetProperty("RegKeyData", handle, "Pfad");
  s.SetProperty("RegKeyValue", handle, "C:\\TOV");
  EXPECT_STREQ(s.GetProperty("regkeyvalue", handle), "C:\\TOV");
  EXPECT_EQ(base::ReadRegString(base::RegRoot::LocalMachine, "software\\tov", "PFAD"), "C:\\TOV");

  s.SetProperty("RegKeyData", handle, "Fehlt");
  EXPECT_EQ(FailureOf([&] { s.GetProperty("RegKeyValue", handle); }), "Registrierungswert \"Fehlt\" existiert nicht");
  kv::SetHandleExceptions(true);
  EXPECT_EQ(s.GetProperty("RegKeyValue", handle), nullptr);
  EXPECT_EQ(kv::ExceptionMessage(), "Registrierungswert \"Fehlt\" existiert nicht");
}

TEST_F(SystemMachine, HelpFileAndClipboardKeepWhatIsWritten) {
  system.SetHelpFile("C:\\TOV\\TOV.HLP");
  EXPECT_EQ(system.HelpFile(), "C:\\TOV\\TOV.HLP");
  system.SetClipboardText("Müller GmbH");
  EXPECT_EQ(system.ClipboardText(), "Müller GmbH");
}

TEST_F(SystemMachine, WritingActiveFormShowsEveryFormOfThatName) {
  vcl::TForm kunden(nullptr);
  kunden.SetName("Kunden");
  vcl::TForm other(nullptr);
  other.SetName("Artikel");
  system.SetActiveForm("KUNDEN");
  EXPECT_TRUE(kunden.Visible());
  EXPECT_FALSE(other.Visible());
}

}  // namespace
