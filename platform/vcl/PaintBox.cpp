// TGraphicControl and TPaintBox: canvases and tables. The widget is in qt/QtPaintBox.cpp.
#include "vcl/PaintBox.h"

namespace vcl {

const TMetaClass& TGraphicControl::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TGraphicControl, TControl>("TGraphicControl");
  return meta;
}

TGraphicControl::TGraphicControl(TComponent* owner) : TControl(owner), m_canvas(std::make_unique<TCanvas>()) {}

TGraphicControl::~TGraphicControl() {
  Destroying();
  DestroyHandle();  // the widget must not paint on a canvas that goes
}

const TMetaClass& TPaintBox::StaticClass() {
  static const TMetaClass meta =
      MetaClassOf<TPaintBox, TGraphicControl>("TPaintBox").Props({Event("OnPaint", &TPaintBox::m_onPaint)});
  return meta;
}

TPaintBox::TPaintBox(TComponent* owner) : TGraphicControl(owner) { SetBounds(0, 0, 105, 105); }

}  // namespace vcl
