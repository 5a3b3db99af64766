// The page editor on a notebook with three pages: inserting before the selected page,
// renaming, deleting after the question (No changes nothing) and moving by drag, each
// change on the notebook at once and kept when the form is written and read again.
#include "design/RegisterEditDlg.h"

#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "vcl/Dialogs.h"
#include "vcl/Filer.h"
#include "vcl/TextForm.h"
#include "vcl/WidgetProbe.h"

namespace {

using vcl::TTabbedNotebook;

// The captions are read from the page objects themselves, so the checks do not depend on the list
// that the dialog shows.
std::vector<std::string> PagesOf(const TTabbedNotebook& book) {
  std::vector<std::string> pages;
  for (int i = 0; i < book.PageCount(); ++i) pages.push_back(book.Page(i)->Caption());
  return pages;
}

// The form holds a notebook with three pages and an edit field on the middle one. Questions and
// name input are answered from answerYes and names, so the tests can drive the dialog by calling
// its handlers.
class PageEditor : public ::testing::Test {
protected:
  PageEditor() {
    // Reading a form back creates components by their class names, so the classes must be
    // registered before the stream test.
    vcl::RegisterClasses({&vcl::TForm::StaticClass(), &TTabbedNotebook::StaticClass(), &vcl::TTabPage::StaticClass(),
                          &vcl::TEdit::StaticClass()});
    form->SetName("Kartei");
    book->SetName("Register");
    book->SetParent(form.get());
    book->SetBounds(0, 0, 300, 200);
    // Any pages a new notebook brings along are removed, so that exactly the three below exist.
    book->Pages()->Clear();
    for (const char* page : {"Adresse", "Notizen", "Konto"}) book->Pages()->Add(page);
    note->SetName("Notiz");
    // The page is the parent, while the form stays the owner. The field therefore moves with its
    // page and can still be found by name through the form.
    note->SetParent(book->Page(1));
    vcl::SetMessageDlgHook([this](const vcl::MessageDlgRequest& r) {
      questions.push_back(r.message);
      return answerYes ? vcl::mrYes : vcl::mrNo;
    });
    // Each call takes the next entry from names, so a test must queue one entry for each insertion
    // or renaming it triggers. The suggested text is recorded in shown.
    dialog = std::make_unique<kv::TRegisterEditDlg>(nullptr, *book, [this](const std::string& initial) {
      shown.push_back(initial);
      std::optional<std::string> name = names.front();
      names.pop_front();
      return name;
    });
    // The handler is called by hand because the dialog is not shown here, and it fills the list.
    dialog->FormShow();
  }
  // The hook is global and refers to this fixture, so it must not outlive it.
  ~PageEditor() override { vcl::SetMessageDlgHook(nullptr); }

  // The form has to come first: book and note are created with it as owner. The dialog is declared
  // after them and so is destroyed before the form and its notebook.
  std::unique_ptr<vcl::TForm> form = std::make_unique<vcl::TForm>(nullptr);
  TTabbedNotebook* book = new TTabbedNotebook(form.get());
  vcl::TEdit* note = new vcl::TEdit(form.get());
  std::unique_ptr<kv::TRegisterEditDlg> dialog;
  // An entry without a value is a cancelled input, while an empty string is a name like any other.
  std::deque<std::optional<std::string>> names;
  std::vector<std::string> shown, questions;
  bool answerYes = false;
};

TEST_F(PageEditor, ShowsThePagesWithTheFirstSelected) {
  EXPECT_EQ(dialog->Caption(), "Registerseiten");
  EXPECT_EQ(dialog->ListBox()->Items()->Text(), "Adresse\r\nNotizen\r\nKonto\r\n");
  EXPECT_EQ(dialog->ListBox()->ItemIndex(), 0);
  EXPECT_TRUE(dialog->RemoveButton()->Enabled());
  // Setting the index does not count as a click, so the handler is called to bring the notebook to
  // the same page.
  dialog->ListBox()->SetItemIndex(2);
  dialog->ListBoxClick();
  EXPECT_EQ(book->PageIndex(), 2);
  // Without a selection there is nothing to rename or remove, so both buttons go off.
  dialog->ListBox()->SetItemIndex(-1);
  dialog->ListBoxClick();
  EXPECT_FALSE(dialog->RemoveButton()->Enabled());
  EXPECT_FALSE(dialog->RenameButton()->Enabled());
}

TEST_F(PageEditor, InsertsBeforeTheSelectedPageAndRenames) {
  // The four answers are used in order: an insertion, a cancelled one, an insertion with an empty
  // name and a renaming.
  names = {std::string("Lieferung"), std::nullopt, std::string(""), std::string("Bank")};
  dialog->ListBox()->SetItemIndex(1);
  dialog->InsertClick();
  EXPECT_EQ(PagesOf(*book), (std::vector<std::string>{"Adresse", "Lieferung", "Notizen", "Konto"}));
  EXPECT_EQ(dialog->ListBox()->Items()->Count(), 4);
  dialog->InsertClick();  // cancelled
  EXPECT_EQ(book->PageCount(), 4);
  // Nothing selected: the first line is selected first; an empty name is taken.
  dialog->ListBox()->SetItemIndex(-1);
  dialog->InsertClick();
  EXPECT_EQ(PagesOf(*book)[0], "");
  // After two insertions there are five pages and Konto is the last, at index 4.
  dialog->ListBox()->SetItemIndex(4);
  dialog->RenameClick();
  // Inserting starts from an empty text, renaming from the current caption.
  EXPECT_EQ(shown, (std::vector<std::string>{"", "", "", "Konto"}));
  EXPECT_EQ(PagesOf(*book).back(), "Bank");
  // Two pages were inserted before Notizen, so it has moved from index 1 to 3 and taken its field
  // along.
  EXPECT_EQ(note->Parent(), book->Page(3));  // the controls stay on their page
}

TEST_F(PageEditor, DeletesOnlyAfterYesWithTheControlsOnThePage) {
  dialog->ListBox()->SetItemIndex(1);
  dialog->RemoveClick();
  EXPECT_EQ(questions, (std::vector<std::string>{"Wollen Sie wirklich die Seite mit allen Elementen entfernen ?"}));
  EXPECT_EQ(book->PageCount(), 3);
  EXPECT_NE(form->FindComponent("Notiz"), nullptr);
  answerYes = true;
  dialog->RemoveClick();
  EXPECT_EQ(PagesOf(*book), (std::vector<std::string>{"Adresse", "Konto"}));
  // Deleting the page also frees the field on it, although the form is its owner.
  EXPECT_EQ(form->FindComponent("Notiz"), nullptr);
  // The selection stays at index 1, where Konto has moved up.
  EXPECT_EQ(dialog->ListBox()->ItemIndex(), 1);
}

TEST_F(PageEditor, MovesThePageWithItsControlsAndTheFormKeepsTheOrder) {
  dialog->ListBox()->SetItemIndex(1);
  dialog->MoveSelectedTo(0);
  EXPECT_EQ(PagesOf(*book), (std::vector<std::string>{"Notizen", "Adresse", "Konto"}));
  EXPECT_EQ(dialog->ListBox()->ItemIndex(), 0);
  // Below the last line counts as the last place.
  dialog->MoveSelectedTo(dialog->ListBox()->Items()->Count());
  EXPECT_EQ(PagesOf(*book), (std::vector<std::string>{"Adresse", "Konto", "Notizen"}));
  EXPECT_EQ(note->Parent(), book->Page(2));
  // Writing and reading gives a second, independent form, so the order and the field's parent are
  // checked on new objects.
  std::unique_ptr<vcl::TComponent> again(vcl::ReadComponentStream(vcl::WriteComponentStream(*form)));
  auto* reread = dynamic_cast<TTabbedNotebook*>(again->FindComponent("Register"));
  ASSERT_NE(reread, nullptr);
  EXPECT_EQ(PagesOf(*reread), (std::vector<std::string>{"Adresse", "Konto", "Notizen"}));
  EXPECT_EQ(again->FindComponent("Notiz")->GetParentComponent(), reread->Page(2));
}

TEST_F(PageEditor, ADragWithinTheListMovesTheSelectedPage) {
  dialog->Show();
  // The drag needs a real widget, so the dialog is shown and pending messages are handled first.
  vcl::Application().ProcessMessages();
  vcl::SelectInWidget(*dialog->ListBox(), 0);
  // The drag starts at height 5, on the first line, and ends at height 170, which counts as the
  // last place. Adresse thus goes from index 0 to 2.
  vcl::DragInWidget(*dialog->ListBox(), 20, 5, *dialog->ListBox(), 20, 170);
  EXPECT_EQ(PagesOf(*book), (std::vector<std::string>{"Notizen", "Konto", "Adresse"}));
  EXPECT_EQ(dialog->ListBox()->ItemIndex(), 2);
  const auto png = std::filesystem::temp_directory_path() / "kv_registerseiten.png";
  ASSERT_TRUE(vcl::RenderToPng(*dialog, png.string()));
  EXPECT_GT(std::filesystem::file_size(png), 1000u);
  dialog->Hide();
}

}  // namespace
