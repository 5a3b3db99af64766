// libFuzzer target for picture bytes: the first input byte picks the file's suffix (".bmp",
// ".ico", ".jpg", ".wmf"), the rest are the file that the picture control loads, and then
// the bytes a picture takes as its graphic. Loading must succeed or raise "Ungültiges Bild"
// (or the suffix error) and leave the picture as it was; a loaded picture saves the same
// bytes. Run: build-fuzz/bin/fuzz_graphic_bytes.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "data/controls/Graphik.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1 || size > 1 << 16) return 0;
  static const char* const kSuffixes[] = {".bmp", ".ico", ".jpg", ".wmf"};
  const std::string dir = std::filesystem::temp_directory_path() / ("kv_fuzz_graphic_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string path = dir + "/bild" + kSuffixes[data[0] % 4];
  const std::vector<std::uint8_t> bytes(data + 1, data + size);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

  kv::TGraphik picture(nullptr);
  bool loaded = false;
  try {
    picture.SetOrder("loadfromfile " + path);
    loaded = true;
  } catch (const std::exception&) {
  }
  if (loaded != !picture.Picture()->Empty()) __builtin_trap();
  if (loaded) {
    if (picture.Picture()->Graphic().bytes != bytes) __builtin_trap();
    const std::string copy = dir + "/kopie.bin";
    picture.SetOrder("savetofile " + copy);
    std::ifstream in(copy, std::ios::binary);
    const std::vector<std::uint8_t> saved{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (saved != bytes) __builtin_trap();
  }

  vcl::TPicture field;
  try {
    field.SetGraphic({kv::GraphicKindOfBytes(bytes), bytes});
  } catch (const std::exception&) {
    if (!field.Empty()) __builtin_trap();
  }
  std::filesystem::remove_all(dir);
  return 0;
}
