// Bytes written as hex pairs ("04 11 00 08"), and back, for the 5250 tests.
#pragma once

#include <cstdio>
#include <sstream>
#include <string>

namespace kvtest {

inline std::string HexBytes(const std::string& hex) {
  std::istringstream in(hex);
  std::string out, token;
  while (in >> token) out += static_cast<char>(std::stoi(token, nullptr, 16));
  return out;
}

inline std::string ToHex(const std::string& bytes) {
  std::string out;
  char buf[4];
  for (unsigned char c : bytes) {
    std::snprintf(buf, sizeof buf, out.empty() ? "%02X" : " %02X", c);
    out += buf;
  }
  return out;
}

}  // namespace kvtest
