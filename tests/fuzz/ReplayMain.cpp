// The main of a fuzz target outside libFuzzer: every file named on the command line, and
// every file inside a directory named there, goes once through LLVMFuzzerTestOneInput. The
// ordinary test build runs each target so over its seed corpus, so no target rots unseen; a
// crash, an abort or a sanitizer report fails the run. No input at all fails too.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

namespace fs = std::filesystem;

std::vector<std::uint8_t> ReadInput(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void RunOne(const fs::path& path, int& count) {
  const std::vector<std::uint8_t> bytes = ReadInput(path);
  // An empty vector's data() may be null; libFuzzer passes a valid pointer.
  static const std::uint8_t kNone = 0;
  LLVMFuzzerTestOneInput(bytes.empty() ? &kNone : bytes.data(), bytes.size());
  ++count;
}

}  // namespace

int main(int argc, char** argv) {
  int count = 0;
  for (int i = 1; i < argc; ++i) {
    const fs::path arg = argv[i];
    if (fs::is_directory(arg)) {
      std::vector<fs::path> files;
      for (const auto& entry : fs::recursive_directory_iterator(arg))
        if (entry.is_regular_file()) files.push_back(entry.path());
      std::sort(files.begin(), files.end());
      for (const fs::path& file : files) RunOne(file, count);
    } else if (fs::is_regular_file(arg)) {
      RunOne(arg, count);
    } else {
      std::fprintf(stderr, "%s: keine Datei\n", argv[i]);
      return 1;
    }
  }
  std::printf("%d Eingaben ausgeführt\n", count);
  return count > 0 ? 0 : 1;
}
