// Replay: the first word of each command, translated and lower-cased, picks the action; the
// drawing state (font, pen, brush) lives in the replay and goes onto the page as ops.
#include "controls/PrinterCommands.h"

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>

#include "base/AnsiCase.h"
#include "base/Errors.h"
#include "base/NumberText.h"
#include "core/KeywordList.h"
#include "core/RuntimeError.h"
#include "core/StrUtils.h"
#include "vcl/Graphics.h"

namespace kv {
namespace {

// Returns the first word and leaves the remainder in rest. Only one blank is dropped after the
// word, so further blanks count: in "text 10 20  Hallo" the printed text starts with a blank.
std::string CutPrinterWord(std::string& rest) {
  std::string word;
  CutUntilChar(rest, ' ', word);
  if (!rest.empty() && rest.front() == ' ') rest.erase(0, 1);  // the one separating blank
  return word;
}

double CutCoordinate(std::string& rest) { return static_cast<double>(base::StrToFloat(CutPrinterWord(rest))); }

// Coordinates of a line: whole millimetres, half to even, as the platform rounds.
double RoundHalfEven(double value) {
  // nearbyint follows the current rounding mode, so that mode is set for the call and put back
  // afterwards. 2.5 becomes 2 and 3.5 becomes 4.
  const int previous = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const double rounded = std::nearbyint(value);
  std::fesetround(previous);
  return rounded;
}

// A floating-point division by 0 would quietly give an infinite coordinate, so the zero is caught
// before dividing.
double Divided(double value, double scale) {
  if (scale == 0) throw RuntimeError("Gleitkommadivision durch Null");
  return value / scale;
}

// A colour name is tried first, after translation; anything else must be an integer, or the
// conversion error is raised.
print::Color ColorOfToken(const std::string& token) {
  const std::string word = TranslateToEnglish(token);
  if (const auto color = vcl::StringToColor(word)) return static_cast<print::Color>(*color);
  return base::StrToInt(word);
}

// Holds references to the recorder and the settings, so both must outlive it. Font, pen and brush
// are kept here in full because each change is recorded as a complete setting, not as a
// difference.
class Replay {
public:
  Replay(print::PageRecorder& recorder, ReplaySettings& settings) : m_rec(recorder), m_s(settings) {}

  // Works on a copy of the command and cuts the words off its front. A command word not listed
  // here does nothing.
  void Run(const std::string& command) {
    std::string rest = command;
    const std::string word = base::AnsiLowerCase(TranslateToEnglish(CutPrinterWord(rest)));
    if (word == "bin") return Bin(rest);
    // Takes all that is left as the name, so font names with blanks stay whole.
    if (word == "font") return SetFont([&](print::PageFont& f) { f.name = rest; });
    if (word == "fontsize") {
      const int size = base::StrToInt(NextWord(rest));
      return SetFont([&](print::PageFont& f) { f.size = size; });
    }
    if (word == "fontstyle") return FontStyle(rest);
    if (word == "fontcolor") {
      const print::Color color = ColorOfToken(NextWord(rest));
      return SetFont([&](print::PageFont& f) { f.color = color; });
    }
    if (word == "fontalign") {
      // Goes into the caller's settings rather than onto the page: Text reads it for each text,
      // and the caller finds the last value there after the replay.
      m_s.fontAlign = base::AnsiLowerCase(TranslateToEnglish(NextWord(rest)));
      return;
    }
    if (word == "fontrotation") {
      // The remainder keeps its sign: 450 becomes 90, while -90 stays -90.
      const int degrees = base::StrToInt(rest) % 360;
      return SetFont([&](print::PageFont& f) { f.rotation = degrees; });
    }
    if (word == "linecolor") return SetPen([&](print::PagePen& p) { p.color = base::StrToInt(rest); });
    if (word == "brushcolor") {
      m_brush.color = base::StrToInt(rest);
      m_brush.clear = false;
      m_rec.Add(print::SetBrushOp{m_brush});
      return;
    }
    if (word == "linewidth") {
      const int width = base::StrToInt(rest);
      // Widths below 1 count as 1 before the conversion from pixels to millimetres.
      return SetPen([&](print::PagePen& p) { p.widthMM = print::PixelsToMM(std::max(width, 1)); });
    }
    if (word == "linestyle") {
      // 1 means a solid line; every other number means dotted.
      const bool dotted = base::StrToInt(rest) != 1;
      return SetPen([&](print::PagePen& p) { p.dotted = dotted; });
    }
    if (word == "text") return Text(rest);
    if (word == "line") return Line(rest);
    if (word == "rectangle") {
      const Corners c = ReadCorners(rest, false);
      m_rec.Add(print::RectangleOp{c.x1, c.y1, c.x2, c.y2});
      return;
    }
    if (word == "graphic") return Graphic(rest);
    if (word == "newpage") {
      m_rec.NewPage();
      Reapply();
    }
  }

private:
  struct Corners {
    double x1, y1, x2, y2;
  };

  // The scale applies to the coordinate only, the margin is added unscaled: 100 with scale 2 and
  // margin 10 gives 60.
  double X(double x) const { return Divided(x, m_s.scaleX) + m_s.marginLeft; }
  double Y(double y) const { return Divided(y, m_s.scaleY) + m_s.marginTop; }

  // Cuts four numbers off rest and leaves there what follows them, which Graphic uses as the image
  // name. Rounding, where asked for, comes before scale and margin, so the final position may
  // still be a fraction.
  Corners ReadCorners(std::string& rest, bool rounded) {
    double v[4];
    for (double& c : v) {
      c = CutCoordinate(rest);
      if (rounded) c = RoundHalfEven(c);
    }
    return {X(v[0]), Y(v[1]), X(v[2]), Y(v[3])};
  }

  template <class F>
  void SetFont(F change) {
    // The change runs before the op is added, so a number that fails to convert inside it raises
    // without leaving an op behind.
    change(m_font);
    m_rec.Add(print::SetFontOp{m_font});
  }
  template <class F>
  void SetPen(F change) {
    change(m_pen);
    m_rec.Add(print::SetPenOp{m_pen});
  }

  // A new page starts with the plain settings; the replay's settings carry on.
  void Reapply() {
    m_rec.Add(print::SetFontOp{m_font});
    m_rec.Add(print::SetPenOp{m_pen});
    m_rec.Add(print::SetBrushOp{m_brush});
  }

  void Bin(const std::string& name) {
    print::PageSetup setup = m_rec.Setup();
    setup.bin = name;
    // The recorder gets the new setup before NewPage is called below, so that the new page is
    // begun with the chosen bin.
    m_rec.SetSetup(setup);
    // A bin chosen before anything was drawn is the first page's own: no empty sheet.
    if (m_rec.HasPage() && !DrewOnPage()) {
      m_rec.Page().setup.bin = name;
      return;
    }
    m_rec.NewPage();
    Reapply();
  }

  // Font, pen and brush ops do not count as drawing, since Reapply puts all three on a new page.
  // Two bin commands in a row thus share one sheet, and the later one wins.
  bool DrewOnPage() {
    for (const print::PageOp& op : m_rec.Page().ops)
      if (!std::holds_alternative<print::SetFontOp>(op) && !std::holds_alternative<print::SetPenOp>(op) &&
          !std::holds_alternative<print::SetBrushOp>(op))
        return true;
    return false;
  }

  void FontStyle(std::string rest) {
    print::PageFont& f = m_font;
    // The command states the full set of styles: without any words it returns to plain, and
    // unknown words are skipped.
    f.bold = f.italic = f.underline = f.strikeOut = false;
    while (!rest.empty()) {
      const std::string style = base::AnsiLowerCase(TranslateToEnglish(NextWord(rest)));
      if (style == "fsbold") f.bold = true;
      if (style == "fsitalic") f.italic = true;
      if (style == "fsunderline") f.underline = true;
      if (style == "fsstrikeout") f.strikeOut = true;
    }
    m_rec.Add(print::SetFontOp{m_font});
  }

  void Text(std::string rest) {
    const double x = CutCoordinate(rest);
    const double y = CutCoordinate(rest);
    print::TextAlign align = print::TextAlign::Left;
    if (m_s.fontAlign == "tacenter") align = print::TextAlign::Center;
    if (m_s.fontAlign == "tarightjustify") align = print::TextAlign::Right;
    // What follows the two coordinates is printed with its blanks, and y is the baseline of the
    // text. An alignment other than the two tested above prints to the left.
    m_rec.Add(print::TextOp{X(x), Y(y), rest, align, print::TextAnchor::Baseline});
  }

  void Line(std::string rest) {
    Corners c;
    try {
      c = ReadCorners(rest, true);
    } catch (const base::ConvertError&) {
      return;  // a malformed number drops only this line
    }
    m_rec.Add(print::LineOp{c.x1, c.y1, c.x2, c.y2});
  }

  void Graphic(std::string rest) {
    const Corners c = ReadCorners(rest, false);
    std::vector<std::uint8_t> bytes;
    if (m_s.imageBytes) bytes = m_s.imageBytes(rest);
    // Without a callback or without bytes for the name, the command draws nothing and the replay
    // goes on.
    if (bytes.empty()) return;
    m_rec.Add(print::ImageOp{c.x1, c.y1, c.x2, c.y2,
                             std::make_shared<const std::vector<std::uint8_t>>(std::move(bytes))});
  }

  print::PageRecorder& m_rec;
  ReplaySettings& m_s;
  print::PageFont m_font;
  print::PagePen m_pen;
  print::PageBrush m_brush{0xFFFFFF, false};
};

}  // namespace

// Writes the count byte by byte, lowest first, whatever the machine's byte order: 300 characters
// give 44, 1, 0, 0.
std::string CommandRecord(std::string_view command) {
  const auto n = static_cast<std::uint32_t>(command.size());
  std::string record(4, '\0');
  for (int i = 0; i < 4; ++i) record[i] = static_cast<char>((n >> (8 * i)) & 0xFF);
  record.append(command);
  return record;
}

// No bytes give no commands; a count of 0 gives an empty command and still moves on by four bytes.
std::vector<std::string> ReadCommandRecords(std::string_view bytes) {
  std::vector<std::string> commands;
  std::size_t at = 0;
  while (at < bytes.size()) {
    if (bytes.size() - at < 4) throw RuntimeError("Stream-Lesefehler");
    std::uint32_t n = 0;
    // The step through unsigned char keeps bytes from 0x80 up from being sign-extended and setting
    // the higher bits of the count.
    for (int i = 0; i < 4; ++i) n |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    at += 4;
    // Compares with what is left instead of adding n to at, a sum that could wrap around for a
    // huge count.
    if (n > bytes.size() - at) throw RuntimeError("Stream-Lesefehler");
    commands.emplace_back(bytes.substr(at, n));
    at += n;
  }
  return commands;
}

void ReplayCommands(const std::vector<std::string>& commands, print::PageRecorder& recorder, ReplaySettings& settings) {
  // One Replay serves the whole list, so font, pen and brush carry over from command to command.
  // If a command raises, the ops recorded before it stay in the recorder.
  Replay replay(recorder, settings);
  for (const std::string& command : commands) replay.Run(command);
  recorder.Page();  // a job without commands still prints its one empty page
}

}  // namespace kv
