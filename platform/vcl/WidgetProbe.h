// What a control's widget shows, and user input to it: for tests and the scripted test
// driver, which look at and drive the real widgets without including the toolkit.
#pragma once

#include <string>
#include <vector>

#include "vcl/Controls.h"

namespace vcl {

struct WidgetState {
  bool exists = false;
  std::string text;  // as shown: caption (a label without its "&"), text or window title
  std::string hint;  // the tip the widget shows when the mouse rests on it
  int left = 0, top = 0, width = 0, height = 0;
  bool visible = false;  // shown on the screen (all parents shown)
  bool enabled = false;
  bool updatesEnabled = false;  // false while its window's updates are locked
  std::string fontFamily;
  int fontPixelSize = 0;
  bool bold = false;
  std::int32_t backgroundRgb = 0;  // 0x00BBGGRR, as TColor holds RGB
  std::int32_t textRgb = 0;        // the colour the widget draws its text in, the same way
  const TControl* parent = nullptr;  // the control whose widget is the parent widget
  int maxLength = 0;
  bool readOnly = false;
  bool password = false;
  std::vector<std::string> items;  // the lines of a list
  int itemIndex = -1;              // the chosen line of a list
  bool checked = false;            // check boxes and radio buttons
  bool defaultButton = false;      // a push button drawn as the one Enter presses
  int pictureWidth = 0, pictureHeight = 0;  // the picture an image shows
  std::vector<std::string> menuBar;  // a form's menu bar: its entries' captions (with "&")
  std::vector<bool> menuBarEnabled;  // and whether each can be chosen
  int menuBarHeight = 0;             // the window's height above the client area
  bool closeButton = false, minimizeButton = false, maximizeButton = false;  // a window's title bar
  bool horzBar = false, vertBar = false;  // a scroll box's or a form's bars as shown
  int scrollLeft = 0, scrollTop = 0;      // and their positions
  int alignment = 0;  // a memo's lines: 0 left, 1 right, 2 centred (TAlignment's order)
  bool tabChangesFocus = false;  // a memo that hands Tab on
  std::vector<int> selectedRows;  // a list's selected lines, in order
  bool multiSelect = false, extendedSelect = false;  // a list's way of selecting
  std::vector<int> itemLefts, itemTops;  // where a list's lines lie in it
  bool singleBorder = false;  // a panel's single line around it
  int iconWidth = 0, iconHeight = 0;  // a window's own icon; 0 without one
};

WidgetState ProbeWidget(const TControl& control);
// A user's click on a button, typing into an edit or an editable combo box (replacing its
// text), the close box.
void ClickWidget(TControl& control);
// A user's click on a button inside a control that is no component (a navigator's "nbNext");
// false when the control holds no shown, enabled button of that name.
bool ClickInnerButton(TControl& control, const std::string& name);
void TypeIntoWidget(TControl& control, const std::string& text);
void PressCloseBox(TControl& form);
// The window system's activation of a shown form's window, as a person's click into it
// gives: the window active before loses it.
void ActivateWindow(TControl& form);
// A user's choice of a list's line (or of a radio group's button).
void SelectInWidget(TControl& control, int index);
// A user's Ctrl+click on a multi-selection list's line: it turns the line's selection over.
void ToggleInWidget(TControl& control, int index);
// A user's double click on a list's line (chosen first).
void DoubleClickInWidget(TControl& control, int index);
// Where a list's line lies in the list's client coordinates (its middle); beyond the last
// line: a point below it. False for a control that is no list or a list without lines.
bool PointOfListLine(const TControl& control, int index, int& x, int& y);
// A user's drag with the left button from a point of one control to a point of another (or
// the same), each in its own client coordinates.
void DragInWidget(TControl& source, int fromX, int fromY, TControl& target, int toX, int toY);
// A user's right click at a point of the control (client coordinates): the widget's
// context-menu event, on a scroll area's viewport where it has one.
void RightClickInWidget(TControl& control, int x, int y);
// A user's scrolling of a scroll box or a form to these bar positions.
void ScrollWidget(TControl& control, int horizontal, int vertical);
// A scroll area's vertical bar as shown, and a user's drag of its thumb let go at a value.
struct BarState {
  int min = 0, max = 0, value = 0;
};
BarState ProbeVerticalBar(TControl& control);
void DragVerticalThumb(TControl& control, int value);
// A user's click (twice: double click) on a day of a month calendar; the first day of its
// weeks (0 Sunday ... 6 Saturday), -1 when the control shows no calendar.
void PickInCalendar(TControl& calendar, int year, int month, int day, bool twice);
int CalendarWeekStart(const TControl& calendar);
// Sends a key press (Windows virtual-key code) to the control's widget, focused first.
void PressKey(TControl& control, std::uint16_t virtualKey);
// The message box now shown modally: its title, text and button captions (with their
// "&"); exists is false when none is shown.
struct DialogState {
  bool exists = false;
  std::string title;
  std::string text;
  std::vector<std::string> buttons;
};
DialogState ProbeMessageBox();
// Presses the shown message box's button with this caption; false when there is none.
bool PressMessageBoxButton(const std::string& caption);
// Renders the control with its children (offscreen works) into a PNG file.
[[nodiscard]] bool RenderToPng(TControl& control, const std::string& path);

}  // namespace vcl
