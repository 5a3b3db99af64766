// Drags with the mouse between the widgets of shown controls: an automatic source starts
// past the threshold, the target decides by OnDragOver, the source hears where it ended.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "vcl/DragDrop.h"
#include "vcl/Filer.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"
#include "vcl/TextForm.h"
#include "vcl/WidgetProbe.h"

namespace vcl {
namespace {

class DragDrop : public ::testing::Test {
protected:
  DragDrop() {
    form->SetBounds(0, 0, 400, 300);
    source->SetParent(form.get());
    source->SetBounds(10, 10, 150, 200);
    target->SetParent(form.get());
    target->SetBounds(200, 10, 150, 200);
    for (const char* line : {"Kunden", "Artikel", "Lager"}) source->Items()->Add(line);
    target->Items()->Add("eins");
    source->SetDragMode(dmAutomatic);
    source->OnStartDrag() = TStartDragEvent([this](TObject*, TObject*&) { log.push_back("start"); });
    source->OnEndDrag() = TEndDragEvent([this](TObject*, TObject* to, int, int) {
      log.push_back(to == target ? "ende am Ziel" : to ? "ende anderswo" : "ende ohne Ziel");
    });
    form->Show();
    Application().ProcessMessages();
  }
  ~DragDrop() override { form->Hide(); }

  std::unique_ptr<TForm> form = std::make_unique<TForm>(nullptr);
  TListBox* source = new TListBox(form.get());
  TListBox* target = new TListBox(form.get());
  std::vector<std::string> log;
};

TEST_F(DragDrop, ATargetThatTakesTheSourceGetsTheDrop) {
  target->OnDragOver() = TDragOverEvent([this](TObject*, TObject* from, int, int, TDragState state, bool& accept) {
    if (state == dsDragEnter) log.push_back("über");
    accept = from == source;
  });
  target->OnDragDrop() = TDragDropEvent([this](TObject*, TObject* from, int x, int y) {
    log.push_back("abgelegt bei Zeile " + std::to_string(target->ItemAtPos(x, y, false)));
    EXPECT_EQ(from, source);
  });
  DragInWidget(*source, 20, 5, *target, 20, 150);
  EXPECT_EQ(log, (std::vector<std::string>{"start", "über", "abgelegt bei Zeile 1", "ende am Ziel"}));
  EXPECT_EQ(DragSource(), nullptr);
}

TEST_F(DragDrop, WithoutATakerNothingIsDroppedAndTheSourceHearsSo) {
  DragInWidget(*source, 20, 5, *target, 20, 20);  // the target has no OnDragOver
  EXPECT_EQ(log, (std::vector<std::string>{"start", "ende ohne Ziel"}));
  log.clear();
  // A press and release without moving is a click: no drag begins.
  DragInWidget(*source, 20, 5, *source, 21, 6);
  EXPECT_TRUE(log.empty());
  EXPECT_EQ(DragSource(), nullptr);
}

TEST_F(DragDrop, ManualSourcesDragOnlyWhenAskedAndTheDragCanBeCancelled) {
  source->SetDragMode(dmManual);
  DragInWidget(*source, 20, 5, *target, 20, 20);
  EXPECT_TRUE(log.empty());
  source->BeginDrag(true);
  EXPECT_TRUE(source->Dragging());
  CancelDrag();
  EXPECT_FALSE(source->Dragging());
  EXPECT_EQ(log, (std::vector<std::string>{"start", "ende ohne Ziel"}));
}

TEST_F(DragDrop, ItemAtPosNamesTheLineOrThePlaceAfterTheLast) {
  EXPECT_EQ(source->ItemAtPos(20, 5, true), 0);
  EXPECT_EQ(source->ItemAtPos(20, 190, true), -1);
  EXPECT_EQ(source->ItemAtPos(20, 190, false), 3);
}

TEST(DragDropStream, DragModeAndItsEventsAreStreamProperties) {
  RegisterClasses({&TForm::StaticClass(), &TListBox::StaticClass()});
  std::unique_ptr<TComponent> root(ReadComponentStream(ObjectTextToBinary(
      "object F: TForm\n  object L: TListBox\n    DragMode = dmAutomatic\n    DragCursor = crMultiDrag\n  end\nend\n")));
  auto* list = dynamic_cast<TListBox*>(root->FindComponent("L"));
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->DragMode(), dmAutomatic);
  EXPECT_EQ(list->DragCursor(), crMultiDrag);
  EXPECT_NE(ObjectBinaryToText(WriteComponentStream(*root)).find("DragMode = dmAutomatic"), std::string::npos);
}

}  // namespace
}  // namespace vcl
