#include "core/SystemComponent.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ServiceTestSupport.h"
#include "base/WinPath.h"
#include "core/KeywordList.h"
#include "core/RuntimeError.h"
#include "vcl/PropAccess.h"
#include "support/FakeLayers.h"
#include "support/ScratchDir.h"

namespace {

class SystemComponent : public ::testing::Test {
protected:
  static void SetUpTestSuite() { kv::LoadTranslationLists(KV_KEYWORD_BLOCK_FILE); }

  void SetCalendar(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    system.SetCalendar(base::EncodeDate(year, month, day) + base::EncodeTime(hour, minute, second, 0));
  }
  std::string Calendar() const { return base::FormatDateTime("dd.mm.yyyy hh:nn:ss", system.Calendar()); }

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
  kv::TKVSystem system{nullptr};
};

TEST_F(SystemComponent, CalendarArithmeticCrossesYearsAndMidnight) {
  struct Case {
    int year, month, day, hour, minute;
    const char* calc;
    const char* expected;
  };
  for (const Case& c : {
           Case{2025, 12, 31, 12, 0, "Tag +1", "01.01.2026 12:00:00"},
           Case{2026, 1, 1, 8, 0, "tag -1", "31.12.2025 08:00:00"},
           Case{2026, 3, 10, 22, 30, "Stunde + 3", "11.03.2026 01:30:00"},
           Case{2026, 3, 10, 0, 0, "minute -1", "09.03.2026 23:59:00"},
           Case{2026, 12, 31, 23, 59, "sekunde 60", "01.01.2027 00:00:00"},
           Case{2026, 1, 31, 0, 0, "monat 1", "28.02.2026 00:00:00"},
           Case{2024, 2, 29, 0, 0, "jahr -1", "28.02.2023 00:00:00"},
           Case{2026, 5, 5, 0, 0, "tag +2 stunde -1", "06.05.2026 23:00:00"},
           Case{2026, 5, 5, 0, 0, "tag 0 woche 3", "05.05.2026 00:00:00"},
       }) {
    SetCalendar(c.year, c.month, c.day, c.hour, c.minute);
    system.SetCalendarCalc(c.calc);
    EXPECT_EQ(Calendar(), c.expected) << c.calc;
    EXPECT_EQ(system.CalendarCalc(), c.calc);
  }
}

TEST_F(SystemComponent, WeekdayAndIsoWeekOfTheCalendarDate) {
  SetCalendar(2026, 12, 13);  // a Sunday
  EXPECT_EQ(system.DayOfWeek(), 7);
  SetCalendar(2026, 12, 14);
  EXPECT_EQ(system.DayOfWeek(), 1);
  SetCalendar(2021, 1, 1);  // a Friday: last week of 2020
  EXPECT_EQ(system.WeekOfYear(), 53);
  SetCalendar(2026, 1, 1);  // a Thursday
  EXPECT_EQ(system.WeekOfYear(), 1);
  SetCalendar(2026, 1, 1, 1, 2, 3);
  EXPECT_EQ(system.SecsOfCalendar(), 3723);
  system.SetDaysOfCalendar(2);
  EXPECT_EQ(Calendar(), "01.01.1900 00:00:00");
}

TEST_F(SystemComponent, ExceptionMessageRaisesItsTextAndHandleExceptionsEmptiesIt) {
  EXPECT_NO_THROW(vcl::SetPropText(system, "ExceptionMessage", ""));
  kv::SetExceptionRaisedMark(false);
  EXPECT_EQ(FailureOf([&] { vcl::SetPropText(system, "ExceptionMessage", "Abbruch durch Anwender"); }),
            "Abbruch durch Anwender");
  EXPECT_TRUE(kv::ExceptionRaisedMark());
  EXPECT_EQ(vcl::GetPropText(system, "ExceptionMessage"), "Abbruch durch Anwender");
  vcl::SetPropText(system, "HandleExceptions", "True");
  EXPECT_TRUE(kv::HandleExceptions());
  EXPECT_EQ(vcl::GetPropText(system, "ExceptionMessage"), "");
}

TEST_F(SystemComponent, ReadOnlyPropertiesAndUnknownCommandsRaiseTheirMessages) {
  EXPECT_EQ(FailureOf([&] { vcl::SetPropText(system, "Date", "1.1.2000"); }), "Datum kann nicht gesetzt werden");
  EXPECT_EQ(FailureOf([&] { vcl::SetPropText(system, "WeekOfYear", "3"); }), "Kalenderwoche kann nicht gesetzt werden");
  EXPECT_EQ(FailureOf([&] { vcl::SetPropText(system, "MouseX", "3"); }), "Mausposition kann nicht gesetzt werden");
  EXPECT_EQ(FailureOf([&] { system.SetOrder("ladeformular kunden"); }), "Befehl \"LADEFORMULAR\" unbekannt");
  EXPECT_EQ(system.Order(), "ladeformular kunden");
}

// The password cost is the installation's login file's, which no run may change; out of bounds
// it is the default, and the run log says so.
TEST_F(SystemComponent, PasswordCostIsTheInstallationsAndReadOnly) {
  const auto saved = base::CurrentWinPathSettings();
  const kvtest::ScratchDir dir;
  base::WinPathSettings paths;
  paths.installRoot = dir.Path();
  base::SetWinPathSettings(paths);
  EXPECT_EQ(vcl::GetPropText(system, "PasswordCost"), "3,32768");  // no file
  const std::string file = dir.Write("tovlogin.cfg", "PASSWORD_PASSES=1\nPASSWORD_MEMORY=8\n");
  ASSERT_EQ(chmod(file.c_str(), 0600), 0);
  EXPECT_EQ(vcl::GetPropText(system, "PasswordCost"), "1,8");
  EXPECT_EQ(FailureOf([&] { vcl::SetPropText(system, "PasswordCost", "1,8"); }), "PasswordCost kann nicht gesetzt werden");
  dir.Write("tovlogin.cfg", "PASSWORD_PASSES=0\n");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ(vcl::GetPropText(system, "PasswordCost"), "3,32768");
  const std::string logged = ::testing::internal::GetCapturedStderr();
  EXPECT_NE(logged.find("tovlogin.cfg: PASSWORD_PASSES (1 bis 16)"), std::string::npos) << logged;
  base::SetWinPathSettings(*saved);
}

TEST_F(SystemComponent, CalendarDateTimeReadsAndWritesTheCalendar) {
  system.SetCalendarDateTime("24.12.2026 18:30");
  EXPECT_EQ(system.CalendarDateTime(), "24.12.2026 18:30:00");
  system.SetDateformat("yyyy-mm-dd");
  EXPECT_EQ(system.CalendarDateTime(), "2026-12-24");
}

// Item 0 is the executable as a Windows path, so that a module finds its directory by the
// last backslash: through the drive whose directory holds it.
TEST_F(SystemComponent, ParamsStartWithTheProgramAsAWindowsPath) {
  const auto previous = base::CurrentWinPathSettings();
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
  base::WinPathSettings settings = *previous;
  settings.installRoot = self.parent_path().parent_path().string();
  settings.drives.clear();
  base::SetWinPathSettings(settings);
  const std::string item = system.Params()->Get(0);
  settings.drives['K'] = self.parent_path().string();
  base::SetWinPathSettings(settings);
  const std::string onDriveK = system.Params()->Get(0);
  base::SetWinPathSettings(*previous);
  const std::string name = self.filename().string();
  EXPECT_EQ(item, "C:\\" + self.parent_path().filename().string() + "\\" + name);
  EXPECT_EQ(onDriveK, "K:\\" + name);
}

}  // namespace

namespace {

// A dialog field as NewComponent meets one: its class says it finishes its set-up in Loaded.
class TDialogFeld : public vcl::TComponent {
public:
  KV_CLASS(TDialogFeld)
  explicit TDialogFeld(vcl::TComponent* owner) : vcl::TComponent(owner) {}
  void Loaded() override {
    vcl::TComponent::Loaded();
    ++loadedCalls;
  }
  int loadedCalls = 0;
};

const vcl::TMetaClass& TDialogFeld::StaticClass() {
  static const vcl::TMetaClass meta =
      vcl::MetaClassOf<TDialogFeld, vcl::TComponent>("TDialogFeld").FinishedByLoaded();
  return meta;
}

TEST_F(SystemComponent, NewComponentTellsADialogFieldThatItsLoadingIsComplete) {
  vcl::RegisterClass(TDialogFeld::StaticClass());
  std::vector<std::unique_ptr<vcl::TComponent>> created;
  {
    kvtest::FakeLayers<> layers;
    layers.componentCreated = [&](vcl::TComponent& c) { created.emplace_back(&c); };
    system.SetNewComponent("DialogFeld f_neu nirgends nirgends");
  }
  vcl::UnRegisterClass(TDialogFeld::StaticClass());
  ASSERT_EQ(created.size(), 1u);
  auto* field = dynamic_cast<TDialogFeld*>(created[0].get());
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->Name(), "f_neu");
  EXPECT_EQ(field->loadedCalls, 1);
}

}  // namespace
