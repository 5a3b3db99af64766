// The System component's view of the machine and the session: screen, cursor, clipboard,
// active form, the Windows directory and version, memory and disk, the help file, the
// form models and the registry values.
#include <sys/statvfs.h>
#include <sys/sysinfo.h>
#include <sys/utsname.h>

#include <algorithm>
#include <cstdlib>
#include <limits>

#include "base/AnsiCase.h"
#include "base/Registry.h"
#include "base/WinPath.h"
#include "core/Interpreter.h"
#include "core/RuntimeError.h"
#include "core/SystemComponent.h"
#include "vcl/Clipbrd.h"
#include "vcl/Forms.h"
#include "vcl/Screen.h"

namespace kv {

using namespace vcl;

namespace {

[[noreturn]] void ReadOnlyProperty(const char* message) { throw RuntimeError(message); }

// Integer properties of 32 bits: larger quantities read as the largest value, as the
// 32-bit memory status of the platform reports them.
std::int32_t Clamped(unsigned long long value) {
  return static_cast<std::int32_t>(std::min<unsigned long long>(value, std::numeric_limits<std::int32_t>::max()));
}

// The kernel's release stands in for the Windows version: major and minor number.
void SystemVersion(int& major, int& minor) {
  major = minor = 0;
  utsname name{};
  if (::uname(&name) != 0) return;
  char* end = nullptr;
  major = static_cast<int>(std::strtol(name.release, &end, 10));
  if (end && *end == '.') minor = static_cast<int>(std::strtol(end + 1, nullptr, 10));
}

std::string& HelpFileName() {
  static std::string name;
  return name;
}

bool IsDialogForm(const TComponent& component) {
  for (const TMetaClass* meta = &component.ClassType(); meta; meta = meta->Parent())
    if (meta->Name() == "TKVDialogForm") return true;
  return false;
}

}  // namespace

// FIXME: the class library layer has no application icon yet; a picture control named here
// cannot give its icon to the windows.
void TKVSystem::SetIcon(const std::string&) {}

TCursor TKVSystem::Cursor() const { return Screen().Cursor(); }
void TKVSystem::SetCursor(TCursor v) { Screen().SetCursor(v); }

std::int32_t TKVSystem::ScreenHeight() const { return Screen().Height(); }
std::int32_t TKVSystem::ScreenWidth() const { return Screen().Width(); }

// The buffer of 1024 characters keeps 1023 of them.
std::string TKVSystem::WinDir() const { return base::WindowsDirectory().substr(0, 1023); }

std::string TKVSystem::WinVersion() const {
  int major = 0, minor = 0;
  SystemVersion(major, minor);
  return std::to_string(major) + "." + std::to_string(minor);
}

// The two bytes of the version number in the other order.
std::string TKVSystem::DosVersion() const {
  int major = 0, minor = 0;
  SystemVersion(major, minor);
  return std::to_string(minor) + "." + std::to_string(major);
}

std::int32_t TKVSystem::FreeMemory() const {
  struct sysinfo info {};
  if (::sysinfo(&info) != 0) return 0;
  return Clamped(static_cast<unsigned long long>(info.freeram) * info.mem_unit);
}

std::int32_t TKVSystem::FreeDisk() const {
  struct statvfs fs {};
  if (::statvfs(".", &fs) != 0) return 0;
  return Clamped(static_cast<unsigned long long>(fs.f_bavail) * fs.f_frsize);
}

std::int32_t TKVSystem::FreeResources() const {
  throw RuntimeError("Freie Resourcen werden in WIN32 nicht unterstützt");
}

std::string TKVSystem::HelpFile() const { return HelpFileName(); }
void TKVSystem::SetHelpFile(const std::string& v) { HelpFileName() = v; }

std::string TKVSystem::ClipboardText() const { return Clipboard().AsText(); }
void TKVSystem::SetClipboardText(const std::string& v) { Clipboard().SetAsText(v); }

std::string TKVSystem::ActiveForm() const {
  const TCustomForm* form = Screen().ActiveForm();
  return form ? form->Name() : std::string();
}

// Every form of that name is shown and brought to the front.
void TKVSystem::SetActiveForm(const std::string& v) {
  const std::string wanted = base::AnsiLowerCase(v);
  for (int i = 0; i < Screen().FormCount(); ++i) {
    TCustomForm* form = Screen().Forms(i);
    if (base::AnsiLowerCase(form->Name()) != wanted) continue;
    form->Show();
    form->BringToFront();
  }
}

// The dialog forms of the main form but the system form, then "---" and the entries of the
// swapped-out list (forms that "delete" swapped out, and the program's embedded files). The
// interpreter form keeps that list and deletes its files when the program ends.
TStrings* TKVSystem::Models() const {
  if (!m_models) m_models = std::make_unique<TStringList>();
  m_models->Clear();
  if (const TComponent* main = Application().MainForm()) {
    for (int i = 0; i < main->ComponentCount(); ++i) {
      const TComponent* c = main->Components(i);
      if (!IsDialogForm(*c) || c->Name().empty() || c->Name() == "SystemForm") continue;
      m_models->Add(c->Name());
    }
  }
  TInterpreter* interpreter = Interpreter();
  const TStringList* swapped = interpreter ? &interpreter->SwappedOutForms() : nullptr;
  if (swapped && swapped->Count() > 0) {
    m_models->Add("---");
    for (int i = 0; i < swapped->Count(); ++i) {
      const std::string line = swapped->Get(i);
      m_models->Add(line.substr(0, line.find('=')));
    }
  }
  return m_models.get();
}

std::string TKVSystem::RegKeyValue() const {
  return base::ReadRegString(base::RegRootOfName(m_RegKeyRoot), m_RegKeyPath, m_RegKeyData);
}
void TKVSystem::SetRegKeyValue(const std::string& v) {
  base::WriteRegString(base::RegRootOfName(m_RegKeyRoot), m_RegKeyPath, m_RegKeyData, v);
}

void TKVSystem::SetScreenHeight(std::int32_t) { ReadOnlyProperty("Monitorhöhe kann nicht gesetzt werden"); }
void TKVSystem::SetScreenWidth(std::int32_t) { ReadOnlyProperty("Monitorbreite kann nicht gesetzt werden"); }
void TKVSystem::SetWinDir(const std::string&) { ReadOnlyProperty("Windowsverzeichnis kann nicht gesetzt werden"); }
void TKVSystem::SetWinVersion(const std::string&) { ReadOnlyProperty("Windowsversion kann nicht gesetzt werden"); }
void TKVSystem::SetCoProcessor(bool) { ReadOnlyProperty("Coprozessor kann nicht gesetzt werden"); }
void TKVSystem::SetFreeMemory(std::int32_t) { ReadOnlyProperty("Freier Speicher kann nicht gesetzt werden"); }
void TKVSystem::SetFreeResources(std::int32_t) { ReadOnlyProperty("Freie Resourcen kann nicht gesetzt werden"); }
void TKVSystem::SetCompanyName(const std::string&) { ReadOnlyProperty("Firmenname kann nicht gesetzt werden"); }

}  // namespace kv
