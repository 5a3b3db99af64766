// The paper bins of a CUPS queue, read from the InputSlot option of the queue's PPD through
// libcups, and the table that maps the printer and bin names of Windows settings (TOV.INI,
// PROTAB: "HP LaserJet 4 on LPT1:", "Zufuhrfach 1") to queues and input slots.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace print {

struct PaperBin {
  std::string keyword;  // the PPD's choice, what the queue is told ("Tray1")
  std::string name;     // its text, what the user sees ("Zufuhrfach 1"); the keyword when none
};

// The InputSlot choices of a PPD file in their order; none when it has no such option.
// Raises PrintError when the file cannot be read as a PPD.
std::vector<PaperBin> PpdBins(const std::string& ppdPath);
// The bins of a queue ("" the default one); none for a queue without a PPD or bins.
std::vector<PaperBin> PrinterBins(const std::string& queue);
// The keyword to send for a bin the program names: a bin's name or keyword, compared
// without case, or a name the table maps; none when the queue has no such bin.
std::optional<std::string> BinKeyword(const std::string& queue, const std::string& bin);

struct PrinterMapping {
  std::string windowsName;  // compared without case: "HP LaserJet 4 on LPT1:"
  std::string queue;        // the CUPS queue
};
struct BinMapping {
  std::string windowsName;  // "Zufuhrfach 1"
  std::string slot;         // the queue's InputSlot keyword or name
};
struct PrinterSettings {
  std::vector<PrinterMapping> printers;
  std::vector<BinMapping> bins;
};

// The process-wide table, empty until the run-time sets the installation's.
std::shared_ptr<const PrinterSettings> CurrentPrinterSettings();
void SetPrinterSettings(PrinterSettings settings);

// The index in PrinterNames() of the queue for a printer name of the programs, compared
// without case: the last queue of that name, else the queue of the table's last row of that
// name; byPrefix lets a name that begins with it count ("HP LaserJet 4 on LPT1:"). -1 (the
// default printer) for a name that maps to nothing, with a notice on standard error when
// the name was not empty.
int MapPrinterName(const std::string& windowsName, bool byPrefix = false);

}  // namespace print
