// libFuzzer target for the version-3 data-file reader: every input is a whole file, read
// through opening, walks over every index and searches by key. Bytes past the file
// decide nothing; the first byte switches SecMode on when odd.
#include "runtime/data/V3CustomerFile.h"
#include "runtime/data/V3Exercise.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// The reader opens files by name, so inputs go to an in-memory file reached by its path.
int InputFile() {
  static const int fd = memfd_create("v3fuzz", 0);
  if (fd < 0) std::abort();
  return fd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const int fd = InputFile();
  if (ftruncate(fd, 0) != 0 || (size > 0 && pwrite(fd, data, size, 0) != static_cast<ssize_t>(size))) std::abort();
  static const std::string path = "/proc/self/fd/" + std::to_string(fd);
  static const std::vector<std::string> keys = {"MEIER", "SCHMIDT", "123", "-5,5", "BONN", "", "\xFF"};
  const bool secMode = size > 0 && (data[0] & 1) != 0;
  const auto result = kv::v3::fixture::Exercise(path, kv::v3::fixture::CustomerDefinition(), keys,
                                                1 << 20, secMode);
  if (!result.walksEnded) std::abort();
  for (std::uint16_t code : result.errors) {
    if (kv::Kv3ErrorText(code) == "unknown Error !") std::abort();
  }
  return 0;
}
