// Where recorded pages go: a PDF file, a PNG of one page, a printer (a CUPS queue through
// Qt PrintSupport) or a canvas of the preview. All of them paint through one path
// (qt/QtPageRender.cpp), so the preview shows what the paper gets. Printer and bin names
// are those of the queues; mapping the names of Windows settings is not here.
#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "print/PrintPages.h"

namespace vcl {
class TCanvas;
}

namespace print {

// A job that cannot be done; the message is the German text the user sees.
class PrintError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

inline constexpr const char* kNoPrinterMessage = "Drucken ist nicht möglich: es ist kein Drucker eingerichtet";

// The queues of the system in its order, and the default one ("" when there is none).
std::vector<std::string> PrinterNames();
std::string DefaultPrinterName();

// While one lives, the system is asked for its queues and its default queue once: a print
// command maps its printer, picks its queue and checks that there is one, each asking.
class QueuesKept {
public:
  QueuesKept();
  ~QueuesKept();
  QueuesKept(const QueuesKept&) = delete;
  QueuesKept& operator=(const QueuesKept&) = delete;
};
// The same from now until the message loop runs again: the prints of one handler (a letter's
// copies, each choosing its device and printing) ask the system once, a later one anew. A
// list asked from another print server (CUPS_SERVER) is never handed out.
void KeepQueuesUntilTheLoopRuns();
// How often PrinterNames has asked the system so far.
std::size_t QueueListAsks();

// Writes the pages to a PDF at the native path: into a file beside it first, renamed into
// place once complete, so a failing job leaves no half file. Raises PrintError.
void SavePdf(const PrintDocument& document, const std::string& path);
// One page (0-based) as a PNG at that resolution, on white.
void SavePng(const PrintDocument& document, std::size_t page, const std::string& path, int dotsPerInch);
// Prints on the named queue ("" the default one); raises PrintError with kNoPrinterMessage
// when the system has no printer. A page whose bin differs from the page before starts a
// new job, since a queue takes its input slot per job.
void PrintOnPrinter(const PrintDocument& document, const std::string& printer);

// The system's print dialog on that queue; the queue chosen, nothing when cancelled. The
// modal-dialog hook (kind "Drucken") answers first: its answer names the queue ("" keeps
// the proposed one); a cancelled answer cancels.
std::optional<std::string> RunPrintDialog(const std::string& printer);

// Paints one page onto a canvas while it paints (the preview's paint box), its top left at
// left, top and pixelsPerMM device pixels to the millimetre, on a white sheet.
void PaintPage(const PrintPage& page, vcl::TCanvas& canvas, int left, int top, double pixelsPerMM);

// The size of a text in millimetres in that font, as the pages measure it (layout of
// report bands and of the memo's tab stops).
double TextWidthMM(const PageFont& font, const std::string& text);
double TextHeightMM(const PageFont& font);

}  // namespace print
