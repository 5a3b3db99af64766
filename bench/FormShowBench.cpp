// A shown form of 500 controls, edits, labels and buttons in turn: read from its stream,
// laid out, shown and painted, against Qt alone making, showing and painting the same
// widgets in the same run. Offscreen works.
//   BM_QtAlone500, BM_ShownForm500  each side alone, made, shown, painted and freed
//   BM_Form500BesideQt              both sides in each iteration, each phase timed in CPU
//                                   time: show_over_qt is the median of the iterations'
//                                   form_show_ms / qt_show_ms (make, show, paint),
//                                   destroy_over_qt that of form_destroy_ms / qt_destroy_ms
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QWidget>

#include <memory>
#include <string>
#include <vector>

#include "PairedPhases.h"
#include "vcl/Filer.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

namespace {

constexpr int kControls = 500;

std::string CellText(int i) { return "Text " + std::to_string(i); }
int CellLeft(int i) { return 8 + i % 10 * 60; }
int CellTop(int i) { return 8 + i / 10 * 24; }

std::vector<std::uint8_t> FormStream() {
  using namespace vcl;
  RegisterClasses({&TForm::StaticClass(), &TEdit::StaticClass(), &TLabel::StaticClass(), &TButton::StaticClass()});
  TForm form(nullptr);
  form.SetName("Form1");
  form.SetBounds(0, 0, 640, 1240);
  for (int i = 0; i < kControls; ++i) {
    TControl* c = nullptr;
    switch (i % 3) {
      case 0: c = new TEdit(&form); break;
      case 1: c = new TLabel(&form); break;
      default: c = new TButton(&form); break;
    }
    c->SetName("KU_Feld" + std::to_string(i));
    c->SetParent(&form);
    c->SetBounds(CellLeft(i), CellTop(i), 56, 21);
    c->SetText(CellText(i));
  }
  return WriteComponentStream(form);
}

QWidget* ShownTopLevel() {
  for (QWidget* w : QApplication::topLevelWidgets())
    if (w->isVisible()) return w;
  return nullptr;
}

void EnsureApplication() {
  if (QCoreApplication::instance()) return;
  static int argc = 1;
  static char name[] = "bench_form_show";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);  // the one the run-time would make, for the process
}

// The same widgets as the form's, made by hand, shown and painted.
std::unique_ptr<QWidget> QtShown() {
  auto top = std::make_unique<QWidget>();
  top->resize(640, 1240);
  for (int i = 0; i < kControls; ++i) {
    const QString text = QString::fromStdString(CellText(i));
    QWidget* w = nullptr;
    switch (i % 3) {
      case 0: w = new QLineEdit(text, top.get()); break;
      case 1: w = new QLabel(text, top.get()); break;
      default: w = new QPushButton(text, top.get()); break;
    }
    w->setGeometry(CellLeft(i), CellTop(i), 56, 21);
  }
  top->show();
  QApplication::processEvents();
  benchmark::DoNotOptimize(top->grab());
  return top;
}

void BM_QtAlone500(benchmark::State& state) {
  EnsureApplication();
  for (auto _ : state) QtShown();
}

// The form read from its stream, shown and painted; null when no window showed.
std::unique_ptr<vcl::TComponent> FormShown(const std::vector<std::uint8_t>& bytes) {
  std::unique_ptr<vcl::TComponent> form(vcl::ReadComponentStream(bytes));
  static_cast<vcl::TForm&>(*form).Show();
  vcl::Application().ProcessMessages();
  QWidget* shown = ShownTopLevel();
  if (!shown) return nullptr;
  benchmark::DoNotOptimize(shown->grab());
  return form;
}

void BM_ShownForm500(benchmark::State& state) {
  const std::vector<std::uint8_t> bytes = FormStream();
  for (auto _ : state) {
    if (!FormShown(bytes)) {
      state.SkipWithError("form not shown");
      break;
    }
  }
}

void BM_Form500BesideQt(benchmark::State& state) {
  EnsureApplication();
  const std::vector<std::uint8_t> bytes = FormStream();
  kvbench::PairedPhases phases(state);
  phases.AddRatio("show_over_qt", "form_show", "qt_show");
  phases.AddRatio("destroy_over_qt", "form_destroy", "qt_destroy");
  for (auto _ : state) {
    std::unique_ptr<QWidget> top;
    phases.Timed("qt_show", [&] { top = QtShown(); });
    phases.Timed("qt_destroy", [&] { top.reset(); });
    std::unique_ptr<vcl::TComponent> form;
    phases.Timed("form_show", [&] { form = FormShown(bytes); });
    if (!form) {
      state.SkipWithError("form not shown");
      break;
    }
    phases.Timed("form_destroy", [&] { form.reset(); });
  }
}

}  // namespace

BENCHMARK(BM_QtAlone500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ShownForm500)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Form500BesideQt)->Unit(benchmark::kMillisecond);
