// tovbarco: the article card's barcode labels (TOVBARCO.EXE). Started by the card without
// arguments after it wrote the label rows into the local table PR_STATI (alias TOVLOKAL of
// the engine configuration KV_ENGINE_CONFIG, else the kvdb.cfg beside this program), it
// draws them in ST_D_IndexZahl order onto an A4 sheet of 3 × 8 labels, each with the article
// number, the Code 128 symbol of ST_D_Alpha2 with its text, and the price; a row without texts
// stays a blank label. The sheet goes to a PDF file (--pdf <file>, else Barcodeetiketten.pdf
// in the temporary directory), written under a scratch name and renamed when complete, and is
// handed to the opener of the installation's program table (OEFFNER.EXE) unless
// --nicht-oeffnen. Exit status 0 when the sheet was written; 1 with a German line on
// standard error otherwise.
#include <QFont>
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QString>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "SheetRules.h"
#include "base/Cp1252.h"
#include "base/Process.h"
#include "base/RunSettings.h"
#include "base/WinPath.h"
#include "db/EngineConfig.h"
#include "db/QueryCursor.h"
#include "db/Session.h"

namespace fs = std::filesystem;

namespace {

int Fail(const std::string& why) {
  std::fprintf(stderr, "tovbarco: %s\n", why.c_str());
  return 1;
}

std::string EngineConfigFile() {
  const char* named = std::getenv("KV_ENGINE_CONFIG");
  if (named != nullptr && *named != '\0') return named;
  return (fs::read_symlink("/proc/self/exe").parent_path() / "kvdb.cfg").string();
}

// The installation's drives and program table as the run-time reads them.
void ReadRunSettings(const fs::path& root) {
  base::RunSettings start;
  start.paths.installRoot = root.string();
  start.processes = *base::CurrentProcessSettings();
  base::RunSettings settings = base::LoadRunSettings((root / base::kRunSettingsFileName).string(), std::move(start));
  base::SetWinPathSettings(std::move(settings.paths));
  base::SetProcessSettings(std::move(settings.processes));
}

std::vector<tovbarco::Row> LabelRows(const std::string& configFile) {
  db::Session session{db::EngineConfig::Load(configFile)};
  db::QueryCursor cursor(session, "TOVLOKAL");
  cursor.SetSql("SELECT ST_D_INDEXZAHL, ST_D_ALPHA1, ST_D_ALPHA2, ST_D_ALPHA3 FROM PR_STATI ORDER BY ST_D_INDEXZAHL");
  cursor.Open();
  std::vector<tovbarco::Row> rows;
  for (; !cursor.Eof(); cursor.Next())
    rows.push_back({cursor.Field(0).AsInt(), cursor.Field(1).AsText(), cursor.Field(2).AsText(), cursor.Field(3).AsText()});
  return rows;
}

QString Shown(const std::string& cp1252) { return QString::fromStdString(base::Cp1252ToUtf8(cp1252)); }

// One label inside its 70 × 37 mm box; the painter's units are tenths of a millimetre.
void DrawLabel(QPainter& painter, const tovbarco::Label& label, double leftMm, double topMm) {
  const double x = leftMm * 10, y = topMm * 10, w = tovbarco::kLabelWidthMm * 10;
  QFont font("Liberation Sans");
  font.setPixelSize(32);
  font.setBold(true);
  painter.setFont(font);
  painter.drawText(QRectF(x + 40, y + 25, w - 80, 45), Qt::AlignLeft | Qt::AlignVCenter, Shown(label.article));
  const tovbarco::Symbol symbol = tovbarco::Code128(base::Cp1252ToUtf8(label.barcode));
  if (!symbol.bars.empty()) {
    const double module = std::min(3.3, (w - 80) / symbol.width);
    const double left = x + (w - module * symbol.width) / 2;
    for (const tovbarco::Bar& bar : symbol.bars)
      painter.fillRect(QRectF(left + bar.left * module, y + 80, bar.width * module, 170), Qt::black);
  }
  font.setBold(false);
  font.setPixelSize(26);
  painter.setFont(font);
  painter.drawText(QRectF(x + 40, y + 255, w - 80, 35), Qt::AlignHCenter | Qt::AlignVCenter, Shown(label.barcode));
  font.setPixelSize(32);
  font.setBold(true);
  painter.setFont(font);
  painter.drawText(QRectF(x + 40, y + 300, w - 80, 45), Qt::AlignRight | Qt::AlignVCenter, Shown(label.price));
}

bool WriteSheet(const std::vector<tovbarco::Label>& labels, const fs::path& pdf, std::string& why) {
  const fs::path scratch = pdf.string() + ".~tovbarco";
  {
    QPdfWriter writer(QString::fromStdString(scratch.string()));
    writer.setTitle("Barcodeetiketten");
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    writer.setResolution(254);  // tenths of a millimetre
    QPainter painter;
    if (!painter.begin(&writer)) return why = "Datei " + pdf.string() + " kann nicht geschrieben werden", false;
    int page = 0;
    for (std::size_t n = 0; n < labels.size(); ++n) {
      const tovbarco::Place place = tovbarco::PlaceOf(static_cast<int>(n));
      for (; page < place.page; ++page) writer.newPage();
      if (!labels[n].blank) DrawLabel(painter, labels[n], place.leftMm, place.topMm);
    }
    painter.end();
  }
  std::error_code error;
  if (!fs::exists(scratch) || fs::file_size(scratch, error) == 0) {
    fs::remove(scratch, error);
    return why = "Datei " + pdf.string() + " kann nicht geschrieben werden", false;
  }
  fs::rename(scratch, pdf, error);
  if (error) {
    fs::remove(scratch, error);
    return why = "Datei " + pdf.string() + " kann nicht geschrieben werden", false;
  }
  return true;
}

// The opener by its argument vector: the file is one quoted argument of the command line.
bool Open(const fs::path& pdf, std::string& why) {
  const base::StartResult started = base::WinExec("OEFFNER.EXE \"" + base::Utf8ToCp1252(pdf.string()) + "\"", 1);
  if (!started.Started()) return why = base::Cp1252ToUtf8(started.message), false;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<tovbarco::Call> call = tovbarco::ReadCall(std::vector<std::string>(argv + 1, argv + argc));
  if (!call) return Fail("Aufruf: tovbarco [--pdf <Datei>] [--nicht-oeffnen]");
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  try {
    const std::string configFile = EngineConfigFile();
    ReadRunSettings(fs::path(configFile).parent_path());
    const std::vector<tovbarco::Label> labels = tovbarco::LabelsOf(LabelRows(configFile));
    if (labels.empty()) return Fail("keine Barcodeetiketten in PR_STATI");
    const fs::path pdf = call->pdf.empty() ? fs::temp_directory_path() / "Barcodeetiketten.pdf" : fs::path(call->pdf);
    std::string why;
    if (!WriteSheet(labels, pdf, why)) return Fail(why);
    if (call->open && !Open(pdf, why)) return Fail(why);
    return 0;
  } catch (const std::exception& error) {
    return Fail(error.what());
  }
}
