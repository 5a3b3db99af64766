// The tree control through the property binding, as modules use it: items, selection,
// tree commands and list commands, the outline's failures and loading that adds nothing
// half; then offscreen pictures of the rows a colour handler paints.
#include <gtest/gtest.h>

#include <functional>

#include "controls/Tree.h"
#include "core/RuntimeError.h"
#include "runtime/controls/ControlsFixture.h"
#include "vcl/DragDrop.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "vcl/WidgetProbe.h"
#include "vcl/WindowCapture.h"

namespace controlstest {
namespace {

// Exercises the tree as a list of lines whose leading tabs give the depth, and as a picture with
// rows 16 pixels high. Three numberings meet here: Lines counts from 0 over all items,
// EintragIndex from 1 over all items, and Row from 0 over the visible rows alone. Tree drives
// properties and commands without showing the form, while TreePictures adds fixed bounds and reads
// single pixels from captures. TreeMessageOf turns an expected exception into a comparable text.
std::string TreeMessageOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(kein Fehler)";
}

class Tree : public ControlsFixture {
protected:
  void SetUp() override {
    ControlsFixture::SetUp();
    tree = Make<kv::TKVTree>(form, "baum");
  }
  // Returns every item, hidden ones included, with its depth as leading tabs, so one comparison
  // checks both order and nesting.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    for (int i = 0; i < tree->Lines()->Count(); ++i) lines.push_back(tree->Lines()->Get(i));
    return lines;
  }
  kv::TKVTree* tree = nullptr;
};

TEST_F(Tree, ChildBelowTheTopIsHiddenUntilTheTreeOpens) {
  Set(*tree, "NeuerEintrag", "A");
  Set(*tree, "NeuerEintrag", "\tB");
  Set(*tree, "EintragIndex", "2");
  EXPECT_EQ(Get(*tree, "EintragIndex"), "1");  // B is hidden: its parent is selected
  EXPECT_EQ(Get(*tree, "Eintrag"), "A");
  EXPECT_EQ(Get(*tree, "Knoten"), "-1");
  Set(*tree, "Befehl", "Baumöffnen");
  Set(*tree, "EintragIndex", "2");
  EXPECT_EQ(Get(*tree, "Eintrag"), "\tB");
  EXPECT_EQ(Get(*tree, "Knoten"), "0");
  Set(*tree, "EintragIndex", "1");
  // The item is searched by its text without the tab, although reading the property gives the tab
  // as well. B is item 2 and, with the tree open, row 1.
  Set(*tree, "Eintrag", "B");
  EXPECT_EQ(tree->Row(), 1);
  EXPECT_EQ(Get(*tree, "EintragZahl"), "2");
  EXPECT_EQ(Get(*tree, "Befehl"), "");  // tree commands are not kept
}

// The new child goes behind the existing child B and before C, with one tab more than its parent
// A. Index 0 is accepted here and leads to the first item.
TEST_F(Tree, NewChildGoesLastUnderTheSelectedItem) {
  for (const char* line : {"A", "\tB", "C"}) Set(*tree, "NeuerEintrag", line);
  Set(*tree, "EintragIndex", "0");
  Set(*tree, "NeuesKind", "D");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"A", "\tB", "\tD", "C"}));
  EXPECT_EQ(Get(*tree, "NeuesKind"), "D");
}

TEST_F(Tree, ItemUnderACollapsedItemSelectsThatLinesItem) {
  // The line's position names the item; the row of that number would be C's sibling.
  for (const char* line : {"A", "\tB", "C"}) Set(*tree, "NeuerEintrag", line);
  Set(*tree, "Eintrag", "C");
  EXPECT_EQ(Get(*tree, "EintragIndex"), "3");
  EXPECT_EQ(Get(*tree, "Eintrag"), "C");
  // A text that is not found leaves the selection where it was.
  Set(*tree, "Eintrag", "fehlt");
  EXPECT_EQ(Get(*tree, "EintragIndex"), "3");
}

// Five items in two branches: all five rows show when open, A and B alone when closed. Opening
// everything under A gives A, A1, A11 and B, thus 4 rows.
TEST_F(Tree, OpenAndCloseCommandsInBothLanguages) {
  for (const char* line : {"A", "\tA1", "\t\tA11", "B", "\tB1"}) Set(*tree, "NeuerEintrag", line);
  Set(*tree, "Befehl", "opentree");
  EXPECT_EQ(tree->RowCount(), 5);
  Set(*tree, "Befehl", "Baumschliessen");
  EXPECT_EQ(tree->RowCount(), 2);
  Set(*tree, "EintragIndex", "1");
  Set(*tree, "Befehl", "Nachfolgendeöffnen");
  EXPECT_EQ(tree->RowCount(), 4);
  Set(*tree, "Befehl", "SCHLIESSEN");
  EXPECT_EQ(tree->RowCount(), 2);
  Set(*tree, "Befehl", "open");
  EXPECT_EQ(Get(*tree, "Aufgeklappt"), "True");
  EXPECT_EQ(tree->RowCount(), 4);  // A1 stayed expanded under the closed A
  // A hidden item cannot be selected directly, so the first attempt lands on B. Expanding B makes
  // B1 visible, and the same index then reaches it.
  Set(*tree, "EintragIndex", "5");  // B1, hidden: B is selected
  Set(*tree, "Aufgeklappt", "True");
  Set(*tree, "EintragIndex", "5");
  Set(*tree, "Aufgeklappt", "True");  // a leaf may be expanded
  EXPECT_EQ(Get(*tree, "Aufgeklappt"), "True");
}

TEST_F(Tree, OtherWordsAreListCommands) {
  for (const char* line : {"A", "B"}) Set(*tree, "NeuerEintrag", line);
  // Case matters for this word: "opentree" is a tree command, but in capitals it falls through to
  // the list commands, which do not know it. Unlike a tree command, a list command that succeeds
  // stays readable in the property.
  EXPECT_EQ(TreeMessageOf([&] { Set(*tree, "Befehl", "OPENTREE"); }), "Befehl unbekannt");
  Set(*tree, "Befehl", "leeren");
  EXPECT_EQ(Get(*tree, "Befehl"), "leeren");
  EXPECT_EQ(Get(*tree, "EintragZahl"), "0");
  EXPECT_EQ(Get(*tree, "Eintrag"), "");
  EXPECT_EQ(Get(*tree, "Knoten"), "0");
  EXPECT_EQ(Get(*tree, "Aufgeklappt"), "False");
}

// Lines to fill the tree with, then the one assignment that has to fail and the exact text of its
// error.
struct TreeFault {
  std::vector<const char*> lines;
  const char* property;
  const char* value;
  const char* message;
};

// Depth may grow by one level at most from line to line, and the first line may have none: two
// tabs under A fail, and so does one tab in an empty tree. The index errors differ in text: a
// negative index or 0 in an empty tree is an invalid selection, one past the last item an invalid
// outline index.
TEST_F(Tree, FailuresCarryTheOutlinesTexts) {
  const TreeFault faults[] = {
      {{"A"}, "EintragIndex", "-1", "Ungültige Auswahl"},
      {{}, "EintragIndex", "0", "Ungültige Auswahl"},
      {{"A"}, "EintragIndex", "2", "Ungültiger Gliederungsindex"},
      {{}, "Befehl", "Öffnen", "Ungültiger Gliederungsindex"},
      {{}, "Aufgeklappt", "True", "Ungültiger Gliederungsindex"},
      {{"A"}, "NeuerEintrag", "\t\tzu tief", "Fehler beim Dateiladen "},
      {{}, "NeuerEintrag", "\tohne Eltern", "Fehler beim Dateiladen "},
      {{"A"}, "EintragZahl", "3", "Eigenschaft kann nicht gesetzt werden"},
      {{"A"}, "Knoten", "3", "Eigenschaft kann nicht gesetzt werden"},
  };
  for (const TreeFault& f : faults) {
    tree->ClearItems();
    for (const char* line : f.lines) Set(*tree, "NeuerEintrag", line);
    EXPECT_EQ(TreeMessageOf([&] { Set(*tree, f.property, f.value); }), f.message) << f.property << " " << f.value;
    // A refused assignment neither adds nor removes an item.
    EXPECT_EQ(tree->ItemCount(), static_cast<int>(f.lines.size()));
  }
  for (const char* line : {"A", "\tB", "\t\tC"}) Set(*tree, "NeuerEintrag", line);
  // The last fault left its single A in the tree, so the items are now A, A, B and C. Item 3 is B,
  // and expanding it fails because the second A above it is still collapsed.
  EXPECT_EQ(TreeMessageOf([&] { tree->Expand(3); }), "Elternknoten muß expandiert sein");
}

TEST_F(Tree, LoadedLinesWithABadDepthAddNothing) {
  for (const char* line : {"alt", "\tkind"}) Set(*tree, "NeuerEintrag", line);
  // A leading blank counts as one level just like a tab, which is why " drei" is read back with a
  // tab.
  WriteBytes(dir / "gut.txt", "eins\r\n\tzwei\r\n drei\r\nvier\r\n");
  WriteBytes(dir / "schlecht.txt", "eins\r\n\tzwei\r\n\t\t\tzu tief\r\n");
  // The bad depth comes in the third line, after two good ones. The old items must survive, so the
  // replacement may not begin before the whole file has been checked.
  EXPECT_EQ(TreeMessageOf([&] { tree->LoadFromFile((dir / "schlecht.txt").string()); }), "Fehler beim Dateiladen ");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"alt", "\tkind"}));
  tree->LoadFromFile((dir / "gut.txt").string());
  EXPECT_EQ(Lines(), (std::vector<std::string>{"eins", "\tzwei", "\tdrei", "vier"}));
  vcl::TStringList bad;
  bad.Add("\tohne Eltern");
  // Assigning to the lines follows the same rule as loading a file: all lines or none.
  EXPECT_EQ(TreeMessageOf([&] { tree->Lines()->Assign(bad); }), "Fehler beim Dateiladen ");
  EXPECT_EQ(tree->ItemCount(), 4);
}

TEST_F(Tree, StretchesPicturesOnlyAndStoresTheCellProperties) {
  EXPECT_EQ(tree->Options(), vcl::TOutlineOptions{vcl::ooStretchBitmaps});
  EXPECT_EQ(tree->OutlineStyle(), vcl::osTreePictureText);
  for (const char* p : {"CellFont", "CellColor", "CellBitmap", "CellRow", "CellValue", "OnCalcCellColors"})
    EXPECT_NE(vcl::FindPropPath(*tree, p).prop, nullptr) << p;
}

// ---- pictures ----

class TreePictures : public Tree {
protected:
  // The tree sits at the form's corner with a fixed size, so the pixel positions in the tests can
  // be worked out from the row height alone.
  void SetUp() override {
    Tree::SetUp();
    form->SetBounds(0, 0, 300, 200);
    tree->SetBounds(0, 0, 200, 120);
  }
  // Captures the tree anew on each call, so the pixel shows the selection and handler results of
  // that moment.
  vcl::TColor PixelAt(int x, int y) {
    std::unique_ptr<vcl::TBitmap> shot = vcl::CaptureWindowBitmap(*tree, vcl::Rect(0, 0, tree->Width(), tree->Height()));
    return shot->Canvas()->Pixel(x, y);
  }
  // Text area of a row: right of the picture (level 1, no root line: x 0..15), a few pixels in.
  static constexpr int kTextAreaX = 17;
};

TEST_F(TreePictures, HandlerColoursTheTextAreaExceptOnTheSelectedRow) {
  for (const char* line : {"Frei", "Gesperrt"}) Set(*tree, "NeuerEintrag", line);
  // The handler ignores its arguments and works through the tree: it reads the value of the cell
  // being painted and sets the colour for that cell.
  tree->OnCalcCellColors() = vcl::TCalcCellColorsEvent([this](vcl::TObject*, vcl::TGridColumn*, vcl::TGridDrawState, bool, vcl::TFont*, vcl::TBrush*) {
    if (tree->CellValue() == "Gesperrt") tree->SetCellColor(vcl::clRed);
  });
  form->Show();
  Set(*tree, "EintragIndex", "1");
  // Row 1 covers y 16 to 31, so this is one pixel below its top.
  EXPECT_EQ(PixelAt(kTextAreaX, 16 + 1), vcl::clRed);
  const vcl::TColor highlight = PixelAt(kTextAreaX, 1);  // the selected "Frei"
  // x 150 lies behind the short text, so the highlight covers the text area and not the full width
  // of the row.
  EXPECT_NE(highlight, PixelAt(150, 1));
  // With the selection on the second row its highlight wins over the red, and the first row
  // returns to the plain background.
  Set(*tree, "EintragIndex", "2");
  EXPECT_EQ(PixelAt(kTextAreaX, 16 + 1), highlight);
  EXPECT_EQ(PixelAt(kTextAreaX, 1), PixelAt(150, 1));
}

TEST_F(TreePictures, CellBitmapIsStretchedToThePictureSquare) {
  auto* image = Make<vcl::TImage>(form, "bild");
  // Placed right of the tree, which ends at x 200.
  image->SetBounds(250, 0, 4, 4);
  vcl::TBitmap blue;
  blue.SetSize(4, 4);
  blue.Canvas()->Brush()->SetColor(vcl::clBlue);
  blue.Canvas()->FillRect(vcl::Rect(0, 0, 4, 4));
  vcl::EncodedImage encoded{vcl::GraphicKind::Bitmap, blue.Bytes()};
  image->Picture()->SetGraphic(encoded);
  Set(*tree, "NeuerEintrag", "Bild");
  Set(*tree, "NeuerEintrag", "ohne");
  tree->OnCalcCellColors() = vcl::TCalcCellColorsEvent([this](vcl::TObject*, vcl::TGridColumn*, vcl::TGridDrawState, bool, vcl::TFont*, vcl::TBrush*) {
    if (tree->CellRow() == 0) tree->SetCellBitmap("bild");
  });
  form->Show();
  // Both corners of the 16 by 16 square are blue, which a picture of 4 by 4 left at its own size
  // could not reach. The second row, given no picture, stays without blue.
  EXPECT_EQ(PixelAt(0, 0), vcl::clBlue);
  EXPECT_EQ(PixelAt(15, 15), vcl::clBlue);
  EXPECT_NE(PixelAt(15, 16 + 15), vcl::clBlue);
}

TEST_F(TreePictures, CellBitmapIsFoundThroughTheFinderOnOtherForms) {
  // The image belongs to the other form, so looking on the tree's own form is not enough.
  auto* image = Make<vcl::TImage>(other, "logo");
  vcl::TBitmap green;
  green.SetSize(2, 2);
  green.Canvas()->Brush()->SetColor(vcl::clLime);
  green.Canvas()->FillRect(vcl::Rect(0, 0, 2, 2));
  image->Picture()->SetGraphic(vcl::EncodedImage{vcl::GraphicKind::Bitmap, green.Bytes()});
  for (const char* line : {"Eins", "Zwei", "Drei"}) Set(*tree, "NeuerEintrag", line);
  tree->OnCalcCellColors() = vcl::TCalcCellColorsEvent([this](vcl::TObject*, vcl::TGridColumn*, vcl::TGridDrawState, bool, vcl::TFont*, vcl::TBrush*) {
    // Indexed by the row being painted, with one name for each of the three items; a further item
    // would need a further name. The first two must lead to the same image, with and without the
    // prefix.
    static const char* const kNames[] = {"logo", "Andere___logo", "fehlt"};
    tree->SetCellBitmap(kNames[tree->CellRow()]);
  });
  form->Show();
  EXPECT_EQ(PixelAt(8, 8), vcl::clLime);
  EXPECT_EQ(PixelAt(8, 16 + 8), vcl::clLime);
  EXPECT_NE(PixelAt(8, 32 + 8), vcl::clLime);  // no such image: the usual picture
}

TEST_F(Tree, AutomaticDragAfterADoubleClickSelectsThenWaitsForTheThreshold) {
  for (const char* line : {"Eins", "Zwei", "Drei"}) Set(*tree, "NeuerEintrag", line);
  tree->SetBounds(0, 0, 200, 120);
  // y 37 divided by the row height 16 gives row 2, thus item 3; y 21 below gives row 1, thus item
  // 2.
  tree->DblClick(30, 32 + 5);
  EXPECT_EQ(tree->ItemIndex(), 3);
  EXPECT_EQ(vcl::DragSource(), nullptr);  // manual drag mode: no drag
  tree->SetDragMode(vcl::dmAutomatic);
  tree->DblClick(30, 16 + 5);
  EXPECT_EQ(tree->ItemIndex(), 2);
  EXPECT_EQ(vcl::DragSource(), tree);
  // The tree is registered as the source, but the drag is not active until the mouse has moved far
  // enough.
  EXPECT_FALSE(vcl::DragActive());
  // The waiting drag is kept outside the tree, so it is ended here and does not reach into later
  // tests.
  vcl::CancelDrag();
}

// A person's press on a row of a tree with automatic dragging: the row is chosen at once,
// the drag begins only when the mouse has moved past the threshold, and a control that takes
// the tree gets the drop. A press released where it began stays a click.
TEST_F(TreePictures, AutomaticDragFromAMousePressSelectsThenStartsPastTheThreshold) {
  for (const char* line : {"Eins", "Zwei", "Drei"}) Set(*tree, "NeuerEintrag", line);
  tree->SetDragMode(vcl::dmAutomatic);
  auto* target = new vcl::TListBox(form);
  target->SetParent(form);
  target->SetBounds(210, 0, 80, 120);
  std::vector<std::string> log;
  tree->OnStartDrag() = vcl::TStartDragEvent([&](vcl::TObject*, vcl::TObject*&) {
    log.push_back("start bei " + std::to_string(tree->ItemIndex()));
  });
  tree->OnEndDrag() = vcl::TEndDragEvent([&](vcl::TObject*, vcl::TObject* to, int, int) {
    log.push_back(to == target ? "ende am Ziel" : "ende ohne Ziel");
  });
  // Accepts the tree as source and nothing else; the drop handler runs only after such an
  // acceptance.
  target->OnDragOver() = vcl::TDragOverEvent([&](vcl::TObject*, vcl::TObject* from, int, int, vcl::TDragState, bool& accept) {
    accept = from == tree;
  });
  target->OnDragDrop() = vcl::TDragDropEvent([&](vcl::TObject*, vcl::TObject* from, int, int) {
    log.push_back(from == tree ? "abgelegt vom Baum" : "abgelegt von anderswo");
  });
  form->HandleNeeded();  // the form is made visible; shown it needs its window
  form->Show();
  vcl::Application().ProcessMessages();
  vcl::DragInWidget(*tree, 30, 16 + 5, *target, 20, 20);
  // The start handler already sees item 2, so the row was selected before the drag began. The drop
  // is reported before the end of the drag, and the end names the list box as target.
  EXPECT_EQ(log, (std::vector<std::string>{"start bei 2", "abgelegt vom Baum", "ende am Ziel"}));
  EXPECT_EQ(vcl::DragSource(), nullptr);
  log.clear();
  // Moves one pixel in each direction, which stays below the threshold: the row is selected, but
  // no handler runs.
  vcl::DragInWidget(*tree, 30, 32 + 5, *tree, 31, 32 + 6);
  EXPECT_EQ(tree->ItemIndex(), 3);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(vcl::DragSource(), nullptr);
}

TEST_F(TreePictures, ConnectorIsDottedGreyAndAncestorLinesSolid) {
  for (const char* line : {"A", "\tB", "\t\tC", "\tD"}) Set(*tree, "NeuerEintrag", line);
  Set(*tree, "Befehl", "Baumöffnen");
  form->Show();
  // Row 2 (C, level 3): B's level continues solid at x 8 (D follows B); C's own connector
  // at x 24 is dotted, from the row's top to its middle, then across to the picture.
  std::unique_ptr<vcl::TBitmap> shot = vcl::CaptureWindowBitmap(*tree, vcl::Rect(0, 0, 200, 120));
  vcl::TCanvas& c = *shot->Canvas();
  // Two neighbouring grey pixels show a solid line; on the dotted one every second pixel is grey,
  // so y 33 is free between 32 and 34. The row starts at y 32 and its middle is at 40, where the
  // dots go on to the right with x 26 grey and x 27 not.
  EXPECT_EQ(c.Pixel(8, 32), vcl::clGray);
  EXPECT_EQ(c.Pixel(8, 33), vcl::clGray);
  EXPECT_EQ(c.Pixel(24, 32), vcl::clGray);
  EXPECT_NE(c.Pixel(24, 33), vcl::clGray);
  EXPECT_EQ(c.Pixel(24, 34), vcl::clGray);
  EXPECT_EQ(c.Pixel(26, 40), vcl::clGray);
  EXPECT_NE(c.Pixel(27, 40), vcl::clGray);
}

TEST_F(TreePictures, FailingHandlerPaintsDefaultsAndShowsItsErrorOnceAfter) {
  std::vector<std::string> boxes;
  // Collects the messages instead of showing a box that would wait for a user.
  vcl::Application().SetExceptionBox([&](const std::string&, const std::string& m) { boxes.push_back(m); });
  for (const char* line : {"Frei", "Gesperrt", "Offen"}) Set(*tree, "NeuerEintrag", line);
  tree->OnCalcCellColors() = vcl::TCalcCellColorsEvent([this](vcl::TObject*, vcl::TGridColumn*, vcl::TGridDrawState, bool, vcl::TFont*, vcl::TBrush*) {
    // The colour is set before the error on purpose, so the test shows that a half-finished
    // handler leaves no trace in the picture.
    tree->SetCellColor(vcl::clRed);
    throw kv::RuntimeError("Farbe kaputt");
  });
  form->Show();
  EXPECT_NE(PixelAt(kTextAreaX, 16 + 1), vcl::clRed);
  // Nothing may be reported while painting; the message comes when the queue is processed.
  EXPECT_TRUE(boxes.empty());
  vcl::Application().ProcessMessages();
  // The box function refers to the local vector, so it is removed before the vector goes out of
  // scope.
  vcl::Application().SetExceptionBox(nullptr);
  // The tree may be painted more than once before the queue is processed, so the test asks for at
  // least one message and not for an exact count.
  EXPECT_GE(boxes.size(), 1u);
  for (const std::string& box : boxes) EXPECT_EQ(box, "Farbe kaputt");
}

}  // namespace
}  // namespace controlstest
