// The tabbed notebook of the 4GL.
#include "controls/Register.h"

#include "base/AnsiCase.h"
#include "base/NumberText.h"
#include "core/KeywordList.h"
#include "core/RuntimeError.h"
#include "core/StrUtils.h"

namespace kv {
namespace {

// Turns property writes into page operations on the notebook: writing NewPage appends a page, and
// writing Order cuts a command word and an index off the text and hands what is left to Pages() as
// the name. Both setters store the written text before they act, so it reads back even when the
// operation raised an error.
constexpr std::uint16_t kRegisterLeft = 0x25, kRegisterUp = 0x26, kRegisterRight = 0x27, kRegisterDown = 0x28;

// The next word up to a blank, which is removed.
std::string CutRegisterWord(std::string& rest) {
  std::string word;
  CutUntilChar(rest, ' ', word);
  // Exactly one blank goes, so a page name written after two blanks keeps the second one.
  if (!rest.empty() && rest.front() == ' ') rest.erase(0, 1);
  return word;
}

}  // namespace

const vcl::TMetaClass& TRegister::StaticClass() {
  using R = TRegister;
  static const vcl::TMetaClass meta = vcl::MetaClassOf<R, vcl::TTabbedNotebook>("TRegister").Props({
      vcl::Prop("NewPage", &R::NewPage, &R::SetNewPage, vcl::Stored<R>{false}),
      vcl::Prop("Order", &R::Order, &R::SetOrder, vcl::Stored<R>{false}),
  });
  return meta;
}

TRegister::TRegister(vcl::TComponent* owner) : vcl::TTabbedNotebook(owner) {}

void TRegister::SetNewPage(const std::string& v) {
  m_newPage = v;
  Pages()->Add(v);
}

void TRegister::SetOrder(const std::string& v) {
  m_order = v;
  std::string rest = v;
  const std::string command = base::AnsiLowerCase(TranslateToEnglish(CutRegisterWord(rest)));
  if (command != "insertpage" && command != "deletepage" && command != "newpagename")
    throw RuntimeError("unbekannter Befehl");
  // Read only after the command word was accepted: an unknown command raises its own error before
  // the number is looked at.
  const int index = base::StrToInt(CutRegisterWord(rest));
  if (command == "insertpage") Pages()->Insert(index, rest);
  else if (command == "deletepage") Pages()->Delete(index);
  else Pages()->Put(index, rest);
}

void TRegister::KeyDown(std::uint16_t& key, vcl::TShiftState shift) {
  vcl::TTabbedNotebook::KeyDown(key, shift);
  const int count = PageCount();
  if (count > 0) {
    // Adding count - 1 keeps the left side of % from going negative: on page 0 of 4, (0 + 3) % 4
    // gives 3, while -1 % 4 would be -1. The test for count > 0 also keeps % from dividing by
    // zero.
    if (key == kRegisterLeft || key == kRegisterUp) SetPageIndex((PageIndex() + count - 1) % count);
    else if (key == kRegisterRight || key == kRegisterDown) SetPageIndex((PageIndex() + 1) % count);
  }
  key = 0;
}

}  // namespace kv
