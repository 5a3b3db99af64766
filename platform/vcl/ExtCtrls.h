// TTimer: a non-visual component that raises OnTimer every Interval milliseconds while it
// is enabled. TPanel: a container with bevels and a centred caption. TBevel: a sunken or
// raised box or line. TImage: a picture. TRadioGroup: a group box of radio buttons, one per
// line of Items. TSplitter: a bar that resizes the control aligned before it. Their clock
// and widgets are under qt/.
#pragma once

#include <memory>

#include "vcl/Classes.h"
#include "vcl/Picture.h"
#include "vcl/StdCtrls.h"

namespace vcl {

class TimerClock;

class TTimer : public TComponent {
public:
  KV_CLASS(TTimer)
  explicit TTimer(TComponent* owner);
  ~TTimer() override;
  bool Enabled() const { return m_enabled; }
  void SetEnabled(bool v);
  std::uint32_t Interval() const { return m_interval; }
  void SetInterval(std::uint32_t v);
  TNotifyEvent& OnTimer() { return m_onTimer; }
  void SetOnTimer(TNotifyEvent e);
  void Loaded() override;
  // The clock calls it.
  void Timer() { m_onTimer(this); }

private:
  void UpdateTimer();  // under qt/
  bool m_enabled = true;
  std::uint32_t m_interval = 1000;
  TNotifyEvent m_onTimer;
  std::unique_ptr<TimerClock> m_clock;
};

enum TPanelBevel { bvNone, bvLowered, bvRaised };
extern const EnumName kPanelBevelNames[3];
KV_ENUM_TYPE(TPanelBevel, kPanelBevelNames);

// A control's own border: none, or a single line (scoped: the form's styles share the names).
enum class TBorderStyle { bsNone, bsSingle };
extern const EnumName kBorderStyleNames[2];
KV_ENUM_TYPE(TBorderStyle, kBorderStyleNames);

class TPanel : public TWinControl {
public:
  KV_CLASS(TPanel)
  explicit TPanel(TComponent* owner);
  TAlignment Alignment() const { return m_alignment; }
  void SetAlignment(TAlignment v);
  TPanelBevel BevelInner() const { return m_bevelInner; }
  void SetBevelInner(TPanelBevel v);
  TPanelBevel BevelOuter() const { return m_bevelOuter; }
  void SetBevelOuter(TPanelBevel v);
  int BevelWidth() const { return m_bevelWidth; }
  void SetBevelWidth(int v);
  int BorderWidth() const { return m_borderWidth; }
  void SetBorderWidth(int v);
  // bsSingle draws a line around the panel, outside its bevels.
  TBorderStyle BorderStyle() const { return m_borderStyle; }
  void SetBorderStyle(TBorderStyle v);

protected:
  std::unique_ptr<WidgetMirror> CreateMirror() override;

private:
  TBorderStyle m_borderStyle = TBorderStyle::bsNone;
  TAlignment m_alignment = taCenter;
  TPanelBevel m_bevelInner = bvNone;
  TPanelBevel m_bevelOuter = bvRaised;
  int m_bevelWidth = 1;
  int m_borderWidth = 0;
};

enum TBevelShape { bsBox, bsFrame, bsTopLine, bsBottomLine, bsLeftLine, bsRightLine };
extern const EnumName kBevelShapeNames[6];
KV_ENUM_TYPE(TBevelShape, kBevelShapeNames);

enum TBevelStyle { bsLowered, bsRaised };
extern const EnumName kBevelStyleNames[2];
KV_ENUM_TYPE(TBevelStyle, kBevelStyleNames);

class TBevel : public TControl {
public:
  KV_CLASS(TBevel)
  explicit TBevel(TComponent* owner);
  TBevelShape Shape() const { return m_shape; }
  void SetShape(TBevelShape v);
  TBevelStyle Style() const { return m_style; }
  void SetStyle(TBevelStyle v);

protected:
  std::unique_ptr<WidgetMirror> CreateMirror() override;

private:
  TBevelShape m_shape = bsBox;
  TBevelStyle m_style = bsLowered;
};

class TImage : public TControl {
public:
  KV_CLASS(TImage)
  explicit TImage(TComponent* owner);
  ~TImage() override;
  TPicture* Picture() const { return m_picture.get(); }
  void SetPicture(TPicture* v) { m_picture->Assign(*v); }
  // With AutoSize the image takes the picture's size whenever the picture changes.
  bool AutoSize() const { return m_autoSize; }
  void SetAutoSize(bool v);
  bool Stretch() const { return m_stretch; }
  void SetStretch(bool v);
  bool Center() const { return m_center; }
  void SetCenter(bool v);
  bool Transparent() const { return m_transparent; }
  void SetTransparent(bool v) { m_transparent = v; }
  // Drawing on the picture: an empty picture becomes a white bitmap of the image's size;
  // a picture that is no bitmap raises EInvalidOperation. Every drawing call changes the
  // picture, which the widget shows.
  TCanvas* Canvas();

protected:
  std::unique_ptr<WidgetMirror> CreateMirror() override;

private:
  void PictureChanged();
  void AdjustSize();
  void BitmapDrawn();

  std::unique_ptr<TPicture> m_picture;
  std::unique_ptr<TBitmap> m_canvasBitmap;  // the picture's pixels while it is drawn on
  bool m_canvasCurrent = false;             // m_canvasBitmap holds the picture
  bool m_fromCanvas = false;
  bool m_autoSize = false;
  bool m_stretch = false;
  bool m_center = false;
  bool m_transparent = false;
};

// The chosen line is the state; the widget shows one radio button per line, in Columns
// columns, and reports the user's choice.
class TRadioGroup : public TWinControl {
public:
  KV_CLASS(TRadioGroup)
  explicit TRadioGroup(TComponent* owner);
  ~TRadioGroup() override;
  TStrings* Items() const { return m_items.get(); }
  void SetItems(TStrings* v) { m_items->Assign(*v); }
  // -1 when none is chosen. Values beyond the lines are brought to the nearest line, as
  // the class library does; a stream's value is kept until the lines are read too.
  int ItemIndex() const { return m_itemIndex; }
  // A change raises OnClick, also when the program makes it (not while loading).
  void SetItemIndex(int v);
  int Columns() const { return m_columns; }
  void SetColumns(int v);
  void Loaded() override;
  // The widget reports the user's choice.
  void Selected(int index) { SetItemIndex(index); }

protected:
  std::unique_ptr<WidgetMirror> CreateMirror() override;

private:
  void ItemsChanged();

  std::unique_ptr<TStringList> m_items;
  int m_itemIndex = -1;
  int m_columns = 1;
};

enum TResizeStyle { rsNone, rsLine, rsUpdate, rsPattern };
extern const EnumName kResizeStyleNames[4];
KV_ENUM_TYPE(TResizeStyle, kResizeStyleNames);

// Sits between two aligned controls; dragging it resizes the one aligned before it.
class TSplitter : public TControl {
public:
  KV_CLASS(TSplitter)
  explicit TSplitter(TComponent* owner);
  bool Beveled() const { return m_beveled; }
  void SetBeveled(bool v);
  int MinSize() const { return m_minSize; }
  void SetMinSize(int v) { m_minSize = v; }
  bool AutoSnap() const { return m_autoSnap; }
  void SetAutoSnap(bool v) { m_autoSnap = v; }
  TResizeStyle ResizeStyle() const { return m_resizeStyle; }
  void SetResizeStyle(TResizeStyle v) { m_resizeStyle = v; }
  // The control the splitter resizes: the sibling with the same alignment that ends where
  // the splitter begins; null when there is none.
  TControl* ResizeControl() const;
  // Moves the splitter by delta pixels (towards right or bottom when positive), keeping the
  // resized control at least MinSize, then raises OnMoved. The widget calls it for a drag.
  void MoveBy(int delta);
  TNotifyEvent& OnMoved() { return m_onMoved; }

protected:
  std::unique_ptr<WidgetMirror> CreateMirror() override;

private:
  bool m_beveled = false;
  int m_minSize = 30;
  bool m_autoSnap = true;
  TResizeStyle m_resizeStyle = rsPattern;
  TNotifyEvent m_onMoved;
};

}  // namespace vcl
