// A click from the button to the first line of the module's handler: the button's OnClick,
// the dialog form's forwarder, the dispatcher's export names and look-up, the call and the
// handler's first service call. Warm: the look-up cached for the module's load; cold: the
// cache emptied before every click, as after a new module load.
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>

#include "core/Dispatcher.h"
#include "core/KeywordList.h"
#include "core/ModuleLibrary.h"
#include "core/ServiceTable.h"
#include "forms/DialogForm.h"
#include "forms/FormDispatch.h"
#include "vcl/PropAccess.h"
#include "vcl/StdCtrls.h"

namespace {

int g_firstLines = 0;

struct ClickFixture {
  ClickFixture() {
    kv::LoadTranslationLists(KV_KEYWORD_BLOCK_FILE);
    kv::ServiceBodies().SetIntField = [](const char*, int) { ++g_firstLines; };
    std::ifstream in(KV_CLICK_MODULE, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string error;
    module = kv::ModuleLibrary::Load(bytes, &error);
    if (!module || kv::InitModuleLibrary(*module) != kv::ModuleBinding::Init220) throw std::runtime_error(error);
    kv::SetDispatchModule(module.get());
    form = std::make_unique<kv::TKVDialogForm>(nullptr);
    form->SetName("bench");
    form->SetDesigning(false);
    button = new vcl::TButton(form.get());
    button->SetName("b_ok");
    vcl::SetMethodProp(*button, "OnClick", vcl::TMethod{form.get(), "CompClick"});
    kv::InstallDispatchHooks(*form);
  }
  ~ClickFixture() { kv::SetDispatchModule(nullptr); }
  std::unique_ptr<kv::ModuleLibrary> module;
  std::unique_ptr<kv::TKVDialogForm> form;
  vcl::TButton* button = nullptr;
};

void BM_ClickToHandlerWarm(benchmark::State& state) {
  ClickFixture f;
  g_firstLines = 0;
  for (auto _ : state) f.button->Click();
  if (g_firstLines != static_cast<int>(state.iterations())) state.SkipWithError("the handler did not run");
}
BENCHMARK(BM_ClickToHandlerWarm);

void BM_ClickToHandlerCold(benchmark::State& state) {
  ClickFixture f;
  for (auto _ : state) {
    kv::SetDispatchModule(f.module.get());
    f.button->Click();
  }
}
BENCHMARK(BM_ClickToHandlerCold);

}  // namespace
