// TDSP5250: the 5250 display control of the telnet terminal window. It paints the screen
// model (Screen.h) in a fixed-pitch font with the 5250 colours, keeps a block caret at the
// 5250 cursor, turns keys into field input and attention requests, queues keys while the
// host works and asks for the System Request text. The records themselves are the model's.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "host/tn5250/Screen.h"
#include "vcl/CustomControl.h"

namespace kv {

// A one-line modal input ("Host Name", "System Request"): the text, or nothing when
// cancelled. Answered through the modal-dialog hook when one is set.
std::optional<std::string> AskHostText(const std::string& caption, const std::string& prompt, int maxLength);

class TDSP5250 : public vcl::TCustomControl, public tn5250::Screen {
public:
  KV_CLASS(TDSP5250)
  explicit TDSP5250(vcl::TComponent* owner);
  ~TDSP5250() override;

  using tn5250::Screen::SetCursor;
  using vcl::TControl::SetCursor;

  vcl::TColor Blink() const { return m_blink; }
  void SetBlink(vcl::TColor v) { SetColour(m_blink, v); }
  vcl::TColor Blue() const { return m_blue; }
  void SetBlue(vcl::TColor v) { SetColour(m_blue, v); }
  vcl::TColor Green() const { return m_green; }
  void SetGreen(vcl::TColor v) { SetColour(m_green, v); }
  vcl::TColor Pink() const { return m_pink; }
  void SetPink(vcl::TColor v) { SetColour(m_pink, v); }
  vcl::TColor Red() const { return m_red; }
  void SetRed(vcl::TColor v) { SetColour(m_red, v); }
  vcl::TColor Turquoise() const { return m_turquoise; }
  void SetTurquoise(vcl::TColor v) { SetColour(m_turquoise, v); }
  vcl::TColor White() const { return m_white; }
  void SetWhite(vcl::TColor v) { SetColour(m_white, v); }
  vcl::TColor Yellow() const { return m_yellow; }
  void SetYellow(vcl::TColor v) { SetColour(m_yellow, v); }

  int CellWidth() const { return m_cellWidth; }
  int CellHeight() const { return m_cellHeight; }
  // The cell size from the font, the control's size from the cells.
  void AdjustSize();
  // AdjustSize, then the owner form's client area fits the screen (20 pixels for its bar).
  void FitForm();

  // The colours and style an attribute selects: text, background, underline.
  struct Look {
    vcl::TColor text;
    vcl::TColor back;
    bool underline;
  };
  Look SelectAttribute(std::uint8_t a) const;

  void Paint() override;
  void KeyDown(std::uint16_t& key, vcl::TShiftState shift) override;
  void KeyPress(char& key) override;
  void MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) override;
  void FocusChanged(bool focused) override;

protected:
  void FontChanged() override;
  void CellChanged(int col, int row) override;
  void ScreenChanged() override { Invalidate(); }
  void CursorChanged() override { Invalidate(); }
  void KeyboardLockChanged() override;
  void SizeChanged() override;
  std::optional<std::string> AskSystemRequest() override;

private:
  void SetColour(vcl::TColor& field, vcl::TColor v) {
    field = v;
    Invalidate();
  }
  bool FieldCell(int offset) const;

  vcl::TColor m_blink = vcl::TColor(0x000080), m_blue = vcl::TColor(0xFF0000), m_green = vcl::TColor(0x008000),
              m_pink = vcl::TColor(0xFF00FF), m_red = vcl::TColor(0x0000FF), m_turquoise = vcl::TColor(0xFFFF00),
              m_white = vcl::TColor(0xFFFFFF), m_yellow = vcl::TColor(0x00FFFF);
  int m_cellWidth = 8, m_cellHeight = 16;
  bool m_fitting = false;
};

}  // namespace kv
