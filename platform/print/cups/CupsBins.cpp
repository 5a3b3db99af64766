// Bins and jobs through libcups: the queue's PPD for its InputSlot choices, and the print
// file handed to the queue with the slot chosen.
#include <cups/cups.h>
#include <cups/ppd.h>

#include <unistd.h>

#include <cstdio>
#include <memory>

#include "base/AnsiCase.h"
#include "base/Cp1252.h"
#include "print/cups/CupsJob.h"
#include "print/PrintOutput.h"
#include "print/PrinterBins.h"

namespace print {
namespace {

// The PPD interface is the only one that names a queue's input slots as the PPD has them.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

struct PpdCloser {
  void operator()(ppd_file_t* ppd) const { ppdClose(ppd); }
};

std::vector<PaperBin> BinsOfPpd(ppd_file_t& ppd) {
  std::vector<PaperBin> bins;
  ppd_option_t* option = ppdFindOption(&ppd, "InputSlot");
  if (option == nullptr) return bins;
  // Texts are ours in Windows-1252; a PPD says how it spells its own.
  const bool latin1 = ppd.lang_encoding && std::string(ppd.lang_encoding) == "ISOLatin1";
  auto text = [latin1](const char* s) { return latin1 ? std::string(s) : base::Utf8ToCp1252(s); };
  for (int i = 0; i < option->num_choices; ++i) {
    const ppd_choice_t& choice = option->choices[i];
    PaperBin bin;
    bin.keyword = choice.choice;
    bin.name = text(choice.text[0] ? choice.text : choice.choice);
    bins.push_back(std::move(bin));
  }
  return bins;
}

// The queue's PPD in a file of our own (removed with the holder); "" when it has none.
struct FetchedPpd {
  std::string path;
  ~FetchedPpd() {
    if (!path.empty()) ::unlink(path.c_str());
  }
};

std::string FetchPpd(const std::string& queue) {
  char buffer[1024] = "";
  time_t modified = 0;
  const http_status_t status = cupsGetPPD3(CUPS_HTTP_DEFAULT, queue.c_str(), &modified, buffer, sizeof buffer);
  return status == HTTP_STATUS_OK ? std::string(buffer) : std::string();
}

#pragma GCC diagnostic pop

std::string DefaultQueue() {
  const char* name = cupsGetDefault();
  return name ? name : "";
}

}  // namespace

std::vector<PaperBin> PpdBins(const std::string& ppdPath) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"
  std::unique_ptr<ppd_file_t, PpdCloser> ppd(ppdOpenFile(ppdPath.c_str()));
  if (!ppd) throw PrintError("Die Druckerbeschreibung \"" + ppdPath + "\" ist nicht lesbar");
#pragma GCC diagnostic pop
  return BinsOfPpd(*ppd);
}

std::vector<PaperBin> PrinterBins(const std::string& queue) {
  const std::string name = queue.empty() ? DefaultQueue() : queue;
  if (name.empty()) return {};
  FetchedPpd ppd{FetchPpd(name)};
  if (ppd.path.empty()) return {};
  try {
    return PpdBins(ppd.path);
  } catch (const PrintError&) {
    return {};
  }
}

std::optional<std::string> BinKeyword(const std::string& queue, const std::string& bin) {
  const std::vector<PaperBin> bins = PrinterBins(queue);
  auto find = [&](const std::string& wanted) -> std::optional<std::string> {
    const std::string lower = base::AnsiLowerCase(wanted);
    for (const PaperBin& b : bins)
      if (base::AnsiLowerCase(b.name) == lower || base::AnsiLowerCase(b.keyword) == lower) return b.keyword;
    return std::nullopt;
  };
  if (auto keyword = find(bin)) return keyword;
  const std::string lower = base::AnsiLowerCase(bin);
  for (const BinMapping& row : CurrentPrinterSettings()->bins)
    if (base::AnsiLowerCase(row.windowsName) == lower) return find(row.slot);
  return std::nullopt;
}

void SubmitPrintFile(const std::string& queue, const std::string& path, const std::string& title,
                     const std::string& binKeyword) {
  const std::string name = queue.empty() ? DefaultQueue() : queue;
  if (name.empty()) throw PrintError(kNoPrinterMessage);
  cups_option_t* options = nullptr;
  int count = 0;
  if (!binKeyword.empty()) count = cupsAddOption("InputSlot", binKeyword.c_str(), count, &options);
  const int job = cupsPrintFile(name.c_str(), path.c_str(), base::Cp1252ToUtf8(title).c_str(), count, options);
  cupsFreeOptions(count, options);
  if (job == 0) throw PrintError("Der Drucker \"" + name + "\" kann nicht drucken: " + cupsLastErrorString());
}

}  // namespace print
