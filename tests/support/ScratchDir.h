// A fresh directory for one test, removed with its contents afterwards. Names are native
// (UTF-8): write u8"" literals for names with umlauts.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kvtest {

class ScratchDir {
public:
  ScratchDir() {
    std::string pattern = std::filesystem::temp_directory_path().string() + "/kvtest-XXXXXX";
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    // The canonical form, so that results of getcwd and realpath compare equal.
    m_path = std::filesystem::canonical(pattern).string();
  }
  ~ScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(m_path, ec);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  const std::string& Path() const { return m_path; }
  std::string Path(const std::string& relative) const { return m_path + "/" + relative; }
  std::filesystem::path operator/(const std::string& relative) const { return std::filesystem::path(m_path) / relative; }

  // Creates the file (and its directories) with the given bytes; returns its full path.
  std::string Write(const std::string& relative, const std::string& bytes = "") const {
    const std::filesystem::path p = Path(relative);
    std::filesystem::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << bytes;
    return p.string();
  }
  std::string MakeDir(const std::string& relative) const {
    std::filesystem::create_directories(Path(relative));
    return Path(relative);
  }
  static std::string Read(const std::string& fullPath) {
    std::ifstream in(fullPath, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

private:
  std::string m_path;
};

inline std::string U8(const char8_t* text) { return reinterpret_cast<const char*>(text); }

inline std::vector<std::uint8_t> AsBytes(std::string_view text) { return {text.begin(), text.end()}; }

}  // namespace kvtest
