// Error codes of the version-3 reader and their texts. The texts are English, as the
// version-3 reader has always reported them; every other message of the run-time is German.
#pragma once

#include <cstdint>
#include <string_view>

namespace kv {

enum Kv3Error : std::uint16_t {
  Kv3NoError = 0,
  Kv3NotOpen = 1,
  Kv3AlreadyOpen = 2,
  Kv3FileMissing = 3,
  Kv3CannotOpen = 4,
  Kv3HeaderSeek = 5,
  Kv3HeaderRead = 6,
  Kv3HeaderId = 7,
  Kv3InUse = 9,
  Kv3CannotClose = 18,
  Kv3AlreadyClosed = 19,
  Kv3KinSeek = 20,
  Kv3KinRead = 21,
  Kv3KinId = 22,
  Kv3DescriptorSeek = 25,
  Kv3DescriptorRead = 26,
  Kv3PageSeek = 30,
  Kv3PageRead = 31,
  Kv3PageEntriesRead = 32,
  Kv3PageChanged = 33,
  Kv3AmbSeek = 40,
  Kv3AmbRead = 41,
  Kv3AmbPositionSeek = 42,
  Kv3AmbPositionRead = 43,
  Kv3AmbChanged = 44,
  Kv3RecordSeek = 50,
  Kv3RecordLengthRead = 51,
  Kv3RecordRead = 52,
  Kv3RecordChanged = 53,
  Kv3ConvertError = 60,
  Kv3FileChanged = 99,
};

std::string_view Kv3ErrorText(std::uint16_t code);

}  // namespace kv
