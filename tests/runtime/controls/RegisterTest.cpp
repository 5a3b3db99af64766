// The tabbed notebook: page commands with their errors, NewPage, the arrow keys and the
// page-change forwarder's AllowChange.
#include <gtest/gtest.h>

#include <functional>

#include "controls/Register.h"
#include "runtime/controls/ControlsFixture.h"

namespace controlstest {
namespace {

// The bracketed text stands for "nothing was thrown". It equals no expected message, and a test
// may also compare against it to demand just any error.
std::string RegisterMessageOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(kein Fehler)";
}

class Register : public ControlsFixture {
protected:
  void SetUp() override {
    ControlsFixture::SetUp();
    book = Make<kv::TRegister>(form, "reg");
    vcl::TStringList pages;
    pages.Add("A");
    pages.Add("B");
    // `Assign` copies the lines, so the local list may end with this method.
    book->Pages()->Assign(pages);
  }
  // Comma text puts entries with blanks in quotes, which is why "Neue Seite" appears quoted in the
  // expected values.
  std::string Pages() const { return book->Pages()->CommaText(); }
  kv::TRegister* book = nullptr;
};

TEST_F(Register, PageCommandsInsertRenameDeleteAndAppend) {
  // Indexes count from 0, so 1 inserts before B. Everything behind the index is the caption,
  // blanks included.
  Set(*book, "Befehl", "seiteeinfügen 1 Neue Seite");
  EXPECT_EQ(Pages(), "A,\"Neue Seite\",B");
  // The double blank must survive, so the caption is taken as it stands and not put together from
  // words.
  Set(*book, "Befehl", "newpagename 0 Start  hier");
  EXPECT_EQ(book->Pages()->Get(0), "Start  hier");
  Set(*book, "Befehl", "SeiteLöschen 1");
  EXPECT_EQ(Pages(), "\"Start  hier\",B");
  Set(*book, "NeueSeite", "C");
  EXPECT_EQ(book->Pages()->Get(2), "C");
  EXPECT_EQ(Get(*book, "NeueSeite"), "C");
  // Adding a page through NeueSeite leaves the last command readable.
  EXPECT_EQ(Get(*book, "Befehl"), "SeiteLöschen 1");
}

TEST_F(Register, BadCommandsAndIndexesRaise) {
  // With two pages the highest index is 1. The message names the index that was asked for, not the
  // limit.
  EXPECT_EQ(RegisterMessageOf([&] { Set(*book, "Befehl", "deletepage 5"); }), "Listenindex überschreitet das Maximum (5)");
  EXPECT_EQ(RegisterMessageOf([&] { Set(*book, "Befehl", "insertpage 3 X"); }), "Listenindex überschreitet das Maximum (3)");
  EXPECT_EQ(RegisterMessageOf([&] { Set(*book, "Befehl", "blättern 1"); }), "unbekannter Befehl");
  // Only the fact that a non-numeric index raises is fixed here, not the wording.
  EXPECT_NE(RegisterMessageOf([&] { Set(*book, "Befehl", "deletepage eins"); }), "(kein Fehler)");
  EXPECT_EQ(Pages(), "A,B");
}

TEST_F(Register, ArrowKeysStepThroughThePagesWithWrapAroundAndAreUsedUp) {
  struct KeyCase {
    std::uint16_t key;
    int from, to;
  };
  // These are the Windows key codes: right and down go forward, left and up go back. Right on the
  // last page wraps to 0, left on page 0 wraps to 1.
  for (const KeyCase& c : {KeyCase{0x27, 1, 0}, KeyCase{0x28, 0, 1}, KeyCase{0x25, 0, 1}, KeyCase{0x26, 1, 0}}) {
    book->SetPageIndex(c.from);
    // `KeyDown` takes the key by reference and sets it to 0 once used, so a changeable copy is
    // needed.
    std::uint16_t key = c.key;
    book->KeyDown(key, {});
    EXPECT_EQ(book->PageIndex(), c.to) << c.key;
    EXPECT_EQ(key, 0);
  }
  std::uint16_t other = 'X';
  book->KeyDown(other, {});
  EXPECT_EQ(other, 0);
}

TEST_F(Register, HandlerThatClearsAllowChangeKeepsThePage) {
  int askedFor = -1;
  // The hook runs while the change is still pending: `NewTab` already names page 1, and clearing
  // the flag keeps the book on page 0.
  form->EventHook = [&](kv::TKVDialogForm&, vcl::TObject*, const std::string& event) {
    if (event != "PageChange") return;
    askedFor = book->NewTab();
    book->SetAllowChange(false);
  };
  // This handler carries the book's event to the form, whose forwarder calls the hook and hands
  // the answer back through `allow`.
  book->OnChange() = vcl::TPageChangeEvent([&](vcl::TObject* s, int tab, bool& allow) { form->CompPageChange(s, tab, allow); });
  book->SetPageIndex(1);
  EXPECT_EQ(askedFor, 1);
  EXPECT_EQ(book->PageIndex(), 0);
  // The hook refers to a local variable and must be gone before the test ends. Without it the same
  // change succeeds and the flag reads True, so the earlier refusal held for one change only.
  form->EventHook = nullptr;
  book->SetPageIndex(1);
  EXPECT_EQ(book->PageIndex(), 1);
  EXPECT_EQ(Get(*book, "ErlaubeWechsel"), "True");
}

}  // namespace
}  // namespace controlstest
