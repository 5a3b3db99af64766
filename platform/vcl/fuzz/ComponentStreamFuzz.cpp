// libFuzzer target: any bytes as a component stream (into components and into text) and
// as a text form (into a stream).
// Build with clang and -DKV_FUZZ=ON. Nothing may crash, leak or read past the input.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <span>
#include <string_view>

#include "vcl/Buttons.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Filer.h"
#include "vcl/Forms.h"
#include "vcl/Menus.h"
#include "vcl/PaintBox.h"
#include "vcl/ScrollBox.h"
#include "vcl/StdCtrls.h"
#include "vcl/TabNotBk.h"
#include "vcl/TextForm.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vcl;
  static bool registered = [] {
    RegisterClasses({&TForm::StaticClass(), &TEdit::StaticClass(), &TLabel::StaticClass(), &TButton::StaticClass(),
                     &TWinControl::StaticClass(), &TPanel::StaticClass(), &TCheckBox::StaticClass(),
                     &TRadioButton::StaticClass(), &TGroupBox::StaticClass(), &TMemo::StaticClass(),
                     &TListBox::StaticClass(), &TComboBox::StaticClass(), &TTimer::StaticClass(),
                     &TBitBtn::StaticClass(), &TBevel::StaticClass(), &TImage::StaticClass(),
                     &TRadioGroup::StaticClass(), &TSplitter::StaticClass(), &TMainMenu::StaticClass(),
                     &TPopupMenu::StaticClass(), &TMenuItem::StaticClass(), &TTabbedNotebook::StaticClass(),
                     &TTabPage::StaticClass(), &TScrollBox::StaticClass(), &TPaintBox::StaticClass()});
    return true;
  }();
  (void)registered;
  std::span<const std::uint8_t> bytes(data, size);
  try {
    std::unique_ptr<TComponent> root(ReadComponentStream(bytes));
  } catch (const std::exception&) {
  }
  try {
    ObjectBinaryToText(bytes);
  } catch (const std::exception&) {
  }
  try {
    ObjectTextToBinary(std::string_view(reinterpret_cast<const char*>(data), size));
  } catch (const std::exception&) {
  }
  return 0;
}
