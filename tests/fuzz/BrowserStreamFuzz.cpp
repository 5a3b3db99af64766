// libFuzzer target: any bytes as a component stream, or as a text form made into one, read
// into the run-time's grids (the table browser and the text grid) beside the class
// library's controls. Nothing may crash, leak or read past the input; the box of a binding
// that finds no data file is answered at once.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "controls/Grid.h"
#include "data/DBBrowser.h"
#include "vcl/Dialogs.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Filer.h"
#include "vcl/Forms.h"
#include "vcl/Grids.h"
#include "vcl/StdCtrls.h"
#include "vcl/TextForm.h"

namespace {

void ReadBrowserStream(std::span<const std::uint8_t> bytes) {
  try {
    std::unique_ptr<vcl::TComponent> root(vcl::ReadComponentStream(bytes));
  } catch (const std::exception&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vcl;
  static bool registered = [] {
    RegisterClasses({&TForm::StaticClass(), &TEdit::StaticClass(), &TLabel::StaticClass(), &TPanel::StaticClass(),
                     &TStringGrid::StaticClass(), &TDrawGrid::StaticClass(), &kv::TDBBrowser::StaticClass(),
                     &kv::TGrid::StaticClass()});
    SetMessageDlgHook([](const MessageDlgRequest&) { return mrOk; });
    Application().SetExceptionBox([](const std::string&, const std::string&) {});
    return true;
  }();
  (void)registered;
  std::span<const std::uint8_t> bytes(data, size);
  ReadBrowserStream(bytes);
  try {
    const std::vector<std::uint8_t> binary =
        ObjectTextToBinary(std::string_view(reinterpret_cast<const char*>(data), size));
    ReadBrowserStream(binary);
  } catch (const std::exception&) {
  }
  return 0;
}
