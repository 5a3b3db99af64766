// TStringManager: the 4GL's text component. A text goes into Text, commands through Order
// (upper-casing, code pages, replacing, cutting, copying, inserting, right-to-left
// reordering, trimming), and Text, TextPart, positions and lengths or the text as a formula
// come back. Positions are 1-based; Text and TextPart are unchanged when a command fails.
#pragma once

#include <string>

#include "vcl/Classes.h"

namespace kv {

class TStringManager : public vcl::TComponent {
public:
  KV_CLASS(TStringManager)
  explicit TStringManager(vcl::TComponent* owner);

  const std::string& Text() const { return m_text; }
  void SetText(const std::string& v) { m_text = v; }
  const std::string& TextPart() const { return m_textPart; }
  void SetTextPart(const std::string& v) { m_textPart = v; }
  // Where TextPart first stands in Text, both lower-cased; 0 when absent or empty.
  int TextPartPos() const;
  [[noreturn]] void SetTextPartPos(int v);
  const std::string& Order() const { return m_order; }
  // Raises "unbekannter Befehl", "\"<c>\" hat eine Länge größer 1" and the conversion
  // error of a position or count that is no integer.
  void SetOrder(const std::string& v);
  int TextLength() const { return static_cast<int>(m_text.size()); }
  // A smaller length cuts Text, a larger one pads it with blanks.
  void SetTextLength(int v);
  // The scan position of "copyuntil"; 1 after loading from a form.
  int Pos() const { return m_pos; }
  void SetPos(int v) { m_pos = v; }
  double FormulaResult() const;
  [[noreturn]] void SetFormulaResult(double v);

  void Loaded() override;

private:
  std::string m_text;
  std::string m_textPart;
  std::string m_order;
  int m_pos = 0;
};

}  // namespace kv
