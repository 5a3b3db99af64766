// Temporary directory with version-3 files for one test, removed afterwards.
#pragma once

#include "runtime/data/V3Fixture.h"

#include <filesystem>
#include <string>

namespace kv::v3::fixture {

class TempFiles {
public:
  TempFiles() : m_dir(MakeTempDir()) {}
  ~TempFiles() {
    std::error_code ignored;
    std::filesystem::remove_all(m_dir, ignored);
  }
  TempFiles(const TempFiles&) = delete;
  TempFiles& operator=(const TempFiles&) = delete;

  std::string Save(const std::string& name, const Bytes& bytes) const {
    const std::string path = Path(name);
    SaveFile(path, bytes);
    return path;
  }
  std::string Path(const std::string& name) const { return m_dir + "/" + name; }

private:
  std::string m_dir;
};

}  // namespace kv::v3::fixture
