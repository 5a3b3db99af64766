// libFuzzer target for the OLE host's stored control data: the input is the ControlData
// bytes of a form's control. Reading must succeed or raise, never crash or read past the
// end; what was read must write and read back to the same class and bytes. Run:
// build-fuzz/bin/fuzz_ole_control_data.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "controls/OleControl.h"
#include "vcl/Filer.h"
#include "vcl/Forms.h"
#include "vcl/TextForm.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool registered = [] {
    vcl::RegisterClasses({&kv::TKVOLEControl::StaticClass(), &vcl::TForm::StaticClass()});
    return true;
  }();
  (void)registered;
  if (size > 1 << 16) return 0;
  static const char digits[] = "0123456789ABCDEF";
  std::string text = "object F: TForm\n  object Ole1: TKVOLEControl\n    ControlData = {";
  for (std::size_t i = 0; i < size; ++i) {
    text += digits[data[i] >> 4];
    text += digits[data[i] & 15];
  }
  text += "}\n  end\nend\n";
  std::unique_ptr<vcl::TComponent> form;
  try {
    form.reset(vcl::ReadComponentStream(vcl::ObjectTextToBinary(text)));
  } catch (const std::exception&) {
    return 0;
  }
  const auto* ole = dynamic_cast<kv::TKVOLEControl*>(form->FindComponent("Ole1"));
  if (!ole || !ole->HoldsData()) __builtin_trap();
  const std::vector<std::uint8_t> written = vcl::WriteComponentStream(*form);
  std::unique_ptr<vcl::TComponent> again(vcl::ReadComponentStream(written));
  const auto* reread = dynamic_cast<kv::TKVOLEControl*>(again->FindComponent("Ole1"));
  if (!reread || !(reread->ClassId() == ole->ClassId())) __builtin_trap();
  if (vcl::WriteComponentStream(*again) != written) __builtin_trap();
  return 0;
}
