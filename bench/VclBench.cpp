// Component look-up, property access by name and form-stream reading at the sizes the
// run-time meets: a form of 500 components, streams of 200 and 500 components; an image
// that takes metafile pictures.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/vcl/TestImages.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Filer.h"
#include "vcl/Forms.h"
#include "vcl/PropAccess.h"
#include "vcl/StdCtrls.h"

namespace {

using namespace vcl;

std::unique_ptr<TForm> MakeForm(int components) {
  RegisterClasses({&TForm::StaticClass(), &TEdit::StaticClass(), &TLabel::StaticClass(), &TButton::StaticClass()});
  auto form = std::make_unique<TForm>(nullptr);
  form->SetName("Form1");
  for (int i = 0; i < components; ++i) {
    TControl* c = nullptr;
    switch (i % 3) {
      case 0: c = new TEdit(form.get()); break;
      case 1: c = new TLabel(form.get()); break;
      default: c = new TButton(form.get()); break;
    }
    c->SetName("KU_Feld" + std::to_string(i));
    c->SetParent(form.get());
    c->SetBounds(8 + i % 10 * 60, 8 + i / 10 * 24, 56, 21);
    c->SetText("Text " + std::to_string(i));
  }
  return form;
}

void FindComponentOn500(benchmark::State& state) {
  auto form = MakeForm(500);
  std::vector<std::string> names;
  for (int i = 0; i < 500; i += 7) names.push_back("ku_feld" + std::to_string(i));
  std::size_t n = 0;
  for (auto _ : state) benchmark::DoNotOptimize(form->FindComponent(names[n++ % names.size()]));
}
BENCHMARK(FindComponentOn500);

void SetPropertyByNameAsText(benchmark::State& state) {
  auto form = MakeForm(10);
  TComponent* edit = form->FindComponent("KU_Feld0");
  int i = 0;
  for (auto _ : state) SetPropText(*edit, "Width", (++i & 1) ? "120" : "121");
}
BENCHMARK(SetPropertyByNameAsText);

void GetPropertyByNameAsText(benchmark::State& state) {
  auto form = MakeForm(10);
  TComponent* edit = form->FindComponent("KU_Feld0");
  for (auto _ : state) benchmark::DoNotOptimize(GetPropText(*edit, "Font.Name"));
}
BENCHMARK(GetPropertyByNameAsText);

void SetFloatPropertyByName(benchmark::State& state) {
  auto form = MakeForm(10);
  TComponent* edit = form->FindComponent("KU_Feld0");
  for (auto _ : state) SetFloatProp(*edit, "Height", 10.5);
}
BENCHMARK(SetFloatPropertyByName);

void ReadStream(benchmark::State& state) {
  auto form = MakeForm(static_cast<int>(state.range(0)));
  std::vector<std::uint8_t> bytes = WriteComponentStream(*form);
  for (auto _ : state) {
    std::unique_ptr<TComponent> copy(ReadComponentStream(bytes));
    benchmark::DoNotOptimize(copy.get());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(ReadStream)->Arg(200)->Arg(500)->Unit(benchmark::kMillisecond);

// An image with AutoSize takes one placeable metafile of 400 x 300 pixels after another, as
// a form's pictures load: each is checked and measured.
void LoadMetafilePicture(benchmark::State& state) {
  const std::vector<std::uint8_t> wmfs[] = {vcltest::MakeWmf(400, 300, {100, 75, 300, 225, 0xC08020}),
                                            vcltest::MakeWmf(400, 300, {50, 50, 350, 250, 0x2080C0})};
  TImage image(nullptr);
  image.SetAutoSize(true);
  std::size_t next = 0;
  for (auto _ : state) {
    image.Picture()->SetGraphic({GraphicKind::Metafile, wmfs[next]});
    next ^= 1;
    benchmark::DoNotOptimize(image.Width());
  }
}
BENCHMARK(LoadMetafilePicture)->Unit(benchmark::kMillisecond);

}  // namespace
