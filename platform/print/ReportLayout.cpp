// The walk of a report: bands laid out top to bottom, a page footer at each page's foot, a
// band that does not fit moving to the next page after the footer; per record the filter
// first (a refused record counts nowhere), then the group breaks, then the detail band with
// its detail links.
#include <algorithm>
#include <memory>
#include <optional>

#include "print/QuickReport.h"
#include "print/ReportProgress.h"

namespace print {
namespace {

// Holds a copy of the last fully prepared document for the whole process. The static sits inside
// the function, so it is created on first use, and the reference lets Prepare replace it and
// ForgetPrepared empty it.
std::unique_ptr<PrintDocument>& SharedPrepared() {
  static std::unique_ptr<PrintDocument> pages;
  return pages;
}

// Heights are added up as doubles, so a band that exactly fills the page could miss by a rounding
// error; this slack keeps it on the page.
constexpr double kFitSlackMM = 1e-6;

// One walk over one report, used once. The constructor sorts the bands and collects groups and
// links, then Run drives the pages. The drawing position and the page limit live in m_run, where
// the printables can reach them too.
class QRWalk {
public:
  explicit QRWalk(ReportRun& run) : m_run(run), m_report(run.report) {
    for (TQRBand* band : m_report.Bands()) {
      switch (band->BandType()) {
        case rbTitle: Keep(m_title, band); break;
        case rbPageHeader: Keep(m_pageHeader, band); break;
        case rbPageFooter: Keep(m_pageFooter, band); break;
        case rbColumnHeader: Keep(m_columnHeader, band); break;
        case rbDetail: Keep(m_detail, band); break;
        case rbSummary: Keep(m_summary, band); break;
        default: break;
      }
      // Done for bands of every type, also those the switch passes over, since group and link
      // bands carry printables that must follow the records as well.
      for (TQRPrintable* p : band->Printables()) {
        p->ResetValues();
        m_printables.push_back(p);
      }
    }
    // Groups and links are found among the owner's components. Their order there is the nesting
    // order: the first group is the outermost.
    if (vcl::TComponent* form = m_report.Owner()) {
      for (int i = 0; i < form->ComponentCount(); ++i) {
        vcl::TComponent* c = form->Components(i);
        if (auto* group = dynamic_cast<TQRGroup*>(c)) m_groups.push_back(group);
        if (auto* link = dynamic_cast<TQRDetailLink*>(c)) m_links.push_back(link);
      }
    }
  }

  void Run() {
    StartPage();
    PrintBand(m_title);
    if (ReportDataSet* data = m_report.DataSet()) WalkRecords(*data);
    PrintBand(m_summary);
    EndPage();
  }

private:
  // The first band of a type wins; later ones of the same type are not printed by the walk.
  static void Keep(TQRBand*& slot, TQRBand* band) {
    if (slot == nullptr) slot = band;
  }

  void WalkRecords(ReportDataSet& data) {
    if (m_report.RestartData()) data.First();
    m_run.detailCount = data.RecordCount();
    // An unset value differs from an empty text, so the first accepted record opens every group,
    // even one whose field is empty.
    std::vector<std::optional<std::string>> values(m_groups.size());
    bool printedAny = false;
    while (!data.Eof()) {
      ++m_run.recordsWalked;
      m_run.Progressed();
      if (m_report.OnFilter && !m_report.OnFilter()) {
        data.Next();
        continue;
      }
      // Index of the outermost group whose value changed; the group count means no break. With
      // three groups and a change in the second, changed is 1: footers 2 and 1 print, then headers
      // 1 and 2, and group 0 stays open.
      std::size_t changed = m_groups.size();
      for (std::size_t i = 0; i < m_groups.size(); ++i) {
        ReportDataSet* groupData = m_groups[i]->DataSet() ? m_groups[i]->DataSet() : &data;
        if (!values[i] || *values[i] != groupData->FieldText(m_groups[i]->DataField())) {
          changed = i;
          break;
        }
      }
      if (changed < m_groups.size()) {
        if (printedAny) GroupFooters(changed);
        for (std::size_t i = changed; i < m_groups.size(); ++i) {
          ReportDataSet* groupData = m_groups[i]->DataSet() ? m_groups[i]->DataSet() : &data;
          values[i] = groupData->FieldText(m_groups[i]->DataField());
          PrintBand(m_groups[i]->HeaderBand());
        }
      }
      ++m_run.detailNumber;
      // Comes after the old group's footers and before the detail band, so the footers don't yet
      // count this record but its own detail band does.
      Counted(&data);
      PrintLinks(&m_report, true);
      PrintBand(m_detail, true);
      PrintLinks(&m_report, false);
      printedAny = true;
      data.Next();
    }
    if (printedAny) GroupFooters(0);
  }

  void GroupFooters(std::size_t outermost) {
    // Innermost first. The test compares before it decrements, so the unsigned index can stop at 0
    // without wrapping round.
    for (std::size_t i = m_groups.size(); i-- > outermost;) PrintBand(m_groups[i]->FooterBand());
  }

  void Counted(const ReportDataSet* records) {
    for (TQRPrintable* p : m_printables) p->RecordPrinted(m_run, records);
  }

  // Calls itself with the link as master, so links nest to any depth. A link whose data set is
  // empty prints neither header nor footer.
  void PrintLinks(vcl::TComponent* master, bool before) {
    for (TQRDetailLink* link : m_links) {
      if (link->Master() != master || link->PrintBefore() != before) continue;
      ReportDataSet* data = link->DataSet();
      if (data == nullptr) continue;
      data->First();
      if (data->Eof()) continue;
      PrintBand(link->HeaderBand());
      while (!data->Eof()) {
        Counted(data);
        PrintLinks(link, true);
        PrintBand(link->DetailBand(), true);
        PrintLinks(link, false);
        data->Next();
      }
      PrintBand(link->FooterBand());
    }
  }

  double BandWidthMM(const TQRBand& band) const { return FormToMM(band.Width()); }

  void StartPage() {
    // The first page needs no break; pageNumber is still 0 then.
    if (m_run.pageNumber > 0) m_run.recorder.NewPage();
    m_run.recorder.Page();
    m_run.fontSet = false;
    ++m_run.pageNumber;
    m_run.Progressed();
    m_run.y = 0;
    m_column = 0;
    const double pageHeight = m_run.recorder.Setup().HeightMM();
    const bool footer = m_pageFooter && m_pageFooter->Enabled();
    // The footer's height is set aside before anything is placed: a 297 mm page with a 15 mm
    // footer leaves the body down to 282 mm.
    m_run.bottomLimit = pageHeight - (footer ? FormToMM(m_pageFooter->BandHeight()) : 0);
    PlaceBand(m_pageHeader);
    PlaceBand(m_columnHeader);
    // Taken after the headers: a band starting here has the whole body, so a further page break
    // would gain nothing.
    m_bodyTop = m_run.y;
  }

  void EndPage() {
    if (!m_pageFooter || !m_pageFooter->Enabled()) return;
    // The footer goes to its reserved strip, however far up the body ended.
    m_run.y = m_run.bottomLimit;
    PlaceBand(m_pageFooter);
  }

  // Page headers and footers: no fitting, no page break.
  void PlaceBand(TQRBand* band) {
    if (!band || !band->Enabled() || !band->BeforePrint()) return;
    Draw(*band, m_report.LeftMarginMM(), m_run.y);
    m_run.y += FormToMM(band->BandHeight());
  }

  // The band's height for the current record: its own, or more where a text stretches.
  double HeightOf(TQRBand& band) {
    double stretch = 0;
    for (TQRPrintable* p : band.Printables())
      if (p->Visible()) stretch = std::max(stretch, p->StretchMM(m_run));
    // The largest stretch counts, not the sum: a 10 mm band with texts stretching by 4 and 9 mm
    // becomes 19 mm high.
    return FormToMM(band.BandHeight()) + stretch;
  }

  // BeforePrint runs ahead of HeightOf, so whatever it changes in the band is measured. A band it
  // refuses takes no space and leaves the column as it was.
  void PrintBand(TQRBand* band, bool detail = false) {
    if (!band || !band->Enabled() || !band->BeforePrint()) return;
    const double height = HeightOf(*band);
    const int columns = detail ? m_report.Columns() : 1;
    // Only the first column of a row checks the fit and moves y; the others draw at the same
    // m_rowTop. Both breaks need y below m_bodyTop, otherwise a band too tall for any page would
    // leave an empty page behind.
    if (!detail || m_column == 0) {
      if (band->ForceNewPage() && m_run.y > m_bodyTop + kFitSlackMM) NewPage();
      if (m_run.y + height > m_run.bottomLimit + kFitSlackMM && m_run.y > m_bodyTop + kFitSlackMM) NewPage();
      m_rowTop = m_run.y;
      m_run.y += height;
    }
    double left = m_report.LeftMarginMM();
    // With 60 mm bands and a 5 mm margin, column 2 starts 130 mm right of the left margin.
    if (detail && columns > 1) left += m_column * (BandWidthMM(*band) + m_report.ColumnMarginMM());
    // A band taller than a page's body carries its stretching texts over to the next pages.
    const bool tallerThanPage = columns == 1 && height > m_run.bottomLimit - m_bodyTop + kFitSlackMM;
    if (tallerThanPage) {
      // Ends the page in the middle of a band and returns the y where the body of the new page
      // begins. breakingPage is set just while the footer and headers in between are drawn.
      m_run.continueOnNextPage = [this] {
        m_run.breakingPage = true;
        NewPage();
        m_run.breakingPage = false;
        return m_run.y;
      };
    }
    Draw(*band, left, m_rowTop, tallerThanPage);
    if (tallerThanPage) {
      m_run.continueOnNextPage = nullptr;
      // A text that went on to another page ended at continuedBottom there, so the next band
      // starts from that point and not from the height computed on the old page.
      if (m_run.continuedBottom > 0) m_run.y = m_run.continuedBottom;
      m_run.continuedBottom = 0;
    }
    // Three columns run 0, 1, 2, 0. A band that is no detail sets 0, so the next detail begins a
    // new row.
    m_column = detail && columns > 1 ? (m_column + 1) % columns : 0;
  }

  // The footer must come first, because StartPage moves the recorder on and recomputes
  // bottomLimit.
  void NewPage() {
    EndPage();
    StartPage();
  }

  // In the band's order of controls, so that a later one prints over an earlier one; with
  // stretchingLast the texts that stretch the band come after the rest, since they may go on
  // on a next page.
  void Draw(TQRBand& band, double left, double top, bool stretchingLast = false) {
    band.Frame()->Draw(m_run.recorder, left, top, left + BandWidthMM(band), top + FormToMM(band.BandHeight()));
    for (int pass = 0; pass < (stretchingLast ? 2 : 1); ++pass) {
      for (int i = 0; i < band.ControlCount(); ++i) {
        vcl::TControl* control = band.Controls(i);
        if (!control->Visible()) continue;
        auto* p = dynamic_cast<TQRPrintable*>(control);
        // Pass 0 takes what does not stretch, including controls that are no printables; pass 1
        // takes the stretching texts.
        if (stretchingLast && (p != nullptr && p->StretchMM(m_run) > 0) != (pass == 1)) continue;
        if (p != nullptr) p->Print(m_run, left, top);
        if (auto* image = dynamic_cast<vcl::TImage*>(control)) PrintImageControl(m_run, *image, left, top);
      }
    }
    // Tells the printables of all bands, not just this one's, so each can react to a band it does
    // not sit on.
    for (TQRPrintable* p : m_printables) p->BandPrinted(band);
  }

  ReportRun& m_run;
  TQuickReport& m_report;
  TQRBand* m_title = nullptr;
  TQRBand* m_pageHeader = nullptr;
  TQRBand* m_pageFooter = nullptr;
  TQRBand* m_columnHeader = nullptr;
  TQRBand* m_detail = nullptr;
  TQRBand* m_summary = nullptr;
  std::vector<TQRPrintable*> m_printables;
  std::vector<TQRGroup*> m_groups;
  std::vector<TQRDetailLink*> m_links;
  double m_bodyTop = 0;
  // Top of the current row of detail bands, shared by its columns.
  double m_rowTop = 0;
  int m_column = 0;
};

}  // namespace

void ReportRun::Progressed() {
  if (progress) progress->Progressed(pageNumber, recordsWalked, detailCount);
}

// Locals go in reverse order, also when the walk throws: WalkEnded first, then m_progress is
// cleared, and last the window itself is destroyed, so m_progress never points to a dead window.
PrintDocument TQuickReport::Prepare() {
  PrintDocument document;
  document.title = m_reportTitle;
  ReportRun run(*this, document, Setup());
  std::unique_ptr<TQRProgressForm> progress;
  if (m_showProgress) {
    progress = std::make_unique<TQRProgressForm>(m_reportTitle);
    progress->Show();
    run.progress = m_progress = progress.get();
  }
  struct ProgressGone {
    TQuickReport& report;
    ~ProgressGone() { report.m_progress = nullptr; }
  } gone{*this};
  WalkStarts();
  struct WalkOver {
    TQuickReport& report;
    ~WalkOver() { report.WalkEnded(); }
  } over{*this};
  QRWalk(run).Run();
  // Reached only when the walk has finished; after an exception the previously prepared document
  // stays. The caller gets its own document, independent of this copy.
  SharedPrepared() = std::make_unique<PrintDocument>(document);
  return document;
}

// Null before the first Prepare and after ForgetPrepared; the next Prepare or ForgetPrepared
// invalidates the pointer.
const PrintDocument* LastPrepared() { return SharedPrepared().get(); }
void ForgetPrepared() { SharedPrepared().reset(); }

}  // namespace print
