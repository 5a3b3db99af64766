// The printer component's states and commands. Jobs hold only the page setup and, for a
// file job, the name of its page file: the pages themselves come from a replay of the
// command file whenever a job runs, so a failing replay sends nothing anywhere.
#include "controls/KVPrinter.h"

#include <cstdio>
#include <filesystem>
#include <iterator>

#include "base/AnsiCase.h"
#include "base/TempFiles.h"
#include "base/WinPath.h"
#include "controls/PreviewForm.h"
#include "controls/PrinterCommands.h"
#include "core/Finder.h"
#include "core/KeywordList.h"
#include "core/RuntimeError.h"
#include "core/StrUtils.h"
#include "print/PrintOutput.h"
#include "print/PrinterBins.h"
#include "vcl/Dialogs.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Picture.h"

namespace kv {
namespace {

// Binary mode keeps the bytes as they stand in the file, which the command records need. An empty
// file gives an empty string; only one that cannot be opened throws.
std::string ReadBytesOf(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw RuntimeError("Datei " + path + " kann nicht geöffnet werden.");
  return std::string(std::istreambuf_iterator<char>(in), {});
}

// Handed to the replay as the lookup for pictures drawn by component name. A missing finder, an
// unknown name and a component that is not a TImage all give empty bytes instead of an error.
std::vector<std::uint8_t> ImageBytesOf(const std::string& name) {
  TFinder* finder = Finder();
  if (finder == nullptr) return {};
  auto* image = dynamic_cast<vcl::TImage*>(finder->FindComponentByPath(nullptr, name));
  if (image == nullptr) return {};
  return image->Picture()->Graphic().bytes;
}

}  // namespace

// PageFile() returns a reference, so the answer without a job has to be a string that outlives the
// call.
const std::string TKVPrinter::kNoFile;

const vcl::TMetaClass& TKVPrinter::StaticClass() {
  using P = TKVPrinter;
  // Built once, at the first call. FontName shares getter and setter with Font, so setting either
  // one changes m_font and records the word "Font".
  static const vcl::TMetaClass meta = vcl::MetaClassOf<P, vcl::TComponent>("TKVPrinter").Props({
      vcl::Prop("State", &P::State, &P::SetState, vcl::Stored<P>{false}),
      vcl::Prop("DrawOrder", &P::DrawOrder, &P::SetDrawOrder, vcl::Stored<P>{false}),
      vcl::Prop("Order", &P::Order, &P::SetOrder, vcl::Stored<P>{false}),
      vcl::Prop("Font", &P::Font, &P::SetFont, vcl::Stored<P>{false}),
      vcl::Prop("FontName", &P::Font, &P::SetFont, vcl::Stored<P>{false}),
      vcl::Prop("FontStyle", &P::FontStyle, &P::SetFontStyle, vcl::Stored<P>{false}),
      vcl::Prop("FontColor", &P::FontColor, &P::SetFontColor, vcl::Stored<P>{false}),
      vcl::Prop("FontAlign", &P::FontAlign, &P::SetFontAlign, vcl::Stored<P>{false}),
      vcl::Prop("FontSize", &P::FontSize, &P::SetFontSize, vcl::Stored<P>{false}),
      vcl::Prop("FontRotation", &P::FontRotation, &P::SetFontRotation, vcl::Stored<P>{false}),
      vcl::Prop("LineStyle", &P::LineStyle, &P::SetLineStyle, vcl::Stored<P>{false}),
      vcl::Prop("LineWidth", &P::LineWidth, &P::SetLineWidth, vcl::Stored<P>{false}),
      vcl::Prop("LineColor", &P::LineColor, &P::SetLineColor, vcl::Stored<P>{false}),
      vcl::Prop("BrushColor", &P::BrushColor, &P::SetBrushColor, vcl::Stored<P>{false}),
      vcl::Prop("Device", &P::Device, &P::SetDevice, vcl::Stored<P>{false}),
      vcl::Prop("Orientation", &P::Orientation, &P::SetOrientation),
      vcl::Prop("Width", &P::Width, &P::SetWidth, vcl::Stored<P>{false}),
      vcl::Prop("Height", &P::Height, &P::SetHeight, vcl::Stored<P>{false}),
      vcl::Prop("ScaleX", &P::ScaleX, &P::SetScaleX, vcl::Stored<P>{false}),
      vcl::Prop("ScaleY", &P::ScaleY, &P::SetScaleY, vcl::Stored<P>{false}),
      vcl::Prop("MarginLeft", &P::MarginLeft, &P::SetMarginLeft, vcl::Stored<P>{false}),
      vcl::Prop("MarginRight", &P::MarginRight, &P::SetMarginRight, vcl::Stored<P>{false}),
      vcl::Prop("MarginTop", &P::MarginTop, &P::SetMarginTop, vcl::Stored<P>{false}),
      vcl::Prop("MarginBottom", &P::MarginBottom, &P::SetMarginBottom, vcl::Stored<P>{false}),
      vcl::Prop("PrintOK", &P::PrintOK, &P::SetPrintOK),
      vcl::Prop("Bins", &P::Bins, &P::SetBins),
      vcl::Prop("Bin", &P::Bin, &P::SetBin),
  });
  return meta;
}

TKVPrinter::TKVPrinter(vcl::TComponent* owner) : vcl::TComponent(owner) {}

// Both temporary files go with the component: the page file through the job, the command file
// through its own close.
TKVPrinter::~TKVPrinter() {
  FreeJob();
  CloseCommandFile();
}

// ---- recording ----

void TKVPrinter::Record(const std::string& command) {
  if (!m_commands.is_open()) return;  // before "draw": programs set fonts first
  m_commands << CommandRecord(command);
}

// The kept text includes the command word, so it is the same string as the record:
// SetFont("Arial") leaves "Font Arial" in m_font, and Font() returns that. The numeric setters
// below keep the bare number and add the word only to the record.
void TKVPrinter::KeepAndRecord(std::string& kept, const std::string& word, const std::string& text) {
  kept = word + " " + text;
  Record(kept);
}

// The text is itself a whole command and is recorded as given, without a word in front. Nothing is
// checked here, so a command the replay cannot handle shows up at "print" or "preview" at the
// earliest.
void TKVPrinter::SetDrawOrder(const std::string& v) {
  m_drawOrder = v;
  Record(v);
}
void TKVPrinter::SetFont(const std::string& v) { KeepAndRecord(m_font, "Font", v); }
void TKVPrinter::SetFontStyle(const std::string& v) { KeepAndRecord(m_fontStyle, "FontStyle", v); }
void TKVPrinter::SetFontColor(const std::string& v) { KeepAndRecord(m_fontColor, "FontColor", v); }
void TKVPrinter::SetFontAlign(const std::string& v) { KeepAndRecord(m_fontAlign, "FontAlign", v); }

void TKVPrinter::SetFontSize(int v) {
  m_fontSize = v;
  Record("FontSize " + std::to_string(v));
}
void TKVPrinter::SetFontRotation(int v) {
  m_fontRotation = v;
  Record("FontRotation " + std::to_string(v));
}
void TKVPrinter::SetLineStyle(int v) {
  m_lineStyle = v;
  Record("LineStyle " + std::to_string(v));
}
void TKVPrinter::SetLineWidth(int v) {
  m_lineWidth = v;
  Record("LineWidth " + std::to_string(v));
}
// Colours are recorded as signed 32-bit numbers, so one with the top bit set becomes negative:
// 0x80000005 is written as -2147483643.
void TKVPrinter::SetLineColor(vcl::TColor v) {
  m_lineColor = v;
  Record("LineColor " + std::to_string(static_cast<std::int32_t>(v)));
}
void TKVPrinter::SetBrushColor(vcl::TColor v) {
  m_brushColor = v;
  Record("BrushColor " + std::to_string(static_cast<std::int32_t>(v)));
}

// Before the first "draw" the bin is a setting that NewJob copies into each job. Once the command
// file is open it becomes a command at this point of the drawing, and m_bin, which Bin() reads,
// keeps its earlier value.
void TKVPrinter::SetBin(const std::string& v) {
  if (m_commands.is_open()) {
    Record("bin " + v);
    return;
  }
  m_bin = v;
}

// The list is created at the first read and stays owned by the component. Each read after loading
// asks the selected printer again, so the names follow a change of Device.
vcl::TStrings* TKVPrinter::Bins() const {
  auto* self = const_cast<TKVPrinter*>(this);
  if (!self->m_bins) self->m_bins = std::make_unique<vcl::TStringList>();
  // While the form is read, the stream fills the list; a queue without bins keeps those.
  if (IsLoading()) return m_bins.get();
  const std::vector<print::PaperBin> bins = print::PrinterBins(SelectedPrinterName());
  if (!bins.empty()) {
    m_bins->Clear();
    for (const print::PaperBin& bin : bins) m_bins->Add(bin.name);
  }
  return m_bins.get();
}

void TKVPrinter::SetBins(vcl::TStrings*) { throw RuntimeError("Kann nicht gesetzt werden."); }

// ---- printer selection ----

std::string TKVPrinter::SelectedPrinterName() const {
  // Both the default printer and an index past the end give an empty name. The queue list is
  // fetched anew on each call and may have become shorter since the index was chosen.
  if (m_printer < 0) return {};
  const std::vector<std::string> names = print::PrinterNames();
  return static_cast<std::size_t>(m_printer) < names.size() ? names[m_printer] : std::string();
}

std::string TKVPrinter::Device() const { return SelectedPrinterName(); }

void TKVPrinter::SetDevice(const std::string& v) {
  m_printer = print::MapPrinterName(v, true);
}

// ---- jobs ----

void TKVPrinter::SetOrientation(const std::string& v) {
  m_orientation = v;
  // The current job is changed too, so Width and Height follow at once. Any text but "landscape",
  // in whatever case, means portrait here.
  if (m_job)
    m_job->setup.orientation =
        base::AnsiLowerCase(v) == "landscape" ? print::Orientation::Landscape : print::Orientation::Portrait;
}

// A 210 mm wide page with margins of 20 and 15 gives 175. Nothing limits the result, so margins
// wider than the page make it negative. "print" and "preview" end by dropping the job, after which
// this reads 0 until the next "draw".
double TKVPrinter::Width() const {
  return m_job ? m_job->setup.WidthMM() - m_marginLeft - m_marginRight : 0;
}
double TKVPrinter::Height() const {
  return m_job ? m_job->setup.HeightMM() - m_marginTop - m_marginBottom : 0;
}

// Copies the bin and orientation as they are now. The page file name stays empty: a caller that
// wants a file job sets it afterwards.
std::unique_ptr<TKVPrinter::Job> TKVPrinter::NewJob(bool fileJob) const {
  auto job = std::make_unique<Job>();
  job->fileJob = fileJob;
  job->setup.bin = m_bin;
  // The orientation stays with every job, also the print job.
  if (base::AnsiLowerCase(m_orientation) == "landscape") job->setup.orientation = print::Orientation::Landscape;
  return job;
}

// The file is removed first because its name is lost with the job. Without a job this does
// nothing.
void TKVPrinter::FreeJob() {
  if (m_job && !m_job->pageFile.empty()) std::remove(m_job->pageFile.c_str());
  m_job.reset();
}

// The stream must be closed before this, since opening an open ofstream fails. The name is stored
// before the open, so CloseCommandFile can still remove the file if the open fails.
void TKVPrinter::OpenCommandFile() {
  m_commandFile = base::MakeTempFileName();
  // Appended to the new empty file: truncating it would have ext4 write it out at its close.
  m_commands.open(m_commandFile, std::ios::binary | std::ios::app);
  if (!m_commands) throw RuntimeError("Datei " + m_commandFile + " kann nicht erstellt werden.");
}

// Clearing the name makes a second call do nothing.
void TKVPrinter::CloseCommandFile() {
  if (m_commands.is_open()) m_commands.close();
  if (!m_commandFile.empty()) std::remove(m_commandFile.c_str());
  m_commandFile.clear();
}

std::string TKVPrinter::CommandBytes() {
  if (!m_commands.is_open()) return {};
  // The file is read back through a second stream, which would miss records still held in this
  // one's buffer. The command file stays open, so drawing can go on after a replay.
  m_commands.flush();
  return ReadBytesOf(m_commandFile);
}

print::PrintDocument TKVPrinter::ReplayedPages() {
  print::PrintDocument document;
  document.title = Name();
  print::PageRecorder recorder(document, m_job ? m_job->setup : NewJob(false)->setup);
  // Scales and margins are not recorded: the values at the time of the replay apply to the whole
  // drawing, even if they were set after its commands.
  ReplaySettings settings{m_scaleX, m_scaleY, m_marginLeft, m_marginTop, m_fontAlign, &ImageBytesOf};
  ReplayCommands(ReadCommandRecords(CommandBytes()), recorder, settings);
  // The alignment the replay ends with is taken back, so FontAlign reads it and the next replay
  // starts from it.
  m_fontAlign = settings.fontAlign;
  return document;
}

// Starts a new drawing and discards the old commands and job. The job is made already here so that
// Width and Height answer while the program draws.
void TKVPrinter::Draw() {
  CloseCommandFile();
  FreeJob();
  m_job = NewJob(true);
  m_job->pageFile = base::MakeTempFileName();
  OpenCommandFile();
}

void TKVPrinter::Print() {
  if (!m_commands.is_open()) throw RuntimeError("keine Druckdaten vorhanden");
  FreeJob();
  // A new job picks up the present bin and orientation. It has to exist before the replay, which
  // takes its page setup from m_job.
  m_job = NewJob(false);
  const print::PrintDocument pages = ReplayedPages();
  const std::string printer = SelectedPrinterName();
  // Dropped before the pages are sent, so no print job is left behind if sending throws. A plain
  // reset is enough, as a print job has no page file.
  m_job.reset();
  print::PrintOnPrinter(pages, printer);
}

void TKVPrinter::Preview() {
  if (!m_commands.is_open()) throw RuntimeError("keine Druckdaten vorhanden");
  // Without the file job of a "draw" the commands are replayed into a new one.
  if (!m_job || !m_job->fileJob) {
    FreeJob();
    m_job = NewJob(true);
    m_job->pageFile = base::MakeTempFileName();
  }
  const print::PrintDocument pages = ReplayedPages();
  print::SavePdf(pages, m_job->pageFile);
  // The name is fixed when the preview opens and copied into the callback, so a later change of
  // Device does not redirect what the preview prints.
  const std::string printer = SelectedPrinterName();
  ShowPreview(pages, [printer](const print::PrintDocument& shown) { print::PrintOnPrinter(shown, printer); });
  FreeJob();
}

void TKVPrinter::SetState(const std::string& v) {
  // Stored before the command runs, so State shows the command even when it throws.
  m_state = base::AnsiLowerCase(TranslateToEnglish(v));
  if (m_state == "draw") return Draw();
  if (m_state == "print") return Print();
  if (m_state == "preview") return Preview();
  // Only the job goes. The command file stays open, so the same drawing can still be printed or
  // previewed.
  if (m_state == "empty") FreeJob();
}

// ---- commands ----

void TKVPrinter::LoadFromFile(const std::string& fileName) {
  if (!m_commands.is_open()) throw RuntimeError("Status muß \"Zeichne\" sein");
  const std::string bytes = ReadBytesOf(base::MapWinPath(fileName));
  ReadCommandRecords(bytes);  // damaged files fail here, not at the replay
  m_commands.close();
  // Reopening with trunc replaces everything recorded since "draw"; later commands follow the
  // loaded ones. The new bytes were read and checked before this, so a bad file leaves the
  // recorded commands as they were.
  m_commands.open(m_commandFile, std::ios::binary | std::ios::trunc);
  m_commands << bytes;
}

void TKVPrinter::SaveToFile(const std::string& fileName) {
  if (!m_commands.is_open()) throw RuntimeError("keine Druckdaten vorhanden");
  const std::string bytes = CommandBytes();
  const std::string path = base::MapWinPath(fileName);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw RuntimeError("Datei " + fileName + " kann nicht erstellt werden.");
  out << bytes;
  // Flushed here because an error during the destructor's close would go unnoticed.
  if (!out.flush()) throw RuntimeError("Datei " + fileName + " kann nicht geschrieben werden.");
}

void TKVPrinter::DisplayPrintDialog() {
  const std::string current = SelectedPrinterName().empty() ? print::DefaultPrinterName() : SelectedPrinterName();
  const std::optional<std::string> chosen = print::RunPrintDialog(current);
  // Cancelling sets PrintOK to false and leaves the selected printer alone.
  m_printOK = chosen.has_value();
  if (chosen) SetDevice(*chosen);
}

void TKVPrinter::SetOrder(const std::string& v) {
  m_order = v;
  std::string rest = v;
  const std::string command = base::AnsiLowerCase(TranslateToEnglish(NextWord(rest)));
  // Only the blanks before the argument are dropped, those inside stay: "savetofile   my file.dat"
  // gives "my file.dat". Without an argument the command gets an empty name.
  const std::size_t start = rest.find_first_not_of(' ');
  const std::string argument = start == std::string::npos ? std::string() : rest.substr(start);
  if (command == "loadfromfile") return LoadFromFile(argument);
  if (command == "savetofile") return SaveToFile(argument);
  if (command == "displayprintdialog") return DisplayPrintDialog();
  throw RuntimeError("unbekannter Befehl");
}

}  // namespace kv
