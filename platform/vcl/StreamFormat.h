// The class library's binary component stream ("TPF0"), as the reader, the writer and the
// text-form converter share it. All integers little-endian.
//
//   stream     := "TPF0" component
//   component  := [prefix] shortstr(class) shortstr(name) property* 0x00 component* 0x00
//   prefix     := byte 0xF0 | flags           flags: 1 ffInherited, 2 ffChildPos, 4 ffInline
//                 [integer position]          only with ffChildPos
//   property   := shortstr(name) value        name may be a dotted path ("Font.Name")
//   shortstr   := u8 length, length bytes
//
//   value (first byte is the value type):
//     0  vaNull        end of a list
//     1  vaList        value* 0x00
//     2  vaInt8        i8
//     3  vaInt16       i16
//     4  vaInt32       i32
//     5  vaExtended    80-bit x87 extended (10 bytes)
//     6  vaString      u8 length, bytes
//     7  vaIdent       u8 length, bytes
//     8  vaFalse, 9 vaTrue
//    10  vaBinary      u32 length, bytes
//    11  vaSet         shortstr* then an empty shortstr
//    12  vaLString     u32 length, bytes
//    13  vaNil
//    14  vaCollection  item* 0x00;  item := [integer order] vaList property* 0x00
//    15  vaSingle      IEEE single (4 bytes)
//    16  vaCurrency    i64 scaled by 10000
//    17  vaDate        IEEE double (days since 30.12.1899)
//    18  vaWString     u32 count, count UTF-16 units
//    19  vaInt64       i64
//    20  vaUTF8String  u32 length, UTF-8 bytes
//
// A resource record around a stream (project and program files):
//   u8 0xFF, u16 type 10 (RT_RCDATA), name in upper case, 0x00, u16 flags 0x1030,
//   u32 size, size bytes of stream.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>

#include "vcl/Exceptions.h"

namespace vcl {

enum class TValueType : std::uint8_t {
  vaNull = 0,
  vaList,
  vaInt8,
  vaInt16,
  vaInt32,
  vaExtended,
  vaString,
  vaIdent,
  vaFalse,
  vaTrue,
  vaBinary,
  vaSet,
  vaLString,
  vaNil,
  vaCollection,
  vaSingle,
  vaCurrency,
  vaDate,
  vaWString,
  vaInt64,
  vaUTF8String,
};
constexpr int kLastValueType = static_cast<int>(TValueType::vaUTF8String);

enum TFilerFlag : std::uint8_t { ffInherited = 1, ffChildPos = 2, ffInline = 4 };

constexpr char kSignature[4] = {'T', 'P', 'F', '0'};

// Reads outside bytes: every read checks what remains and names what it was reading.
class ByteReader {
public:
  explicit ByteReader(std::span<const std::uint8_t> data) : m_data(data) {}
  std::size_t Offset() const { return m_pos; }
  std::size_t Remaining() const { return m_data.size() - m_pos; }
  bool AtEnd() const { return m_pos >= m_data.size(); }
  void Seek(std::size_t pos) { m_pos = pos; }

  void Need(std::size_t n, const char* field) const {
    if (n > Remaining()) throw StreamError(field, m_pos);
  }
  std::uint8_t PeekU8(const char* field) const {
    Need(1, field);
    return m_data[m_pos];
  }
  std::uint8_t U8(const char* field) {
    Need(1, field);
    return m_data[m_pos++];
  }
  template <class T>
  T Fixed(const char* field) {
    Need(sizeof(T), field);
    T v;
    std::memcpy(&v, m_data.data() + m_pos, sizeof(T));
    m_pos += sizeof(T);
    return v;
  }
  std::span<const std::uint8_t> Bytes(std::size_t n, const char* field) {
    Need(n, field);
    auto s = m_data.subspan(m_pos, n);
    m_pos += n;
    return s;
  }
  std::string Text(std::size_t n, const char* field) {
    auto s = Bytes(n, field);
    return std::string(reinterpret_cast<const char*>(s.data()), s.size());
  }
  std::string ShortString(const char* field) { return Text(U8(field), field); }

private:
  std::span<const std::uint8_t> m_data;
  std::size_t m_pos = 0;
};

// 80-bit extended <-> long double. On x86-64 long double is that format; elsewhere the
// conversion goes through the bits.
long double ExtendedFromBytes(const std::uint8_t bytes[10]);
void ExtendedToBytes(long double value, std::uint8_t bytes[10]);

}  // namespace vcl
