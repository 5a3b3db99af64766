/*
 * Shows two OLE controls side by side, a tree and a list, and links them by exchanging their
 * handles. Each control sits in a panel that reports size changes, and one shared handler makes
 * the control fill its panel. Dragging the strip between them sets the left panel's width. Linking
 * is the last step of construction, so a missing OLE server or a failed call ends the creation of
 * the window.
 */
#include "host/AS400Manager.h"

#include <memory>

#include "core/RuntimeError.h"
#include "core/SystemCommands.h"
#include "core/SystemComponent.h"

namespace kv {
namespace {

// The member numbers passed to Invoke; tree and list are both called with the same two.
constexpr int kSetLinkHandle = 1, kGetLinkHandle = 2;

}  // namespace

// ---- the two client controls ----

const vcl::TMetaClass& TAS400LinkedControl::StaticClass() {
  static const vcl::TMetaClass meta = vcl::MetaClassOf<TAS400LinkedControl, vcl::TOleControl>("TAS400LinkedControl");
  return meta;
}

TAS400LinkedControl::TAS400LinkedControl(vcl::TComponent* owner, const vcl::OleClassData& classData)
    : vcl::TOleControl(owner, classData, false) {}

vcl::OleObject& TAS400LinkedControl::ClientObject() {
  // The server is checked only while the control has no object yet, so the user gets this plain
  // message before Object() is asked for one.
  if (!HasObject() && !vcl::HasOleServer())
    throw RuntimeError("Keine AS/400-Client-Bibliothek installiert: Objektbaum und Objektliste sind nicht verfügbar");
  return Object();
}

// A failed call becomes an EOleError with the result's text; a missing server has already raised a
// RuntimeError in ClientObject.
void TAS400LinkedControl::SetLinkHandle(std::int32_t handle) {
  const vcl::OleCallResult result = ClientObject().Invoke(kSetLinkHandle, {vcl::OleVariant{vcl::vtI4, handle, 0, {}}});
  if (result.failed) throw vcl::EOleError(result.error);
}

std::int32_t TAS400LinkedControl::GetLinkHandle() {
  const vcl::OleCallResult result = ClientObject().Invoke(kGetLinkHandle, {});
  if (result.failed) throw vcl::EOleError(result.error);
  return static_cast<std::int32_t>(result.value.integer);
}

const vcl::TMetaClass& TAS400Tree::StaticClass() {
  static const vcl::TMetaClass meta = vcl::MetaClassOf<TAS400Tree, TAS400LinkedControl>("TAS400Tree");
  return meta;
}

const vcl::OleClassData& TAS400Tree::ClassData() {
  static const vcl::OleClassData data{vcl::OleGuid::FromText("{D5BD7E23-00C4-11D0-B326-0004AC76C946}"),
                                      vcl::OleGuid::FromText("{D5BD7E22-00C4-11D0-B326-0004AC76C946}")};
  return data;
}

TAS400Tree::TAS400Tree(vcl::TComponent* owner) : TAS400LinkedControl(owner, ClassData()) {}

const vcl::TMetaClass& TAS400List::StaticClass() {
  static const vcl::TMetaClass meta = vcl::MetaClassOf<TAS400List, TAS400LinkedControl>("TAS400List");
  return meta;
}

const vcl::OleClassData& TAS400List::ClassData() {
  static const vcl::OleClassData data{vcl::OleGuid::FromText("{D5BD7E27-00C4-11D0-B326-0004AC76C946}"),
                                      vcl::OleGuid::FromText("{D5BD7E26-00C4-11D0-B326-0004AC76C946}")};
  return data;
}

TAS400List::TAS400List(vcl::TComponent* owner) : TAS400LinkedControl(owner, ClassData()) {}

// ---- the window ----

const vcl::TMetaClass& TAS400Panel::StaticClass() {
  static const vcl::TMetaClass meta = vcl::MetaClassOf<TAS400Panel, vcl::TPanel>("TAS400Panel");
  return meta;
}

void TAS400Panel::SetBounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
  // Compared before the base call, since afterwards Width and Height already hold the new values.
  // A mere move raises no event.
  const bool resized = width != Width() || height != Height();
  vcl::TPanel::SetBounds(left, top, width, height);
  if (resized) m_onResize(this);
}

const vcl::TMetaClass& TAS400Manager::StaticClass() {
  static const vcl::TMetaClass meta = vcl::MetaClassOf<TAS400Manager, vcl::TForm>("TAS400Manager");
  return meta;
}

TAS400Manager::TAS400Manager(vcl::TComponent* owner) : vcl::TForm(owner) {
  SetCaption("KV4 Manager für AS400");
  SetPosition(vcl::poDefault);
  SetBorderIcons(vcl::TBorderIcons{vcl::biSystemMenu, vcl::biMaximize});
  SetBounds(Left(), Top(), 494, 352);
  const auto resize = vcl::TNotifyEvent([this](vcl::TObject* sender) { Panel1Resize(sender); });

  m_panel1 = new TAS400Panel(this);
  m_panel1->SetName("Panel1");
  m_panel1->SetColor(vcl::clWindow);
  m_panel1->SetParent(this);
  m_panel1->SetAlign(vcl::alLeft);
  m_panel1->SetWidth(185);
  m_tree = new TAS400Tree(this);
  m_tree->SetName("AS400Tree");
  m_tree->SetParent(m_panel1);

  m_sizePanel = new vcl::TPanel(this);
  m_sizePanel->SetName("SizePanel");
  m_sizePanel->SetCaption("");
  m_sizePanel->SetCursor(vcl::crHSplit);
  m_sizePanel->SetParent(this);
  // Placed at Panel1's width before it is aligned: controls aligned to the same side are ordered
  // by their Left, so this keeps the strip to the right of Panel1.
  m_sizePanel->SetLeft(185);
  m_sizePanel->SetAlign(vcl::alLeft);
  m_sizePanel->SetWidth(3);

  m_panel2 = new TAS400Panel(this);
  m_panel2->SetName("Panel2");
  m_panel2->SetColor(vcl::clWindow);
  m_panel2->SetParent(this);
  m_panel2->SetAlign(vcl::alClient);
  m_list = new TAS400List(this);
  m_list->SetName("AS400List");
  m_list->SetParent(m_panel2);

  m_panel1->SetCaption("");
  m_panel2->SetCaption("");
  m_panel1->OnResize() = resize;
  m_panel2->OnResize() = resize;
  // The panels got their sizes before the handlers were attached, so both controls are fitted once
  // by hand.
  Panel1Resize(m_panel1);
  Panel1Resize(m_panel2);
  // A close that would hide the window frees it.
  OnClose() = vcl::TCloseEvent([](vcl::TObject*, vcl::TCloseAction& action) { action = vcl::caFree; });
  // Needs both controls, so it comes last. What it throws leaves the constructor.
  FormCreate();
}

void TAS400Manager::FormCreate() {
  m_list->SetLinkHandle(m_tree->GetLinkHandle());
  m_tree->SetLinkHandle(m_list->GetLinkHandle());
}

void TAS400Manager::Panel1Resize(vcl::TObject* sender) {
  auto* panel = dynamic_cast<vcl::TWinControl*>(sender);
  // The OLE control is the panel's first child; a panel without children is left alone.
  if (!panel || panel->ControlCount() == 0) return;
  panel->Controls(0)->SetBounds(0, 0, panel->ClientWidth(), panel->ClientHeight());
}

void TAS400Manager::SizePanelMouseDown(vcl::TMouseButton, vcl::TShiftState, int, int) {
  // SizePanel lies directly on the form, so its bounds are already in the form's coordinates, in
  // which Paint draws the frame.
  m_divider = vcl::Rect(m_sizePanel->Left(), m_sizePanel->Top(), m_sizePanel->Left() + m_sizePanel->Width(),
                        m_sizePanel->Top() + m_sizePanel->Height());
  m_dividerShown = true;
  Invalidate();
}

void TAS400Manager::SizePanelMouseMove(vcl::TShiftState shift, int x, int) {
  if (!shift.Contains(vcl::ssLeft)) return;
  const int formX = m_sizePanel->Left() + x;
  // At a form width of 494, positions 10 to 453 are taken. With the strip at 185 and x = 15, formX
  // is 200: the frame spans 200 to 202 and Panel1 becomes 200 wide. Beyond the range the last
  // accepted position stays in force.
  if (formX > 9 && formX < Width() - 40) {
    m_divider.Left = formX;
    m_divider.Right = formX + 2;
  }
  m_panel1->SetWidth(m_divider.Left);
  Invalidate();
}

void TAS400Manager::Paint() {
  // The base class paints first, so that the frame lies on top of it.
  vcl::TForm::Paint();
  if (!m_dividerShown) return;
  Canvas()->Brush()->SetColor(vcl::clGray);
  Canvas()->FrameRect(m_divider);
}

void InstallHostCommands() {
  RegisterSystemCommand("startas400manager", [](TKVSystem& system, std::string&) {
    // If linking fails the constructor throws, so the window is not shown and the command ends
    // with that error.
    std::unique_ptr<TAS400Manager> manager(new TAS400Manager(&system));
    manager->ShowModal();
  });
}

}  // namespace kv
