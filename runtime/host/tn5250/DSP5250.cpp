// The 5250 display control (DSP5250.h).
#include "host/tn5250/DSP5250.h"

#include "vcl/Dialogs.h"
#include "vcl/Forms.h"
#include "vcl/Picture.h"
#include "vcl/StdCtrls.h"

namespace kv {
// Shows the 5250 screen model in a window and feeds keyboard and mouse input back into it.
// AdjustSize derives the cell size from the font and the control's size from the cells; Paint, the
// caret and MouseDown all count in those cells. The change notifications mostly just invalidate,
// and Paint then redraws everything from ScreenChars, noting in ScreenAttrs the attribute in force
// at each cell. KeyDown and KeyPress pass input to the model, or queue it while the keyboard is
// locked. A small modal dialog asks for a line of text.
std::optional<std::string> AskHostText(const std::string& caption, const std::string& prompt, int maxLength) {
  if (auto answer = vcl::AnswerModalDialog({"Eingabe", caption, prompt, ""})) {
    // The outer optional says that the hook answered, the inner one is empty when the user
    // cancelled.
    if (!*answer) return std::nullopt;
    // The hook has no edit control to limit its text, so the text is cut here.
    return (*answer)->substr(0, static_cast<std::size_t>(maxLength));
  }
  vcl::TForm dialog(nullptr);
  dialog.SetCaption(caption);
  dialog.SetBorderStyle(vcl::bsDialog);
  dialog.SetBounds(0, 0, 320, 120);
  dialog.SetPosition(vcl::poScreenCenter);
  // The dialog owns the controls made here and frees them at the end of this function, so the
  // edit's text is copied out in the return.
  auto* label = new vcl::TLabel(&dialog);
  label->SetParent(&dialog);
  label->SetBounds(10, 12, 300, 16);
  label->SetCaption(prompt);
  auto* edit = new vcl::TEdit(&dialog);
  edit->SetParent(&dialog);
  edit->SetBounds(10, 32, 300, 22);
  edit->SetMaxLength(maxLength);
  auto* ok = new vcl::TButton(&dialog);
  ok->SetParent(&dialog);
  ok->SetBounds(150, 66, 75, 25);
  ok->SetCaption("OK");
  ok->SetDefault(true);
  ok->SetModalResult(vcl::mrOk);
  auto* cancel = new vcl::TButton(&dialog);
  cancel->SetParent(&dialog);
  cancel->SetBounds(235, 66, 75, 25);
  cancel->SetCaption("Cancel");
  cancel->SetCancel(true);
  cancel->SetModalResult(vcl::mrCancel);
  if (dialog.ShowModal() != vcl::mrOk) return std::nullopt;
  return edit->Text().substr(0, static_cast<std::size_t>(maxLength));
}

const vcl::TMetaClass& TDSP5250::StaticClass() {
  using T = TDSP5250;
  // The defaults repeat the initial values of the members in the class, so change both together. A
  // TColor holds blue, green and red from high byte to low: 0xFF0000 is blue.
  static const vcl::TMetaClass meta = vcl::MetaClassOf<T, vcl::TCustomControl>("TDSP5250").Props({
      vcl::Prop("Blink", &T::Blink, &T::SetBlink, vcl::Default{vcl::TColor(0x000080)}),
      vcl::Prop("Blue", &T::Blue, &T::SetBlue, vcl::Default{vcl::TColor(0xFF0000)}),
      vcl::Prop("Green", &T::Green, &T::SetGreen, vcl::Default{vcl::TColor(0x008000)}),
      vcl::Prop("Pink", &T::Pink, &T::SetPink, vcl::Default{vcl::TColor(0xFF00FF)}),
      vcl::Prop("Red", &T::Red, &T::SetRed, vcl::Default{vcl::TColor(0x0000FF)}),
      vcl::Prop("Turquoise", &T::Turquoise, &T::SetTurquoise, vcl::Default{vcl::TColor(0xFFFF00)}),
      vcl::Prop("White", &T::White, &T::SetWhite, vcl::Default{vcl::TColor(0xFFFFFF)}),
      vcl::Prop("Yellow", &T::Yellow, &T::SetYellow, vcl::Default{vcl::TColor(0x00FFFF)}),
  });
  return meta;
}

TDSP5250::TDSP5250(vcl::TComponent* owner) : vcl::TCustomControl(owner) {
  SetParentColor(false);
  SetParentFont(false);
  SetColor(vcl::clBlack);
  Font()->SetName("Courier New");
  AdjustSize();
}

TDSP5250::~TDSP5250() = default;

// Bit 0x04 underlines, bit 0x01 swaps text and background, and 0x3A masks the bits that choose the
// colour. Thus 0x25 is underlined, takes the green of 0x20 and shows it as background. With all
// three low bits set the text gets the background colour and cannot be seen.
TDSP5250::Look TDSP5250::SelectAttribute(std::uint8_t a) const {
  if ((a & 0x07) == 0x07) a = 0;  // non-display
  Look look{Color(), Color(), (a & 0x04) != 0};
  switch (a & 0x3A) {
    case 0x20: look.text = m_green; break;
    case 0x22: look.text = m_white; break;
    case 0x28: look.text = m_red; break;
    case 0x2A: look.text = m_blink; break;
    case 0x30: look.text = m_turquoise; break;
    case 0x32: look.text = m_yellow; break;
    case 0x38: look.text = m_pink; break;
    case 0x3A: look.text = m_blue; break;
    default: look.text = Color(); break;
  }
  if ((a & 0x01) != 0) {
    look.back = look.text;
    look.text = Color();
  }
  return look;
}

void TDSP5250::AdjustSize() {
  vcl::TBitmap measure;
  measure.SetSize(1, 1);
  measure.Canvas()->Font()->Assign(*Font());
  measure.Canvas()->Font()->SetStyle(vcl::TFontStyles{vcl::fsUnderline});
  // At least one pixel, because MouseDown divides by the cell size.
  m_cellWidth = std::max(1, measure.Canvas()->TextWidth("W"));
  m_cellHeight = std::max(1, measure.Canvas()->TextHeight("A"));
  SetBounds(Left(), Top(), m_cellWidth * Cols(), m_cellHeight * Rows());
  Invalidate();
}

void TDSP5250::FitForm() {
  // A call that arrives while the form is being resized returns at once instead of starting over.
  if (m_fitting) return;
  m_fitting = true;
  AdjustSize();
  if (auto* form = dynamic_cast<vcl::TCustomForm*>(Owner())) {
    form->SetClientHeight(Height() + 20);
    form->SetClientWidth(Width());
  }
  m_fitting = false;
}

void TDSP5250::FontChanged() {
  vcl::TCustomControl::FontChanged();
  // While an update is open the size stays as it is.
  if (UpdateCount() == 0) AdjustSize();
}

void TDSP5250::SizeChanged() {
  if (UpdateCount() == 0) AdjustSize();
}

void TDSP5250::CellChanged(int col, int row) {
  (void)col, (void)row;
  // The whole control is redrawn because one attribute byte can change the look of the cells after
  // it, over row ends too.
  Invalidate();
}

void TDSP5250::KeyboardLockChanged() {
  // This is the mouse pointer, named in full because the screen model's SetCursor moves the 5250
  // cursor. The redraw shows or hides the caret, which Paint leaves out while locked.
  vcl::TControl::SetCursor(KeyboardLocked ? vcl::crAppStart : vcl::crDefault);
  Invalidate();
}

bool TDSP5250::FieldCell(int offset) const {
  for (const auto& f : FieldList)
    if (offset >= f->StartOffset && offset < f->EndOffset) return true;
  return false;
}

// The cells in reading order: an attribute byte selects the look of the cells after it
// unless a field begins there (a field keeps the look in force); runs of one look are drawn
// as one text, which the fixed pitch places on their cells.
void TDSP5250::Paint() {
  vcl::TCanvas& canvas = *Canvas();
  canvas.Brush()->SetStyle(vcl::bsSolid);
  canvas.Brush()->SetColor(Color());
  canvas.FillRect(vcl::Rect(0, 0, Width(), Height()));
  std::uint8_t current = 0x20;
  Look look = SelectAttribute(current);
  std::string run;
  int runCol = 0, runRow = 0;
  // Draws with the look in force at the time of the call, so it has to run before look changes.
  auto flush = [&] {
    if (run.empty()) return;
    canvas.Font()->SetColor(look.text);
    canvas.Font()->SetStyle(look.underline ? vcl::TFontStyles{vcl::fsUnderline} : vcl::TFontStyles{});
    canvas.Brush()->SetColor(look.back);
    canvas.TextOut(m_cellWidth * runCol, m_cellHeight * runRow, run);
    run.clear();
  };
  for (int row = 0; row < Rows(); ++row) {
    for (int col = 0; col < Cols(); ++col) {
      const int offset = row * Cols() + col;
      const std::uint8_t b = ScreenChars[static_cast<std::size_t>(offset)];
      // An empty cell ends the run and is not drawn, so it keeps the control's background even in
      // a reversed look. Attribute cells behave the same.
      if (b == 0) {
        flush();
      } else if (tn5250::IsAttributeByte(b)) {
        flush();
        if (!FieldCell(offset + 1)) {
          current = b;
          look = SelectAttribute(current);
        }
      } else {
        if (run.empty()) runCol = col, runRow = row;
        run += tn5250::DisplayChar(b);
      }
      // Kept for the caret below, which needs the look at the cursor; SaveScreen stores these
      // values as well.
      ScreenAttrs[static_cast<std::size_t>(offset)] = current;
    }
    // A run must not cross a row, since it is drawn as one line of text. The look itself carries
    // on into the next row.
    flush();
  }
  canvas.Pen()->SetColor(vcl::TColor(0x00FF00));  // lime
  // Without the clear brush the frames would paint over the text inside them.
  canvas.Brush()->SetStyle(vcl::bsClear);
  for (const auto& s : StrucList) {
    const int left = m_cellWidth * (s->Col + 1), top = m_cellHeight * (s->Row + 1);
    if (const tn5250::TSFWindow* w = s->Window()) {
      canvas.RoundRect(left, top, m_cellWidth * (s->Col + w->Width), m_cellHeight * (s->Row + w->Height), 5, 5);
    } else if (const tn5250::TSelectionField* sel = s->Selection()) {
      // If the host gave no row count the number of choices decides, with at least one row.
      const int rows = sel->ChoiceRows > 0 ? sel->ChoiceRows : std::max(1, sel->ChoiceCount());
      canvas.RoundRect(left, top, m_cellWidth * (s->Col + s->Kind), m_cellHeight * (s->Row + 1 + rows), 5, 5);
    }
  }
  if (Focused() && !KeyboardLocked) {
    // The block caret: the cell in the look's colours swapped.
    const Look at = SelectAttribute(ScreenAttrs[static_cast<std::size_t>(CurRow * Cols() + CurCol)]);
    canvas.Brush()->SetStyle(vcl::bsSolid);
    // In a hidden or reversed look the text colour equals the background, and the caret would
    // vanish; green stands in.
    canvas.Brush()->SetColor(at.text == Color() ? m_green : at.text);
    canvas.FillRect(vcl::Rect(m_cellWidth * CurCol, m_cellHeight * CurRow, m_cellWidth * (CurCol + 1), m_cellHeight * (CurRow + 1)));
    canvas.Font()->SetColor(Color());
    canvas.TextOut(m_cellWidth * CurCol, m_cellHeight * CurRow, std::string(1, tn5250::DisplayChar(CharAt(CurCol, CurRow))));
  }
}

void TDSP5250::KeyDown(std::uint16_t& key, vcl::TShiftState shift) {
  const bool shifted = shift.Contains(vcl::ssShift);
  if (KeyboardLocked && key != tn5250::kVkEscape && !ReplayingTypeAhead) {
    // The host works: the key waits, its character follows in KeyPress.
    if (key != 0x10 && key != 0x11 && key != 0x12) QueueTypeAhead(key, shifted);
    return;
  }
  // Zero marks the key as handled.
  if (PressKey(key, shifted)) key = 0;
}

void TDSP5250::KeyPress(char& key) {
  if (KeyboardLocked) {
    QueueTypeAheadChar(key);
    return;
  }
  TypeChar(key);
}

void TDSP5250::MouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y) {
  vcl::TCustomControl::MouseDown(button, shift, x, y);
  // The first click just takes the focus and leaves the cursor where it was.
  if (!Focused()) return SetFocus();
  // SetCursor counts from 1: with cells 8 pixels wide, x = 25 gives 25 / 8 + 1 = column 4.
  SetCursor(x / m_cellWidth + 1, y / m_cellHeight + 1);
}

void TDSP5250::FocusChanged(bool) { Invalidate(); }

std::optional<std::string> TDSP5250::AskSystemRequest() { return AskHostText("System Request", "Request", 50); }

}  // namespace kv
