// TTimer, TPanel, TBevel, TImage, TRadioGroup, TSplitter: state and tables. The clock is in
// qt/QtTimer.cpp, the widgets in qt/QtExtCtrls.cpp.
#include "vcl/ExtCtrls.h"

#include <algorithm>

namespace vcl {

const TMetaClass& TTimer::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TTimer, TComponent>("TTimer").Props({
      Prop("Enabled", &TTimer::Enabled, &TTimer::SetEnabled, Default{true}),
      Prop("Interval", &TTimer::Interval, &TTimer::SetInterval, Default{1000}),
      Event("OnTimer", &TTimer::m_onTimer),
  });
  return meta;
}

void TTimer::SetEnabled(bool v) {
  if (v == m_enabled) return;
  m_enabled = v;
  UpdateTimer();
}

void TTimer::SetInterval(std::uint32_t v) {
  if (v == m_interval) return;
  m_interval = v;
  UpdateTimer();
}

void TTimer::SetOnTimer(TNotifyEvent e) {
  m_onTimer = std::move(e);
  UpdateTimer();
}

void TTimer::Loaded() {
  TComponent::Loaded();
  UpdateTimer();
}

// ---- TPanel ----

const EnumName kBorderStyleNames[2] = {{static_cast<int>(TBorderStyle::bsNone), "bsNone"},
                                       {static_cast<int>(TBorderStyle::bsSingle), "bsSingle"}};
const EnumName kPanelBevelNames[3] = {{bvNone, "bvNone"}, {bvLowered, "bvLowered"}, {bvRaised, "bvRaised"}};

const TMetaClass& TPanel::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TPanel, TWinControl>("TPanel")
      .Props({
          Prop("Alignment", &TPanel::Alignment, &TPanel::SetAlignment, Default{taCenter}),
          Prop("BevelInner", &TPanel::BevelInner, &TPanel::SetBevelInner, Default{bvNone}),
          Prop("BevelOuter", &TPanel::BevelOuter, &TPanel::SetBevelOuter, Default{bvRaised}),
          Prop("BevelWidth", &TPanel::BevelWidth, &TPanel::SetBevelWidth, Default{1}),
          Prop("BorderStyle", &TPanel::BorderStyle, &TPanel::SetBorderStyle, Default{TBorderStyle::bsNone}),
          Prop("BorderWidth", &TPanel::BorderWidth, &TPanel::SetBorderWidth, Default{0}),
          Prop("Caption", &TPanel::Caption, &TPanel::SetCaption, TypeName{"TCaption"}),
      })
      .Skip({{"Locked", "nur für OLE-Container von Bedeutung"}});
  return meta;
}

TPanel::TPanel(TComponent* owner) : TWinControl(owner) { SetBounds(0, 0, 185, 41); }

void TPanel::SetAlignment(TAlignment v) {
  m_alignment = v;
  Sync(Aspect::Specific);
}
void TPanel::SetBevelInner(TPanelBevel v) {
  m_bevelInner = v;
  Sync(Aspect::Specific);
}
void TPanel::SetBevelOuter(TPanelBevel v) {
  m_bevelOuter = v;
  Sync(Aspect::Specific);
}
void TPanel::SetBevelWidth(int v) {
  m_bevelWidth = v;
  Sync(Aspect::Specific);
}
void TPanel::SetBorderStyle(TBorderStyle v) {
  m_borderStyle = v;
  Sync(Aspect::Specific);
}
void TPanel::SetBorderWidth(int v) {
  m_borderWidth = v;
  Sync(Aspect::Specific);
}

// ---- TBevel ----

const EnumName kBevelShapeNames[6] = {{bsBox, "bsBox"},           {bsFrame, "bsFrame"},
                                      {bsTopLine, "bsTopLine"},   {bsBottomLine, "bsBottomLine"},
                                      {bsLeftLine, "bsLeftLine"}, {bsRightLine, "bsRightLine"}};
const EnumName kBevelStyleNames[2] = {{bsLowered, "bsLowered"}, {bsRaised, "bsRaised"}};

const TMetaClass& TBevel::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TBevel, TControl>("TBevel").Props({
      Prop("Shape", &TBevel::Shape, &TBevel::SetShape, Default{bsBox}),
      Prop("Style", &TBevel::Style, &TBevel::SetStyle, Default{bsLowered}),
  });
  return meta;
}

TBevel::TBevel(TComponent* owner) : TControl(owner) { SetBounds(0, 0, 50, 50); }

void TBevel::SetShape(TBevelShape v) {
  m_shape = v;
  Sync(Aspect::Specific);
}
void TBevel::SetStyle(TBevelStyle v) {
  m_style = v;
  Sync(Aspect::Specific);
}

// ---- TImage ----

const TMetaClass& TImage::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TImage, TControl>("TImage").Props({
      Prop("AutoSize", &TImage::AutoSize, &TImage::SetAutoSize, Default{false}),
      Prop("Center", &TImage::Center, &TImage::SetCenter, Default{false}),
      Prop("Picture", &TImage::Picture, &TImage::SetPicture),
      Prop("Stretch", &TImage::Stretch, &TImage::SetStretch, Default{false}),
      Prop("Transparent", &TImage::Transparent, &TImage::SetTransparent, Default{false}),
  });
  return meta;
}

TImage::TImage(TComponent* owner) : TControl(owner), m_picture(std::make_unique<TPicture>()) {
  SetBounds(0, 0, 105, 105);
  m_picture->OnChange() = TNotifyEvent([this](TObject*) { PictureChanged(); });
}

TImage::~TImage() = default;

void TImage::PictureChanged() {
  if (!m_fromCanvas) m_canvasCurrent = false;
  AdjustSize();
  Sync(Aspect::Specific);
}

TCanvas* TImage::Canvas() {
  const EncodedImage& graphic = m_picture->Graphic();
  if (graphic.kind != GraphicKind::None && graphic.kind != GraphicKind::Bitmap)
    throw EInvalidOperation("Ein Bild kann nur verändert werden, wenn es ein Bitmap enthält");
  if (!m_canvasBitmap) {
    m_canvasBitmap = std::make_unique<TBitmap>();
    m_canvasBitmap->OnChange() = TNotifyEvent([this](TObject*) { BitmapDrawn(); });
  }
  if (!m_canvasCurrent) {
    if (graphic.kind == GraphicKind::Bitmap) {
      m_canvasBitmap->SetBytes(graphic.bytes);
      m_canvasCurrent = true;
    } else {
      m_canvasBitmap->Clear();
      m_canvasCurrent = true;
      m_canvasBitmap->SetSize(Width(), Height());  // the picture becomes this bitmap
    }
  }
  return m_canvasBitmap->Canvas();
}

void TImage::BitmapDrawn() {
  if (!m_canvasCurrent) return;  // being loaded from the picture
  m_fromCanvas = true;
  struct Reset {
    bool& flag;
    ~Reset() { flag = false; }
  } reset{m_fromCanvas};
  m_picture->SetGraphic({GraphicKind::Bitmap, m_canvasBitmap->Bytes()});
}

void TImage::AdjustSize() {
  if (!m_autoSize || m_picture->Empty()) return;
  SetBounds(Left(), Top(), m_picture->Width(), m_picture->Height());
}

void TImage::SetAutoSize(bool v) {
  m_autoSize = v;
  AdjustSize();
}
void TImage::SetStretch(bool v) {
  m_stretch = v;
  Sync(Aspect::Specific);
}
void TImage::SetCenter(bool v) {
  m_center = v;
  Sync(Aspect::Specific);
}

// ---- TRadioGroup ----

const TMetaClass& TRadioGroup::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TRadioGroup, TWinControl>("TRadioGroup").Props({
      Prop("Caption", &TRadioGroup::Caption, &TRadioGroup::SetCaption, TypeName{"TCaption"}),
      Prop("Columns", &TRadioGroup::Columns, &TRadioGroup::SetColumns, Default{1}),
      Prop("ItemIndex", &TRadioGroup::ItemIndex, &TRadioGroup::SetItemIndex, Default{-1}),
      Prop("Items", &TRadioGroup::Items, &TRadioGroup::SetItems),
  });
  return meta;
}

TRadioGroup::TRadioGroup(TComponent* owner) : TWinControl(owner), m_items(std::make_unique<TStringList>()) {
  SetBounds(0, 0, 185, 105);
  SetTabStop(true);
  m_items->OnChange() = TNotifyEvent([this](TObject*) { ItemsChanged(); });
}

TRadioGroup::~TRadioGroup() = default;

void TRadioGroup::SetItemIndex(int v) {
  if (!IsLoading()) v = std::clamp(v, -1, m_items->Count() - 1);
  if (v == m_itemIndex) return;
  m_itemIndex = v;
  Sync(Aspect::Specific);
  if (!IsLoading()) Click();
}

void TRadioGroup::SetColumns(int v) {
  m_columns = std::clamp(v, 1, 16);
  Sync(Aspect::Specific);
}

void TRadioGroup::ItemsChanged() {
  if (!IsLoading() && m_itemIndex >= m_items->Count()) m_itemIndex = -1;
  Sync(Aspect::Specific);
}

void TRadioGroup::Loaded() {
  TWinControl::Loaded();
  if (m_itemIndex >= m_items->Count()) m_itemIndex = m_items->Count() - 1;
  Sync(Aspect::Specific);
}

// ---- TSplitter ----

const EnumName kResizeStyleNames[4] = {
    {rsNone, "rsNone"}, {rsLine, "rsLine"}, {rsUpdate, "rsUpdate"}, {rsPattern, "rsPattern"}};

const TMetaClass& TSplitter::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TSplitter, TControl>("TSplitter").Props({
      Prop("Align", &TSplitter::Align, &TSplitter::SetAlign, Default{alLeft}),
      Prop("AutoSnap", &TSplitter::AutoSnap, &TSplitter::SetAutoSnap, Default{true}),
      Prop("Beveled", &TSplitter::Beveled, &TSplitter::SetBeveled, Default{false}),
      Prop("Cursor", &TSplitter::Cursor, &TSplitter::SetCursor, Default{crHSplit}),
      Prop("MinSize", &TSplitter::MinSize, &TSplitter::SetMinSize, Default{30}),
      Prop("ResizeStyle", &TSplitter::ResizeStyle, &TSplitter::SetResizeStyle, Default{rsPattern}),
      Event("OnMoved", &TSplitter::m_onMoved),
  });
  return meta;
}

TSplitter::TSplitter(TComponent* owner) : TControl(owner) {
  SetBounds(0, 0, 3, 100);
  SetAlign(alLeft);
  SetCursor(crHSplit);
}

void TSplitter::SetBeveled(bool v) {
  m_beveled = v;
  Sync(Aspect::Specific);
}

TControl* TSplitter::ResizeControl() const {
  if (!Parent()) return nullptr;
  for (int i = 0; i < Parent()->ControlCount(); ++i) {
    TControl* c = Parent()->Controls(i);
    if (c == this || c->Align() != Align() || !c->Visible()) continue;
    bool touches = false;
    switch (Align()) {
      case alLeft: touches = c->Left() + c->Width() == Left(); break;
      case alRight: touches = c->Left() == Left() + Width(); break;
      case alTop: touches = c->Top() + c->Height() == Top(); break;
      case alBottom: touches = c->Top() == Top() + Height(); break;
      default: break;
    }
    if (touches) return c;
  }
  return nullptr;
}

void TSplitter::MoveBy(int delta) {
  TControl* c = ResizeControl();
  if (!c || delta == 0) return;
  bool horizontal = Align() == alLeft || Align() == alRight;
  // Right and bottom splitters grow their control when moved towards the start.
  int sign = (Align() == alRight || Align() == alBottom) ? -1 : 1;
  int size = (horizontal ? c->Width() : c->Height()) + sign * delta;
  size = std::max(size, m_minSize);
  if (horizontal)
    c->SetWidth(size);
  else
    c->SetHeight(size);
  Parent()->AlignControls();
  m_onMoved(this);
}

}  // namespace vcl
