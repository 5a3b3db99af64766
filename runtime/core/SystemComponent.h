// TKVSystem: the System component on the definitions form. Modules read the date, time and
// machine state through its properties, drive a calendar date for date arithmetic, switch
// the services' exception protocol, create components and assign events at run time.
// Its Order commands are the run-time's command interpreter (the table in SystemCommands.h).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "base/DateTime.h"
#include "vcl/Classes.h"
#include "vcl/Controls.h"
#include "vcl/Strings.h"

namespace kv {

// Set once a non-empty ExceptionMessage was written through the System component; the data
// file clears it before a posting handler runs.
bool ExceptionRaisedMark();
void SetExceptionRaisedMark(bool on);

// Whether record-buffer copies reach every field of a name (true from the System's creation).
bool DataSetGlobal();
void SetDataSetGlobal(bool on);

// A component that NewComponent created goes to UpperLayers::ComponentCreated after its
// binding (a new dialog form joins the main form and gets the event hooks).

class TKVSystem : public vcl::TComponent {
public:
  KV_CLASS(TKVSystem)
  explicit TKVSystem(vcl::TComponent* owner);
  ~TKVSystem() override;

  std::string Icon() const { return {}; }
  void SetIcon(const std::string& v);
  std::string Title() const;
  void SetTitle(const std::string& v);
  vcl::TCursor Cursor() const;
  void SetCursor(vcl::TCursor v);
  std::int32_t ScreenHeight() const;
  std::int32_t ScreenWidth() const;
  std::string DateText() const;
  std::string DateTimeText() const;
  std::string TimeText() const;
  std::string WinDir() const;
  std::string WinVersion() const;
  std::string DosVersion() const;
  bool CoProcessor() const { return false; }
  std::int32_t FreeMemory() const;
  std::int32_t FreeDisk() const;
  std::int32_t FreeResources() const;  // "Freie Resourcen werden in WIN32 nicht unterstützt"
  std::string UserName() const;
  std::string CompanyName() const { return {}; }  // no system library carries one here
  std::string CalendarDateTime() const;
  void SetCalendarDateTime(const std::string& v);
  const std::string& Order() const { return m_order; }
  void SetOrder(const std::string& v);  // runs the command; a login keeps no password
  // The text an order leaves behind, for a command the run-time carried out on its own.
  void KeepOrder(const std::string& v);
  const std::string& CalendarCalc() const { return m_calendarCalc; }
  void SetCalendarCalc(const std::string& v);
  std::int32_t DaysOfCalendar() const;
  void SetDaysOfCalendar(std::int32_t v);
  std::int32_t SecsOfCalendar() const;
  std::string HelpFile() const;
  void SetHelpFile(const std::string& v);
  std::string ClipboardText() const;
  void SetClipboardText(const std::string& v);
  std::string ActiveForm() const;
  void SetActiveForm(const std::string& v);
  std::int32_t DayOfWeek() const;
  std::int32_t WeekOfYear() const;
  bool HandleExceptions() const;
  void SetHandleExceptions(bool v);
  std::string ExceptionMessage() const;
  void SetExceptionMessage(const std::string& v);
  std::int32_t MouseX() const { return m_mouseX; }
  std::int32_t MouseY() const { return m_mouseY; }
  const std::string& NewComponent() const { return m_newComponent; }
  void SetNewComponent(const std::string& v);
  const std::string& Event() const { return m_event; }
  void SetEvent(const std::string& v);
  std::string EventComponent() const;
  void SetEventComponent(const std::string& v);
  vcl::TStrings* Models() const;
  bool DataSetGlobalSwitch() const { return kv::DataSetGlobal(); }
  void SetDataSetGlobalSwitch(bool v);
  // Item 0 is the executable's absolute path as a Windows path (through the drive table),
  // as modules take the program directory from it; then the call's parameters.
  vcl::TStrings* Params() const;
  // The installation's default user for a start without a chain (core/InstallationLogin.h).
  std::int32_t DefaultUser() const;
  void SetDefaultUser(std::int32_t);
  // The main menu's master login (core/InstallationLogin.h); empty without one.
  std::string MasterLogin() const;
  std::string MasterHash() const;
  std::string MasterIdentity() const;
  void SetMasterLogin(const std::string&);
  void SetMasterHash(const std::string&);
  void SetMasterIdentity(const std::string&);
  // The installation's cost of user passwords (core/InstallationLogin.h), "<passes>,<KiB>".
  std::string PasswordCost() const;
  void SetPasswordCost(const std::string&);
  vcl::TStrings* ComponentControls() const;
  std::string RegKeyValue() const;  // raises the registry's message for a missing key or value
  void SetRegKeyValue(const std::string& v);

  // Read-only properties: writing raises the message of each.
  void SetScreenHeight(std::int32_t);
  void SetScreenWidth(std::int32_t);
  void SetWinDir(const std::string&);
  void SetWinVersion(const std::string&);
  void SetCoProcessor(bool);
  void SetFreeMemory(std::int32_t);
  void SetFreeResources(std::int32_t);
  void SetCompanyName(const std::string&);
  void SetDateText(const std::string&);
  void SetDateTimeText(const std::string&);
  void SetTimeText(const std::string&);
  void SetUserName(const std::string&);
  void SetSecsOfCalendar(std::int32_t);
  void SetDayOfWeek(std::int32_t);
  void SetWeekOfYear(std::int32_t);
  void SetMouseX(std::int32_t);
  void SetMouseY(std::int32_t);
  void SetList(vcl::TStrings*);

  // The calendar date that the date arithmetic works on.
  // The date dialog's value (UpperLayers.h), else one the run keeps: every definitions
  // form's System reads the same, so a new one does not reset it.
  base::TDateTime Calendar() const;
  void SetCalendar(base::TDateTime v);
  // The dialog form's mouse events store the position within the control here.
  void SetMousePosition(std::int32_t x, std::int32_t y) {
    m_mouseX = x;
    m_mouseY = y;
  }

  // Plain fields: what is written is read back.
#define KV_SYSTEM_FIELD(Type, Name, initial)      \
public:                                          \
  Type Name() const { return m_##Name; }         \
  void Set##Name(Type v) { m_##Name = v; }       \
                                                 \
private:                                         \
  Type m_##Name = initial;

  KV_SYSTEM_FIELD(bool, DropAccept, false)
  KV_SYSTEM_FIELD(std::string, DragSource, {})
  KV_SYSTEM_FIELD(std::int32_t, Key, 0)
  KV_SYSTEM_FIELD(bool, Shift, false)
  KV_SYSTEM_FIELD(bool, Ctrl, false)
  KV_SYSTEM_FIELD(bool, Alt, false)
  KV_SYSTEM_FIELD(std::int32_t, MouseXAbs, 0)
  KV_SYSTEM_FIELD(std::int32_t, MouseYAbs, 0)
  KV_SYSTEM_FIELD(bool, MouseLeft, false)
  KV_SYSTEM_FIELD(bool, MouseRight, false)
  KV_SYSTEM_FIELD(bool, MouseMiddle, false)
  KV_SYSTEM_FIELD(bool, CalendarOK, false)
  KV_SYSTEM_FIELD(std::string, Component, {})
  KV_SYSTEM_FIELD(std::string, Dateformat, {})
  KV_SYSTEM_FIELD(std::string, RegKeyRoot, {})
  KV_SYSTEM_FIELD(std::string, RegKeyPath, {})
  KV_SYSTEM_FIELD(std::string, RegKeyData, {})
#undef KV_SYSTEM_FIELD

private:
  void StepCalendar(const std::string& unit, bool forward);

  std::string m_order;
  std::string m_calendarCalc;
  std::string m_newComponent;
  std::string m_event;
  std::int32_t m_mouseX = 0, m_mouseY = 0;
  mutable std::unique_ptr<vcl::TStringList> m_models;
  mutable std::unique_ptr<vcl::TStringList> m_params;
  mutable std::unique_ptr<vcl::TStringList> m_componentControls;
};

}  // namespace kv
