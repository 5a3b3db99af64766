// The table of Windows printer and bin names, and the choice of a queue for a name.
#include <iostream>
#include <mutex>

#include "base/AnsiCase.h"
#include "print/PrintOutput.h"
#include "print/PrinterBins.h"

namespace print {
namespace {

std::mutex& PrinterSettingsLock() {
  static std::mutex lock;
  return lock;
}

std::shared_ptr<const PrinterSettings>& PrinterSettingsSlot() {
  static std::shared_ptr<const PrinterSettings> settings = std::make_shared<const PrinterSettings>();
  return settings;
}

}  // namespace

std::shared_ptr<const PrinterSettings> CurrentPrinterSettings() {
  std::lock_guard<std::mutex> hold(PrinterSettingsLock());
  return PrinterSettingsSlot();
}

void SetPrinterSettings(PrinterSettings settings) {
  auto next = std::make_shared<const PrinterSettings>(std::move(settings));
  std::lock_guard<std::mutex> hold(PrinterSettingsLock());
  PrinterSettingsSlot() = std::move(next);
}

int MapPrinterName(const std::string& windowsName, bool byPrefix) {
  const std::string text = base::AnsiLowerCase(windowsName);
  auto names = [&](const std::string& name) {
    const std::string lower = base::AnsiLowerCase(name);
    if (lower.empty()) return false;
    return byPrefix ? text.compare(0, lower.size(), lower) == 0 : text == lower;
  };
  const std::vector<std::string> queues = PrinterNames();
  int found = -1;
  for (std::size_t i = 0; i < queues.size(); ++i)
    if (names(queues[i])) found = static_cast<int>(i);
  if (found >= 0 || text.empty()) return found;
  for (const PrinterMapping& row : CurrentPrinterSettings()->printers) {
    if (!names(row.windowsName)) continue;
    for (std::size_t i = 0; i < queues.size(); ++i)
      if (base::AnsiLowerCase(queues[i]) == base::AnsiLowerCase(row.queue)) found = static_cast<int>(i);
  }
  if (found < 0)
    std::cerr << "Drucker \"" << windowsName << "\" ist nicht eingerichtet: es druckt der Standarddrucker\n";
  return found;
}

}  // namespace print
