// TTabbedNotebook: pages as unnamed children in streams, the page list, page changes that a
// handler may refuse, and the tab bar.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "vcl/Filer.h"
#include "vcl/Forms.h"
#include "vcl/PropAccess.h"
#include "vcl/StdCtrls.h"
#include "vcl/TabNotBk.h"
#include "vcl/TextForm.h"
#include "vcl/WidgetProbe.h"
#include "vcl/WindowCapture.h"

namespace {

using namespace vcl;

class TBookForm : public TForm {
public:
  KV_CLASS(TBookForm)
  explicit TBookForm(TComponent* owner) : TForm(owner) {}
  void BuchChange(TObject*, int newTab, bool& allow) {
    asked.push_back(newTab);
    allow = newTab != 2;
  }
  std::vector<int> asked;
};

const TMetaClass& TBookForm::StaticClass() {
  static const TMetaClass meta =
      MetaClassOf<TBookForm, TForm>("TBookForm").Methods({Method("BuchChange", &TBookForm::BuchChange)});
  return meta;
}

constexpr const char* kBookForm =
    "object Karten: TBookForm\n"
    "  Left = 0\n"
    "  Top = 0\n"
    "  Width = 400\n"
    "  Height = 300\n"
    "  Font.Charset = DEFAULT_CHARSET\n"
    "  Font.Color = clWindowText\n"
    "  Font.Height = -11\n"
    "  Font.Name = 'MS Sans Serif'\n"
    "  Font.Style = []\n"
    "  object Buch: TTabbedNotebook\n"
    "    Left = 8\n"
    "    Top = 8\n"
    "    Width = 300\n"
    "    Height = 200\n"
    "    TabOrder = 0\n"
    "    PageIndex = 1\n"
    "    TabFont.Charset = DEFAULT_CHARSET\n"
    "    TabFont.Color = clBtnText\n"
    "    TabFont.Height = -11\n"
    "    TabFont.Name = 'MS Sans Serif'\n"
    "    TabFont.Style = []\n"
    "    OnChange = BuchChange\n"
    "    object TTabPage\n"
    "      Left = 4\n"
    "      Top = 24\n"
    "      Caption = 'Adresse'\n"
    "      object Name1: TLabel\n"
    "        Left = 8\n"
    "        Top = 8\n"
    "        Width = 40\n"
    "        Height = 13\n"
    "        Caption = 'Name'\n"
    "      end\n"
    "    end\n"
    "    object TTabPage\n"
    "      Left = 4\n"
    "      Top = 24\n"
    "      Caption = 'Konto'\n"
    "    end\n"
    "    object TTabPage\n"
    "      Left = 4\n"
    "      Top = 24\n"
    "      Caption = 'Gesperrt'\n"
    "    end\n"
    "  end\n"
    "end\n";

class Notebooks : public ::testing::Test {
protected:
  void SetUp() override {
    RegisterClasses({&TBookForm::StaticClass(), &TTabbedNotebook::StaticClass(), &TTabPage::StaticClass(),
                     &TLabel::StaticClass()});
  }
};

TEST_F(Notebooks, PagesReadFromAStreamReplaceTheDefaultPage) {
  std::unique_ptr<TComponent> root(ReadComponentStream(ObjectTextToBinary(kBookForm)));
  auto& form = static_cast<TBookForm&>(*root);
  auto* book = static_cast<TTabbedNotebook*>(form.FindComponent("Buch"));
  ASSERT_NE(book, nullptr);
  ASSERT_EQ(book->PageCount(), 3);
  EXPECT_EQ(book->Pages()->Text(), "Adresse\r\nKonto\r\nGesperrt\r\n");
  EXPECT_EQ(book->PageIndex(), 1);
  EXPECT_EQ(GetPropText(*book, "ActivePage"), "Konto");
  EXPECT_FALSE(book->Page(0)->Visible());
  EXPECT_TRUE(book->Page(1)->Visible());
  EXPECT_EQ(form.FindComponent("Name1")->GetParentComponent(), book->Page(0));
  EXPECT_TRUE(form.asked.empty());
  EXPECT_EQ(ObjectBinaryToText(WriteComponentStream(form)), kBookForm);
}

TEST_F(Notebooks, HandlerMayRefuseAPageChange) {
  std::unique_ptr<TComponent> root(ReadComponentStream(ObjectTextToBinary(kBookForm)));
  auto& form = static_cast<TBookForm&>(*root);
  auto* book = static_cast<TTabbedNotebook*>(form.FindComponent("Buch"));
  form.Show();
  Application().ProcessMessages();
  WidgetState s = ProbeWidget(*book);
  EXPECT_EQ(s.items, (std::vector<std::string>{"Adresse", "Konto", "Gesperrt"}));
  EXPECT_EQ(s.itemIndex, 1);

  SelectInWidget(*book, 0);
  EXPECT_EQ(book->PageIndex(), 0);
  EXPECT_TRUE(ProbeWidget(*book->Page(0)).visible);
  SelectInWidget(*book, 2);  // refused
  EXPECT_EQ(book->PageIndex(), 0);
  EXPECT_EQ(ProbeWidget(*book).itemIndex, 0);
  EXPECT_EQ(form.asked, (std::vector<int>{0, 2}));
}

// A tab the user picks raises OnClick after the page change, so the handler sees the page the
// user went to; a refused change is clicked too and still shows the page before. The program
// choosing a page clicks nothing.
TEST_F(Notebooks, ATabTheUserPicksRaisesOnClickAfterThePageChange) {
  std::unique_ptr<TComponent> root(ReadComponentStream(ObjectTextToBinary(kBookForm)));
  auto& form = static_cast<TBookForm&>(*root);
  auto* book = static_cast<TTabbedNotebook*>(form.FindComponent("Buch"));
  std::vector<int> clicked;
  book->OnClick() = TNotifyEvent([&](TObject*) { clicked.push_back(book->PageIndex()); });
  form.Show();
  Application().ProcessMessages();

  SelectInWidget(*book, 0);
  SelectInWidget(*book, 2);  // refused
  book->SetPageIndex(1);
  SetPropText(*book, "ActivePage", "Adresse");
  EXPECT_EQ(clicked, (std::vector<int>{0, 0}));
  EXPECT_EQ(form.asked, (std::vector<int>{0, 2, 1, 0}));
}

// The tabs take a renamed page's caption; the page shown chosen again leaves them as they are.
TEST_F(Notebooks, TabsFollowRenamedPagesAndStayWhenTheShownPageIsChosenAgain) {
  std::unique_ptr<TComponent> root(ReadComponentStream(ObjectTextToBinary(kBookForm)));
  auto& form = static_cast<TBookForm&>(*root);
  auto* book = static_cast<TTabbedNotebook*>(form.FindComponent("Buch"));
  form.Show();
  Application().ProcessMessages();
  book->Pages()->Put(2, "Entsperrt");
  book->SetActivePage("Konto");
  WidgetState s = ProbeWidget(*book);
  EXPECT_EQ(s.items, (std::vector<std::string>{"Adresse", "Konto", "Entsperrt"}));
  EXPECT_EQ(s.itemIndex, 1);
  book->SetActivePage("Adresse");
  EXPECT_EQ(ProbeWidget(*book).itemIndex, 0);
}

TEST_F(Notebooks, PageListInsertsDeletesAndRenamesPages) {
  TForm form(nullptr);
  auto* book = new TTabbedNotebook(&form);
  book->SetParent(&form);
  TStrings& pages = *book->Pages();
  EXPECT_EQ(pages.Text(), "Default\r\n");
  pages.Put(0, "A");
  pages.Add("B");
  pages.Insert(1, "Neue Seite");
  EXPECT_EQ(pages.Text(), "A\r\nNeue Seite\r\nB\r\n");
  pages.Delete(0);
  EXPECT_EQ(pages.Text(), "Neue Seite\r\nB\r\n");
  EXPECT_THROW(pages.Delete(5), EStringListError);
  book->SetPageIndex(1);
  EXPECT_EQ(book->ActivePage(), "B");
  book->SetPageIndex(7);  // no such page: stays
  EXPECT_EQ(book->PageIndex(), 1);
  pages.Delete(1);
  EXPECT_EQ(book->PageIndex(), 0);
  EXPECT_EQ(book->Page(0)->Parent(), book);
}

// The pixels of the notebook's tab strip as the form paints it now.
std::vector<TColor> TabStrip(TForm& form, const TTabbedNotebook& book) {
  Application().ProcessMessages();
  std::unique_ptr<TBitmap> image = CaptureWindowBitmap(form, Rect(0, 0, form.Width(), form.Height()));
  std::vector<TColor> pixels;
  for (int y = book.Top(); y < book.Top() + 24; ++y)
    for (int x = book.Left(); x < book.Left() + book.Width(); ++x) pixels.push_back(image->Canvas()->Pixel(x, y));
  return pixels;
}

}  // namespace

// The tab strip of one page choice paints pixel for pixel alike whenever it shows again, and
// another choice changes the tabs it selects and leaves: the tabs' drawn looks follow their
// state and place.
TEST_F(Notebooks, TheTabStripOfOneChoicePaintsAlikeAndAnotherChoiceShows) {
  std::unique_ptr<TComponent> root(ReadComponentStream(ObjectTextToBinary(kBookForm)));
  auto& form = static_cast<TBookForm&>(*root);
  auto* book = static_cast<TTabbedNotebook*>(form.FindComponent("Buch"));
  form.Show();
  const auto strip = [&] { return TabStrip(form, *book); };
  book->SetActivePage("Adresse");
  const std::vector<TColor> first = strip();
  book->SetActivePage("Konto");
  const std::vector<TColor> second = strip();
  book->SetActivePage("Adresse");
  EXPECT_EQ(strip(), first);
  book->SetActivePage("Konto");
  EXPECT_EQ(strip(), second);
  ASSERT_EQ(first.size(), second.size());
  int differing = 0;
  for (std::size_t i = 0; i < first.size(); ++i) differing += first[i] != second[i] ? 1 : 0;
  EXPECT_GT(differing, 50);
}

// The page shown chosen again after its tab font changed shows the tabs in that font; back to
// the font they had, they paint as before.
TEST_F(Notebooks, TheShownPageChosenAgainShowsTheTabsInTheirFont) {
  std::unique_ptr<TComponent> root(ReadComponentStream(ObjectTextToBinary(kBookForm)));
  auto& form = static_cast<TBookForm&>(*root);
  auto* book = static_cast<TTabbedNotebook*>(form.FindComponent("Buch"));
  form.Show();
  const auto strip = [&] { return TabStrip(form, *book); };
  book->SetActivePage("Konto");
  const std::vector<TColor> plain = strip();
  book->SetActivePage("Konto");
  EXPECT_EQ(strip(), plain);
  book->TabFont()->SetStyle({fsBold});
  book->SetActivePage("Konto");
  const std::vector<TColor> bold = strip();
  EXPECT_NE(bold, plain);
  book->TabFont()->SetHeight(-16);
  book->SetActivePage("Konto");
  EXPECT_NE(strip(), bold);
  book->TabFont()->SetHeight(-11);
  book->TabFont()->SetStyle({});
  book->SetActivePage("Konto");
  EXPECT_EQ(strip(), plain);
}
