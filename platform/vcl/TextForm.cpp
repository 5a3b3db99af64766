// Text form <-> binary component stream.
#include "vcl/TextForm.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/Cp1252.h"
#include "vcl/Filer.h"
#include "vcl/StreamFormat.h"

namespace vcl {

namespace {

constexpr int kMaxDepth = 200;

// ---- binary -> text ----

class BinaryToText {
public:
  explicit BinaryToText(std::span<const std::uint8_t> data) : m_in(data) {}

  std::string Run() {
    std::size_t at = m_in.Offset();
    auto sig = m_in.Bytes(4, "Signatur");
    if (std::memcmp(sig.data(), kSignature, 4) != 0) throw EReadError("Ungültiges Stream-Format", "Signatur", at);
    Object(0);
    return std::move(m_out);
  }

private:
  void Indent(int n) { m_out.append(static_cast<std::size_t>(n) * 2, ' '); }

  void Enter() {
    if (++m_depth > kMaxDepth) throw StreamError("Verschachtelungstiefe", m_in.Offset());
  }

  void Object(int level) {
    Enter();
    std::uint8_t flags = 0;
    std::string position;
    if ((m_in.PeekU8("Komponentenkopf") & 0xF0) == 0xF0) {
      flags = m_in.U8("Komponentenkopf") & 0x0F;
      if (flags & ffChildPos) position = IntegerText();
    }
    std::string className = m_in.ShortString("Klassenname");
    std::string name = m_in.ShortString("Komponentenname");
    Indent(level);
    m_out += (flags & ffInherited) ? "inherited " : (flags & ffInline) ? "inline " : "object ";
    if (!name.empty()) m_out += name + ": ";
    m_out += className;
    if (flags & ffChildPos) m_out += " [" + position + "]";
    m_out += '\n';
    while (!EndOfList()) Property(level + 1);
    m_in.U8("Listenende");
    while (!EndOfList()) Object(level + 1);
    m_in.U8("Listenende");
    Indent(level);
    m_out += "end\n";
    --m_depth;
  }

  bool EndOfList() { return m_in.PeekU8("Wertetyp") == 0; }

  void Property(int level) {
    std::string name = m_in.ShortString("Eigenschaftsname");
    if (name.empty()) throw StreamError("Eigenschaftsname", m_in.Offset() - 1);
    Indent(level);
    m_out += name + " = ";
    Value(level);
    m_out += '\n';
  }

  TValueType Type() {
    std::uint8_t b = m_in.PeekU8("Wertetyp");
    if (b > kLastValueType) throw StreamError("Wertetyp", m_in.Offset());
    m_in.U8("Wertetyp");
    return static_cast<TValueType>(b);
  }

  std::string IntegerText() {
    std::size_t at = m_in.Offset();
    switch (Type()) {
      case TValueType::vaInt8: return std::to_string(m_in.Fixed<std::int8_t>("Ganzzahl"));
      case TValueType::vaInt16: return std::to_string(m_in.Fixed<std::int16_t>("Ganzzahl"));
      case TValueType::vaInt32: return std::to_string(m_in.Fixed<std::int32_t>("Ganzzahl"));
      default: throw StreamError("Ganzzahl", at);
    }
  }

  void Value(int level) {
    Enter();
    std::size_t at = m_in.Offset();
    switch (Type()) {
      case TValueType::vaNull: throw StreamError("Wertetyp", at);
      case TValueType::vaList:
        m_out += '(';
        while (!EndOfList()) {
          m_out += '\n';
          Indent(level + 1);
          Value(level + 1);
        }
        m_in.U8("Listenende");
        m_out += ')';
        break;
      case TValueType::vaInt8: m_out += std::to_string(m_in.Fixed<std::int8_t>("Ganzzahl")); break;
      case TValueType::vaInt16: m_out += std::to_string(m_in.Fixed<std::int16_t>("Ganzzahl")); break;
      case TValueType::vaInt32: m_out += std::to_string(m_in.Fixed<std::int32_t>("Ganzzahl")); break;
      case TValueType::vaInt64: m_out += std::to_string(m_in.Fixed<std::int64_t>("Ganzzahl")); break;
      case TValueType::vaExtended: m_out += ExtendedText(ExtendedFromBytes(m_in.Bytes(10, "Gleitkommazahl").data())); break;
      case TValueType::vaSingle: m_out += SingleText(m_in.Fixed<float>("Gleitkommazahl")) + "s"; break;
      case TValueType::vaDate: m_out += DoubleText(m_in.Fixed<double>("Datum")) + "d"; break;
      case TValueType::vaCurrency: m_out += CurrencyText(m_in.Fixed<std::int64_t>("Währung")) + "c"; break;
      case TValueType::vaString: m_out += Quoted(m_in.ShortString("Zeichenkette")); break;
      case TValueType::vaLString: m_out += Quoted(m_in.Text(m_in.Fixed<std::uint32_t>("Länge"), "Zeichenkette")); break;
      case TValueType::vaUTF8String: {
        std::string utf8 = m_in.Text(m_in.Fixed<std::uint32_t>("Länge"), "Zeichenkette");
        std::string text;
        if (!base::TryUtf8ToCp1252(utf8, text)) throw StreamError("Zeichenkette (UTF-8)", at);
        m_out += Quoted(text);
        break;
      }
      case TValueType::vaWString: {
        auto n = m_in.Fixed<std::uint32_t>("Länge");
        if (n > m_in.Remaining() / 2) throw StreamError("Zeichenkette", m_in.Offset());
        auto bytes = m_in.Bytes(std::size_t{n} * 2, "Zeichenkette");
        std::u16string wide(n, u'\0');
        std::memcpy(wide.data(), bytes.data(), bytes.size());
        m_out += Quoted(base::Utf16ToCp1252(wide));
        break;
      }
      case TValueType::vaIdent: m_out += m_in.ShortString("Bezeichner"); break;
      case TValueType::vaFalse: m_out += "False"; break;
      case TValueType::vaTrue: m_out += "True"; break;
      case TValueType::vaNil: m_out += "nil"; break;
      case TValueType::vaBinary: Binary(level); break;
      case TValueType::vaSet: {
        m_out += '[';
        for (bool first = true;; first = false) {
          std::string e = m_in.ShortString("Mengenelement");
          if (e.empty()) break;
          if (!first) m_out += ", ";
          m_out += e;
        }
        m_out += ']';
        break;
      }
      case TValueType::vaCollection: Collection(level); break;
    }
    --m_depth;
  }

  void Binary(int level) {
    auto n = m_in.Fixed<std::uint32_t>("Binärdatenlänge");
    auto bytes = m_in.Bytes(n, "Binärdaten");
    static const char kHex[] = "0123456789ABCDEF";
    m_out += '{';
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      if (i % 32 == 0) {
        m_out += '\n';
        Indent(level + 1);
      }
      m_out += kHex[bytes[i] >> 4];
      m_out += kHex[bytes[i] & 15];
    }
    m_out += '}';
  }

  void Collection(int level) {
    m_out += '<';
    while (!EndOfList()) {
      m_out += '\n';
      Indent(level + 1);
      m_out += "item";
      std::uint8_t t = m_in.PeekU8("Wertetyp");
      if (t == 2 || t == 3 || t == 4) m_out += " [" + IntegerText() + "]";
      m_out += '\n';
      std::size_t at = m_in.Offset();
      if (Type() != TValueType::vaList) throw StreamError("Listenbeginn", at);
      while (!EndOfList()) Property(level + 2);
      m_in.U8("Listenende");
      Indent(level + 1);
      m_out += "end";
    }
    m_in.U8("Listenende");
    m_out += '>';
  }

  static std::string Quoted(std::string_view s) {
    if (s.empty()) return "''";
    std::string out;
    bool open = false;
    for (char c : s) {
      auto u = static_cast<unsigned char>(c);
      if (u >= 32) {
        if (!open) out += '\'';
        open = true;
        if (c == '\'') out += '\'';
        out += c;
      } else {
        if (open) out += '\'';
        open = false;
        out += '#';
        out += std::to_string(u);
      }
    }
    if (open) out += '\'';
    return out;
  }

  // The shortest text that reads back to the same value.
  template <class T>
  static std::string Shortest(T v, const char* format, int from, int to) {
    char buf[64];
    for (int p = from; p <= to; ++p) {
      std::snprintf(buf, sizeof buf, format, p, v);
      if (static_cast<T>(std::strtold(buf, nullptr)) == v) break;
    }
    std::string s = buf;
    if (s.find_first_of(".eEn") == std::string::npos) s += ".0";  // keeps it a float token
    auto e = s.find('e');
    if (e != std::string::npos) s[e] = 'E';
    return s;
  }
  static std::string ExtendedText(long double v) { return Shortest(v, "%.*Lg", 15, 21); }
  static std::string DoubleText(double v) { return Shortest(v, "%.*g", 15, 17); }
  static std::string SingleText(float v) { return Shortest(v, "%.*g", 6, 9); }
  static std::string CurrencyText(std::int64_t scaled) {
    bool negative = scaled < 0;
    std::uint64_t u = negative ? 0 - static_cast<std::uint64_t>(scaled) : static_cast<std::uint64_t>(scaled);
    std::string frac = std::to_string(u % 10000);
    frac.insert(0, 4 - frac.size(), '0');
    while (frac.size() > 1 && frac.back() == '0') frac.pop_back();
    std::string out = negative ? "-" : "";
    out += std::to_string(u / 10000);
    out += '.';
    out += frac;
    return out;
  }

  ByteReader m_in;
  std::string m_out;
  int m_depth = 0;
};

// ---- text -> binary ----

enum class Tok { End, Symbol, String, Integer, Float, Char };

class TextToBinary {
public:
  explicit TextToBinary(std::string_view text) : m_src(text), m_writer(m_out) {}

  std::vector<std::uint8_t> Run() {
    Next();
    m_writer.WriteSignature();
    Object();
    if (m_tok != Tok::End) Error("Dateiende erwartet");
    return std::move(m_out);
  }

private:
  [[noreturn]] void Error(const std::string& what) const {
    throw EParserError(what + " in Zeile " + std::to_string(m_tokLine), m_tokLine);
  }

  // ---- lexer ----
  char Peek(std::size_t ahead = 0) const { return m_pos + ahead < m_src.size() ? m_src[m_pos + ahead] : '\0'; }
  static bool IdentStart(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; }
  static bool IdentChar(char c) { return IdentStart(c) || (c >= '0' && c <= '9'); }
  static bool Digit(char c) { return c >= '0' && c <= '9'; }

  void SkipBlanks() {
    while (m_pos < m_src.size()) {
      char c = m_src[m_pos];
      if (c == '\n') ++m_line;
      if (static_cast<unsigned char>(c) > ' ') break;
      ++m_pos;
    }
  }

  void Next() {
    SkipBlanks();
    m_tokLine = m_line;
    m_text.clear();
    m_suffix = 0;
    if (m_pos >= m_src.size()) {
      m_tok = Tok::End;
      return;
    }
    char c = Peek();
    if (IdentStart(c)) {
      while (IdentChar(Peek()) || (Peek() == '.' && IdentStart(Peek(1)))) m_text += m_src[m_pos++];
      m_tok = Tok::Symbol;
      return;
    }
    if (c == '\'' || c == '#') return StringToken();
    if (c == '$') {
      m_text += m_src[m_pos++];
      while (std::isxdigit(static_cast<unsigned char>(Peek()))) m_text += m_src[m_pos++];
      if (m_text.size() == 1) Error("Zahl erwartet");
      m_tok = Tok::Integer;
      return;
    }
    if (Digit(c) || (c == '-' && (Digit(Peek(1)) || Peek(1) == '$'))) return NumberToken();
    m_tok = Tok::Char;
    m_text = std::string(1, c);
    ++m_pos;
  }

  void StringToken() {
    m_tok = Tok::String;
    for (;;) {
      char c = Peek();
      if (c == '\'') {
        ++m_pos;
        for (;;) {
          if (m_pos >= m_src.size() || Peek() == '\n' || Peek() == '\r') Error("Ungültige Stringkonstante");
          char d = m_src[m_pos++];
          if (d == '\'') {
            if (Peek() == '\'') {
              m_text += '\'';
              ++m_pos;
              continue;
            }
            break;
          }
          m_text += d;
        }
      } else if (c == '#') {
        ++m_pos;
        std::string digits;
        bool hex = Peek() == '$';
        if (hex) ++m_pos;
        while (hex ? std::isxdigit(static_cast<unsigned char>(Peek())) != 0 : Digit(Peek())) digits += m_src[m_pos++];
        if (digits.empty() || digits.size() > 5) Error("Ungültige Stringkonstante");
        long code = std::strtol(digits.c_str(), nullptr, hex ? 16 : 10);
        if (code > 255) {
          int b = base::CodePointToCp1252(static_cast<char32_t>(code));
          code = b < 0 ? '?' : b;
        }
        m_text += static_cast<char>(code);
      } else {
        return;
      }
    }
  }

  void NumberToken() {
    if (Peek() == '-') m_text += m_src[m_pos++];
    if (Peek() == '$') {
      m_text += m_src[m_pos++];
      while (std::isxdigit(static_cast<unsigned char>(Peek()))) m_text += m_src[m_pos++];
      m_tok = Tok::Integer;
      return;
    }
    m_tok = Tok::Integer;
    while (Digit(Peek())) m_text += m_src[m_pos++];
    if (Peek() == '.' && Digit(Peek(1))) {
      m_tok = Tok::Float;
      m_text += m_src[m_pos++];
      while (Digit(Peek())) m_text += m_src[m_pos++];
    }
    if ((Peek() == 'e' || Peek() == 'E') &&
        (Digit(Peek(1)) || ((Peek(1) == '-' || Peek(1) == '+') && Digit(Peek(2))))) {
      m_tok = Tok::Float;
      m_text += m_src[m_pos++];
      if (Peek() == '-' || Peek() == '+') m_text += m_src[m_pos++];
      while (Digit(Peek())) m_text += m_src[m_pos++];
    }
    char s = Peek();
    if ((s == 's' || s == 'S' || s == 'c' || s == 'C' || s == 'd' || s == 'D') && !IdentChar(Peek(1))) {
      m_tok = Tok::Float;
      m_suffix = static_cast<char>(s | 0x20);
      ++m_pos;
    }
  }

  bool IsChar(char c) const { return m_tok == Tok::Char && m_text[0] == c; }
  bool IsWord(const char* w) const { return m_tok == Tok::Symbol && SameWord(m_text, w); }
  static bool SameWord(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
      if ((a[i] | 0x20) != (b[i] | 0x20)) return false;
    return true;
  }
  void Expect(char c) {
    if (!IsChar(c)) Error(std::string("'") + c + "' erwartet");
    Next();
  }
  std::string Identifier() {
    if (m_tok != Tok::Symbol) Error("Bezeichner erwartet");
    std::string s = m_text;
    Next();
    return s;
  }
  void Enter() {
    if (++m_depth > kMaxDepth) Error("Zu tief verschachtelt");
  }

  // ---- grammar ----
  bool AtObject() const { return IsWord("object") || IsWord("inherited") || IsWord("inline"); }

  void Object() {
    Enter();
    if (!AtObject()) Error("object erwartet");
    std::uint8_t flags = IsWord("inherited") ? ffInherited : IsWord("inline") ? ffInline : 0;
    Next();
    std::string first = Identifier();
    std::string name, className = first;
    if (IsChar(':')) {
      Next();
      name = first;
      className = Identifier();
    }
    std::int64_t position = 0;
    if (IsChar('[')) {
      Next();
      position = IntegerValue();
      Expect(']');
      flags |= ffChildPos;
    }
    if (flags) {
      m_out.push_back(static_cast<std::uint8_t>(0xF0 | flags));
      if (flags & ffChildPos) m_writer.WriteInteger(position);
    }
    m_writer.WriteShortString(className);
    m_writer.WriteShortString(name);
    while (!IsWord("end") && !AtObject()) {
      if (m_tok == Tok::End) Error("end erwartet");
      Property();
    }
    m_writer.WriteListEnd();
    while (!IsWord("end")) {
      if (m_tok == Tok::End) Error("end erwartet");
      Object();
    }
    m_writer.WriteListEnd();
    Next();
    --m_depth;
  }

  void Property() {
    std::string name = Identifier();
    m_writer.WriteShortString(name);
    Expect('=');
    Value();
  }

  std::int64_t IntegerValue() {
    if (m_tok != Tok::Integer) Error("Zahl erwartet");
    std::string t = m_text;
    Next();
    bool negative = !t.empty() && t[0] == '-';
    if (negative) t.erase(0, 1);
    bool hex = !t.empty() && t[0] == '$';
    if (hex) t.erase(0, 1);
    if (t.empty() || t.size() > (hex ? 16u : 19u)) Error("Zahl erwartet");
    std::uint64_t v = std::strtoull(t.c_str(), nullptr, hex ? 16 : 10);
    if (!hex && v > static_cast<std::uint64_t>(INT64_MAX)) Error("Zahl erwartet");
    return negative ? -static_cast<std::int64_t>(v) : static_cast<std::int64_t>(v);
  }

  void FloatValue() {
    std::string t = m_text;
    char suffix = m_suffix;
    Next();
    if (suffix == 'c') return m_writer.WriteCurrency(CurrencyValue(t));
    long double v = std::strtold(t.c_str(), nullptr);
    if (suffix == 's') return m_writer.WriteSingle(static_cast<float>(v));
    if (suffix == 'd') return m_writer.WriteDate(static_cast<double>(v));
    m_writer.WriteFloat(v);
  }

  // Currency is exact to four places: the text is read as a decimal, not as a float.
  std::int64_t CurrencyValue(const std::string& t) {
    bool negative = !t.empty() && t[0] == '-';
    std::string s = negative ? t.substr(1) : t;
    if (s.find_first_of("eE") != std::string::npos)
      return static_cast<std::int64_t>(std::llround(std::strtold(t.c_str(), nullptr) * 10000.0L));
    auto dot = s.find('.');
    std::string whole = s.substr(0, dot);
    std::string frac = dot == std::string::npos ? "" : s.substr(dot + 1);
    if (frac.size() > 4) Error("Ungültiger Währungswert");
    frac.append(4 - frac.size(), '0');
    if (whole.size() > 14) Error("Ungültiger Währungswert");
    std::int64_t v = std::stoll(whole.empty() ? "0" : whole) * 10000 + std::stoll(frac);
    return negative ? -v : v;
  }

  void Value() {
    Enter();
    switch (m_tok) {
      case Tok::String: {
        std::string s = m_text;
        Next();
        while (IsChar('+')) {
          Next();
          if (m_tok != Tok::String) Error("String erwartet");
          s += m_text;
          Next();
        }
        m_writer.WriteString(s);
        break;
      }
      case Tok::Integer: m_writer.WriteInteger(IntegerValue()); break;
      case Tok::Float: FloatValue(); break;
      case Tok::Symbol: m_writer.WriteIdent(Identifier()); break;
      case Tok::Char:
        if (IsChar('[')) {
          SetValue();
        } else if (IsChar('(')) {
          Next();
          m_writer.WriteListBegin();
          while (!IsChar(')')) {
            if (m_tok == Tok::End) Error("')' erwartet");
            Value();
          }
          Next();
          m_writer.WriteListEnd();
        } else if (IsChar('{')) {
          BinaryValue();
        } else if (IsChar('<')) {
          CollectionValue();
        } else {
          Error("Wert erwartet");
        }
        break;
      case Tok::End: Error("Wert erwartet");
    }
    --m_depth;
  }

  void SetValue() {
    Next();
    std::vector<std::string> elements;
    if (!IsChar(']')) {
      for (;;) {
        elements.push_back(Identifier());
        if (IsChar(']')) break;
        Expect(',');
      }
    }
    Next();
    m_writer.WriteSet(elements);
  }

  // Hex digits up to "}", read from the source directly (they need not form tokens).
  void BinaryValue() {
    std::vector<std::uint8_t> data;
    int nibble = -1;
    for (;;) {
      if (m_pos >= m_src.size()) Error("Ungültiger Binärwert");
      char c = m_src[m_pos++];
      if (c == '}') break;
      if (c == '\n') ++m_line;
      if (static_cast<unsigned char>(c) <= ' ') continue;
      if (!std::isxdigit(static_cast<unsigned char>(c))) Error("Ungültiger Binärwert");
      int d = std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : (c | 0x20) - 'a' + 10;
      if (nibble < 0) {
        nibble = d;
      } else {
        data.push_back(static_cast<std::uint8_t>(nibble << 4 | d));
        nibble = -1;
      }
    }
    if (nibble >= 0) Error("Ungültiger Binärwert");
    Next();
    m_writer.WriteBinary(data);
  }

  void CollectionValue() {
    Next();
    m_writer.WriteValue(TValueType::vaCollection);
    while (!IsChar('>')) {
      if (!IsWord("item")) Error("item erwartet");
      Next();
      if (IsChar('[')) {
        Next();
        m_writer.WriteInteger(IntegerValue());
        Expect(']');
      }
      m_writer.WriteListBegin();
      while (!IsWord("end")) {
        if (m_tok == Tok::End) Error("end erwartet");
        Property();
      }
      Next();
      m_writer.WriteListEnd();
    }
    Next();
    m_writer.WriteListEnd();
  }

  std::string_view m_src;
  std::size_t m_pos = 0;
  int m_line = 1;
  int m_tokLine = 1;
  Tok m_tok = Tok::End;
  std::string m_text;
  char m_suffix = 0;
  int m_depth = 0;
  std::vector<std::uint8_t> m_out;
  TWriter m_writer;
};

}  // namespace

std::string ObjectBinaryToText(std::span<const std::uint8_t> stream) { return BinaryToText(stream).Run(); }

std::vector<std::uint8_t> ObjectTextToBinary(std::string_view text) { return TextToBinary(text).Run(); }

}  // namespace vcl
