#include "core/SystemComponent.h"

#include <pwd.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/AnsiCase.h"
#include "base/WinPath.h"
#include "core/Dispatcher.h"
#include "core/InstallationLogin.h"
#include "core/KeywordList.h"
#include "core/ModuleLibrary.h"
#include "core/PropertyBinding.h"
#include "core/RuntimeError.h"
#include "core/ServiceProtocol.h"
#include "core/StrUtils.h"
#include "core/SystemCommands.h"
#include "core/UpperLayers.h"
#include "kv4/ModuleInterface.h"
#include "vcl/Controls.h"
#include "vcl/Forms.h"
#include "vcl/PropAccess.h"

namespace kv {

using namespace vcl;

namespace {

bool g_raisedMark = false;
bool g_dataSetGlobal = true;

[[noreturn]] void ReadOnly(const char* message) { throw RuntimeError(message); }

// A month or year step moves the day to the month's last day when it would not exist.
base::TDateTime AddMonths(base::TDateTime value, int months) {
  int year = 0, month = 0, day = 0;
  base::DecodeDate(value, year, month, day);
  const double time = value - std::floor(value);
  int total = year * 12 + (month - 1) + months;
  year = total / 12;
  month = total % 12 + 1;
  day = std::min(day, base::DaysInMonth(year, month));
  return base::EncodeDate(year, month, day) + time;
}

}  // namespace

bool ExceptionRaisedMark() { return g_raisedMark; }
void SetExceptionRaisedMark(bool on) { g_raisedMark = on; }
bool DataSetGlobal() { return g_dataSetGlobal; }
void SetDataSetGlobal(bool on) { g_dataSetGlobal = on; }

const TMetaClass& TKVSystem::StaticClass() {
  using S = TKVSystem;
  static const TMetaClass meta =
      MetaClassOf<S, TComponent>("TKVSystem")
          .Props({Prop("Icon", &S::Icon, &S::SetIcon, Stored<S>{false}),
                  Prop("Title", &S::Title, &S::SetTitle, Stored<S>{false}),
                  Prop("Cursor", &S::Cursor, &S::SetCursor, Stored<S>{false}),
                  Prop("ScreenHeight", &S::ScreenHeight, &S::SetScreenHeight, Stored<S>{false}),
                  Prop("ScreenWidth", &S::ScreenWidth, &S::SetScreenWidth, Stored<S>{false}),
                  Prop("Date", &S::DateText, &S::SetDateText, Stored<S>{false}),
                  Prop("DateTime", &S::DateTimeText, &S::SetDateTimeText, Stored<S>{false}),
                  Prop("Time", &S::TimeText, &S::SetTimeText, Stored<S>{false}),
                  Prop("WinDir", &S::WinDir, &S::SetWinDir, Stored<S>{false}),
                  Prop("WinVersion", &S::WinVersion, &S::SetWinVersion, Stored<S>{false}),
                  Prop("DosVersion", &S::DosVersion, &S::SetWinVersion, Stored<S>{false}),
                  Prop("CoProcessor", &S::CoProcessor, &S::SetCoProcessor, Stored<S>{false}),
                  Prop("FreeMemory", &S::FreeMemory, &S::SetFreeMemory, Stored<S>{false}),
                  Prop("FreeDisk", &S::FreeDisk, &S::SetFreeMemory, Stored<S>{false}),
                  Prop("FreeResources", &S::FreeResources, &S::SetFreeResources, Stored<S>{false}),
                  Prop("UserName", &S::UserName, &S::SetUserName, Stored<S>{false}),
                  Prop("CompanyName", &S::CompanyName, &S::SetCompanyName, Stored<S>{false}),
                  Prop("CalendarDateTime", &S::CalendarDateTime, &S::SetCalendarDateTime, Stored<S>{false}),
                  Prop("Order", &S::Order, &S::SetOrder, Stored<S>{false}),
                  Prop("HelpFile", &S::HelpFile, &S::SetHelpFile, Stored<S>{false}),
                  Prop("CalendarCalc", &S::CalendarCalc, &S::SetCalendarCalc, Stored<S>{false}),
                  Prop("DaysOfCalendar", &S::DaysOfCalendar, &S::SetDaysOfCalendar, Stored<S>{false}),
                  Prop("SecsOfCalendar", &S::SecsOfCalendar, &S::SetSecsOfCalendar, Stored<S>{false}),
                  Prop("Clipboard", &S::ClipboardText, &S::SetClipboardText, Stored<S>{false}),
                  Prop("ActiveForm", &S::ActiveForm, &S::SetActiveForm, Stored<S>{false}),
                  Prop("DayOfWeek", &S::DayOfWeek, &S::SetDayOfWeek, Stored<S>{false}),
                  Prop("WeekOfYear", &S::WeekOfYear, &S::SetWeekOfYear, Stored<S>{false}),
                  Prop("DropAccept", &S::DropAccept, &S::SetDropAccept, Stored<S>{false}),
                  Prop("DragSource", &S::DragSource, &S::SetDragSource, Stored<S>{false}),
                  Prop("Key", &S::Key, &S::SetKey, Stored<S>{false}),
                  Prop("HandleExceptions", &S::HandleExceptions, &S::SetHandleExceptions, Stored<S>{false}),
                  Prop("ExceptionMessage", &S::ExceptionMessage, &S::SetExceptionMessage, Stored<S>{false}),
                  Prop("Shift", &S::Shift, &S::SetShift, Stored<S>{false}),
                  Prop("Ctrl", &S::Ctrl, &S::SetCtrl, Stored<S>{false}),
                  Prop("Alt", &S::Alt, &S::SetAlt, Stored<S>{false}),
                  Prop("MouseX", &S::MouseX, &S::SetMouseX, Stored<S>{false}),
                  Prop("MouseY", &S::MouseY, &S::SetMouseY, Stored<S>{false}),
                  Prop("MouseXAbs", &S::MouseXAbs, &S::SetMouseXAbs, Stored<S>{false}),
                  Prop("MouseYAbs", &S::MouseYAbs, &S::SetMouseYAbs, Stored<S>{false}),
                  Prop("MouseLeft", &S::MouseLeft, &S::SetMouseLeft, Stored<S>{false}),
                  Prop("MouseRight", &S::MouseRight, &S::SetMouseRight, Stored<S>{false}),
                  Prop("MouseMiddle", &S::MouseMiddle, &S::SetMouseMiddle, Stored<S>{false}),
                  Prop("NewComponent", &S::NewComponent, &S::SetNewComponent, Stored<S>{false}),
                  Prop("Event", &S::Event, &S::SetEvent, Stored<S>{false}),
                  Prop("EventComponent", &S::EventComponent, &S::SetEventComponent, Stored<S>{false}),
                  Prop("Models", &S::Models, &S::SetList, Stored<S>{false}),
                  Prop("CalendarOK", &S::CalendarOK, &S::SetCalendarOK, Stored<S>{false}),
                  Prop("DataSetGlobal", &S::DataSetGlobalSwitch, &S::SetDataSetGlobalSwitch, Stored<S>{false}),
                  Prop("Params", &S::Params, &S::SetList, Stored<S>{false}),
                  Prop("DefaultUser", &S::DefaultUser, &S::SetDefaultUser, Stored<S>{false}),
                  Prop("MasterLogin", &S::MasterLogin, &S::SetMasterLogin, Stored<S>{false}),
                  Prop("MasterHash", &S::MasterHash, &S::SetMasterHash, Stored<S>{false}),
                  Prop("MasterIdentity", &S::MasterIdentity, &S::SetMasterIdentity, Stored<S>{false}),
                  Prop("PasswordCost", &S::PasswordCost, &S::SetPasswordCost, Stored<S>{false}),
                  Prop("Component", &S::Component, &S::SetComponent, Stored<S>{false}),
                  Prop("ComponentControls", &S::ComponentControls, &S::SetList, Stored<S>{false}),
                  Prop("Dateformat", &S::Dateformat, &S::SetDateformat, Stored<S>{false}),
                  Prop("RegKeyRoot", &S::RegKeyRoot, &S::SetRegKeyRoot, Stored<S>{false}),
                  Prop("RegKeyPath", &S::RegKeyPath, &S::SetRegKeyPath, Stored<S>{false}),
                  Prop("RegKeyData", &S::RegKeyData, &S::SetRegKeyData, Stored<S>{false}),
                  Prop("RegKeyValue", &S::RegKeyValue, &S::SetRegKeyValue, Stored<S>{false})});
  return meta;
}

TKVSystem::TKVSystem(TComponent* owner)
    : TComponent(owner), m_componentControls(std::make_unique<TStringList>()) {
  g_dataSetGlobal = true;
}

TKVSystem::~TKVSystem() {
  ClearAssignedHandlers();
  kv::SetExceptionMessage("");
}

std::string TKVSystem::Title() const { return Application().Title(); }
void TKVSystem::SetTitle(const std::string& v) {
  if (!IsLoading()) Application().SetTitle(v);
}

std::string TKVSystem::DateText() const { return base::DateToStr(base::Date()); }
std::string TKVSystem::DateTimeText() const {
  return m_Dateformat.empty() ? base::DateTimeToStr(base::Now()) : base::FormatDateTime(m_Dateformat, base::Now());
}
std::string TKVSystem::TimeText() const { return base::TimeToStr(base::Now()); }

std::string TKVSystem::UserName() const {
  const passwd* entry = ::getpwuid(::getuid());
  std::string name = entry && entry->pw_name ? entry->pw_name : "";
  return name.substr(0, 29);  // the buffer of 30 characters with its terminator
}

namespace {

// The calendar date while no date dialog holds it: the run's start, then what was set.
base::TDateTime& CalendarWithoutDialog() {
  static base::TDateTime value = base::Now();
  return value;
}

}  // namespace

base::TDateTime TKVSystem::Calendar() const {
  return Layers().CalendarDate().value_or(CalendarWithoutDialog());
}

void TKVSystem::SetCalendar(base::TDateTime v) {
  if (!Layers().SetCalendarDate(v)) CalendarWithoutDialog() = v;
}

std::string TKVSystem::CalendarDateTime() const {
  const base::TDateTime calendar = Calendar();
  return m_Dateformat.empty() ? base::DateTimeToStr(calendar) : base::FormatDateTime(m_Dateformat, calendar);
}
void TKVSystem::SetCalendarDateTime(const std::string& v) {
  SetCalendar(base::StrToDateTime(base::FormatDateTime("c", base::StrToDateTime(v))));
}

void TKVSystem::SetOrder(const std::string& v) {
  m_order = OrderTextToKeep(v);
  RunSystemCommand(*this, v);
}

void TKVSystem::KeepOrder(const std::string& v) { m_order = OrderTextToKeep(v); }

void TKVSystem::SetCalendarCalc(const std::string& v) {
  m_calendarCalc = v;
  std::string w = Lower(v);
  for (const auto& [from, to] : {std::pair{" +", "+"}, {" -", "-"}, {"+ ", "+"}, {"- ", "-"}}) ReplaceAll(w, from, to);
  ReplaceAll(w, "  ", " ");
  ReplaceAll(w, "+", " +");
  ReplaceAll(w, "-", " -");
  while (!w.empty()) {
    const std::string unit = Lower(TranslateToEnglish(NextWord(w)));
    const std::string countText = TranslateToEnglish(NextWord(w));
    int count = 0;
    const char* first = countText.data() + (countText.starts_with('+') ? 1 : 0);
    std::from_chars(first, countText.data() + countText.size(), count);
    if (unit.starts_with('d') || unit.starts_with('t')) {
      SetCalendar(Calendar() + count);
      continue;
    }
    for (int i = 0; i < std::abs(count); ++i) StepCalendar(unit, count > 0);
  }
}

void TKVSystem::StepCalendar(const std::string& unit, bool forward) {
  const int sign = forward ? 1 : -1;
  const base::TDateTime calendar = Calendar();
  if (unit.starts_with('h') || unit.starts_with('s') || unit == "minute") {
    const double day = std::floor(calendar);
    int hour = 0, minute = 0, second = 0, msec = 0;
    base::DecodeTime(calendar, hour, minute, second, msec);
    long seconds = hour * 3600L + minute * 60L + second;
    seconds += sign * (unit.starts_with('h') ? 3600L : unit == "minute" ? 60L : 1L);
    const long carriedDays = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
    seconds -= carriedDays * 86400;
    SetCalendar(day + static_cast<double>(carriedDays) +
                base::EncodeTime(static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60),
                                 static_cast<int>(seconds % 60), msec));
  } else if (unit.starts_with('m')) {
    SetCalendar(AddMonths(calendar, sign));
  } else if (unit.starts_with('y')) {
    SetCalendar(AddMonths(calendar, 12 * sign));
  }
}

std::int32_t TKVSystem::DaysOfCalendar() const { return static_cast<std::int32_t>(std::trunc(Calendar())); }
void TKVSystem::SetDaysOfCalendar(std::int32_t v) { SetCalendar(v); }

std::int32_t TKVSystem::SecsOfCalendar() const {
  int hour = 0, minute = 0, second = 0, msec = 0;
  base::DecodeTime(Calendar(), hour, minute, second, msec);
  return hour * 3600 + minute * 60 + second;
}

std::int32_t TKVSystem::DayOfWeek() const { return base::DayOfTheWeek(Calendar()); }
std::int32_t TKVSystem::WeekOfYear() const { return base::WeekOfYear(Calendar()); }

bool TKVSystem::HandleExceptions() const { return kv::HandleExceptions(); }
void TKVSystem::SetHandleExceptions(bool v) { kv::SetHandleExceptions(v); }

std::string TKVSystem::ExceptionMessage() const { return kv::ExceptionMessage(); }
// A handler aborts an operation with a message of its own by writing it here.
void TKVSystem::SetExceptionMessage(const std::string& v) {
  kv::SetExceptionMessage(v);
  if (v.empty()) return;
  g_raisedMark = true;
  throw RuntimeError(v);
}

void TKVSystem::SetNewComponent(const std::string& v) {
  m_newComponent = v;
  std::string text = v;
  std::string className = "T" + TranslateToEnglish(NextWord(text));
  const std::string name = NextWord(text);
  TComponent* owner = LookUpComponent(nullptr, NextWord(text));
  TComponent* parent = LookUpComponent(nullptr, NextWord(text));
  if (Lower(className) == "ttabbednotebook") className = "TRegister";
  TObject* created = FindClass(className).Create(owner);
  auto* component = dynamic_cast<TComponent*>(created);
  if (!component) {
    delete created;
    return;
  }
  component->SetName(name);
  if (auto* control = dynamic_cast<TControl*>(component)) {
    control->SetVisible(false);
    control->SetParent(dynamic_cast<TWinControl*>(parent));
  }
  // Components that finish their set-up when a stream has been read are told so here too.
  if (component->ClassType().IsFinishedByLoaded()) component->Loaded();
  Layers().ComponentCreated(*component);
  // A module that declares the component by name receives its handle; only the module's own
  // variables are written: a name like "environ" would otherwise land in the C library.
  if (ModuleLibrary* module = DispatchModule()) {
    auto* handle = reinterpret_cast<kv4::Component*>(component);
    if (auto** slot = static_cast<kv4::Component**>(module->FindOwnExport("_" + Lower(name)))) *slot = handle;
    if (owner) {
      if (auto** slot =
              static_cast<kv4::Component**>(module->FindOwnExport("_" + Lower(owner->Name()) + "___" + Lower(name))))
        *slot = handle;
    }
  }
}

void TKVSystem::SetEvent(const std::string& v) {
  m_event = v;
  std::string text = v;
  const std::string formName = NextWord(text);
  const std::string componentName = NextWord(text);
  const std::string eventWord = Lower(TranslateToEnglish(NextWord(text)));
  const std::string handler = Lower(NextWord(text));
  TComponent* form = LookUpComponent(nullptr, formName);
  if (!form) throw RuntimeError("Zugriffsverletzung: Formular \"" + formName + "\" nicht gefunden");
  TComponent* component = form->FindComponent(componentName);
  if (!component) component = LookUpComponent(form, componentName);
  if (!component) throw RuntimeError("Zugriffsverletzung: Komponente \"" + componentName + "\" nicht gefunden");
  const std::string eventName = eventWord.starts_with("on") ? eventWord.substr(2) : eventWord;
  const std::string key = Lower(form->Name() + "___" + component->Name() + "___" + eventName);
  ClearAssignedHandler(key);
  if (Lower(TranslateToEnglish(handler)) == "empty") {
    SetMethodProp(*component, eventWord, TMethod{});
    return;
  }
  SetMethodProp(*component, eventWord, TMethod{form, "Comp" + std::string(GetPropPath(*component, eventWord).prop->name).substr(2)});
  AssignEventHandler(key, handler);
}

std::string TKVSystem::EventComponent() const { return kv::EventComponent(); }
void TKVSystem::SetEventComponent(const std::string& v) { kv::SetEventComponent(v); }

void TKVSystem::SetDataSetGlobalSwitch(bool v) { kv::SetDataSetGlobal(v); }

TStrings* TKVSystem::Params() const {
  if (!m_params) m_params = std::make_unique<TStringList>();
  m_params->Clear();
  std::ifstream in("/proc/self/cmdline", std::ios::binary);
  const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  for (std::size_t start = 0; start < all.size();) {
    const std::size_t end = all.find('\0', start);
    m_params->Add(all.substr(start, end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  const std::string program = base::NativeToCp1252(base::NativeToWinPath(ec ? std::string() : self.string()));
  if (m_params->Count() == 0) m_params->Add(program);
  else m_params->Put(0, program);
  return m_params.get();
}

std::int32_t TKVSystem::DefaultUser() const { return ReadInstallationLogin().defaultUser; }
void TKVSystem::SetDefaultUser(std::int32_t) { ReadOnly("DefaultUser kann nicht gesetzt werden"); }
std::string TKVSystem::MasterLogin() const { return ReadInstallationLogin().masterLogin; }
std::string TKVSystem::MasterHash() const { return ReadInstallationLogin().masterHash; }
std::string TKVSystem::MasterIdentity() const { return ReadInstallationLogin().masterIdentity; }
// The file is the only place of the master login: no program rewrites it.
void TKVSystem::SetMasterLogin(const std::string&) { ReadOnly("MasterLogin kann nicht gesetzt werden"); }
void TKVSystem::SetMasterHash(const std::string&) { ReadOnly("MasterHash kann nicht gesetzt werden"); }
void TKVSystem::SetMasterIdentity(const std::string&) { ReadOnly("MasterIdentity kann nicht gesetzt werden"); }
std::string TKVSystem::PasswordCost() const { return InstallationPasswordCost(); }
// A run could otherwise store its users' passwords more cheaply than the installation says.
void TKVSystem::SetPasswordCost(const std::string&) { ReadOnly("PasswordCost kann nicht gesetzt werden"); }

TStrings* TKVSystem::ComponentControls() const {
  if (m_Component.empty()) throw RuntimeError("Keine Komponente gewählt");
  TComponent* found = LookUpComponent(nullptr, m_Component);
  if (!found) throw RuntimeError("Komponente nicht gefunden");
  auto* parent = dynamic_cast<TWinControl*>(found);
  if (!parent) throw RuntimeError("Komponente kann nicht Elter sein");
  m_componentControls->Clear();
  for (int i = 0; i < parent->ControlCount(); ++i) m_componentControls->Add(parent->Controls(i)->Name());
  return m_componentControls.get();
}

void TKVSystem::SetDateText(const std::string&) { ReadOnly("Datum kann nicht gesetzt werden"); }
void TKVSystem::SetDateTimeText(const std::string&) { ReadOnly("Datumzeit kann nicht gesetzt werden"); }
void TKVSystem::SetTimeText(const std::string&) { ReadOnly("Zeit kann nicht gesetzt werden"); }
void TKVSystem::SetUserName(const std::string&) { ReadOnly("Benutzername kann nicht gesetzt werden"); }
void TKVSystem::SetSecsOfCalendar(std::int32_t) { ReadOnly("Kalendersekunden kann nicht gesetzt werden"); }
void TKVSystem::SetDayOfWeek(std::int32_t) { ReadOnly("Wochentag kann nicht gesetzt werden"); }
void TKVSystem::SetWeekOfYear(std::int32_t) { ReadOnly("Kalenderwoche kann nicht gesetzt werden"); }
void TKVSystem::SetMouseX(std::int32_t) { ReadOnly("Mausposition kann nicht gesetzt werden"); }
void TKVSystem::SetMouseY(std::int32_t) { ReadOnly("Mausposition kann nicht gesetzt werden"); }
void TKVSystem::SetList(TStrings*) { ReadOnly("Eigenschaft kann nicht gesetzt werden"); }

}  // namespace kv
