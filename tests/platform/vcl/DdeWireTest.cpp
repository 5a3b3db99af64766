// The DDE stand-in's bytes: messages round-trip, partial input waits, and every length that
// does not fit is refused; paste links of three zero-ended texts and nothing else.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/Errors.h"
#include "vcl/DdeWire.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Le32(std::uint32_t v) { return {std::uint8_t(v), std::uint8_t(v >> 8), std::uint8_t(v >> 16), std::uint8_t(v >> 24)}; }
Bytes Cat(std::initializer_list<Bytes> parts) {
  Bytes out;
  for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
  return out;
}

TEST(DdeWire, MessagesRoundTripAndWaitForTheirLastByte) {
  const vcl::DdeMessage messages[] = {
      {vcl::DdeMessageType::Initiate, {"KVTEST", "Daten"}},
      {vcl::DdeMessageType::Data, {"Wert", std::string("a\0b", 3)}},
      {vcl::DdeMessageType::Execute, {""}},
      {vcl::DdeMessageType::Ack, {}},
  };
  for (const vcl::DdeMessage& m : messages) {
    const Bytes bytes = vcl::EncodeDdeMessage(m);
    std::size_t consumed = 0;
    EXPECT_FALSE(vcl::DecodeDdeMessage(std::span(bytes).first(bytes.size() - 1), consumed));
    const auto back = vcl::DecodeDdeMessage(bytes, consumed);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, m);
    EXPECT_EQ(consumed, bytes.size());
  }
  EXPECT_THROW(vcl::EncodeDdeMessage({vcl::DdeMessageType::Poke, {"nur eins"}}), base::FormatError);
  EXPECT_THROW(vcl::EncodeDdeMessage({vcl::DdeMessageType::Execute, {std::string(vcl::kDdeMaxMessage, 'x')}}),
               base::FormatError);
}

TEST(DdeWire, LengthsThatDoNotFitAreRefused) {
  const Bytes cases[] = {
      Le32(0),                                                          // no type
      Cat({Le32(std::uint32_t(vcl::kDdeMaxMessage) + 1), {1}}),        // above the limit
      Cat({Le32(1), {0}}),                                              // unknown type
      Cat({Le32(1), {11}}),
      Cat({Le32(5), {2}, Le32(1)}),                                     // field past the message
      Cat({Le32(3), {2}, {0, 0}}),                                      // field length cut
      Cat({Le32(2), {8}, {7}}),                                         // bytes after the fields
      Cat({Le32(9), {1}, Le32(0), Le32(0xFFFFFFFF)}),                   // huge second field
  };
  for (const Bytes& bytes : cases) {
    std::size_t consumed = 0;
    EXPECT_THROW(vcl::DecodeDdeMessage(bytes, consumed), base::FormatError) << bytes.size();
  }
}

TEST(DdeWire, PasteLinksAreThreeZeroEndedTexts) {
  const vcl::DdeLink link{"Tabelle", "Blatt1", "Z1S1"};
  EXPECT_EQ(vcl::DecodeDdeLink(vcl::EncodeDdeLink(link)), link);
  const std::string bad[] = {
      std::string("a\0b\0c", 5),         // third not ended
      std::string("a\0b\0c\0d", 7),      // bytes after the third
      std::string("a\0b", 3),
      std::string(300, 'x') + std::string("\0b\0c\0", 5),  // a text too long
      "",
  };
  for (const std::string& b : bad) EXPECT_FALSE(vcl::DecodeDdeLink(Bytes(b.begin(), b.end()))) << b.size();
  const std::string empty("\0\0\0", 3);
  EXPECT_EQ(vcl::DecodeDdeLink(Bytes(empty.begin(), empty.end())), (vcl::DdeLink{}));
}

}  // namespace
