// Keys, locks and copies for templates shared by the tests of a program; see SharedTemplate.h.
#include "support/SharedTemplate.h"

#include <fcntl.h>
#include <link.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <vector>

namespace kvtest {
namespace {

namespace fs = std::filesystem;

struct Fnv {
  std::uint64_t h = 1469598103934665603ull;
  void Add(const std::string& bytes) {
    for (const char c : bytes) {
      h ^= static_cast<unsigned char>(c);
      h *= 1099511628211ull;
    }
    h ^= 0xFF;  // ends the piece, so that "ab"+"c" and "a"+"bc" differ
    h *= 1099511628211ull;
  }
};

void AddFileIdentity(Fnv& key, const std::string& path) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0) return;  // the vDSO has no file
  key.Add(path);
  key.Add(std::to_string(st.st_size));
  key.Add(std::to_string(st.st_mtim.tv_sec) + "." + std::to_string(st.st_mtim.tv_nsec));
}

std::vector<std::string> LoadedLibraries() {
  std::vector<std::string> paths;
  dl_iterate_phdr(
      [](dl_phdr_info* info, std::size_t, void* out) {
        if (info->dlpi_name != nullptr && info->dlpi_name[0] != '\0')
          static_cast<std::vector<std::string>*>(out)->push_back(info->dlpi_name);
        return 0;
      },
      &paths);
  return paths;
}

// An exclusive flock held for the object's life.
class FileLock {
public:
  explicit FileLock(const std::string& path) : m_fd(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600)) {
    if (m_fd < 0) throw std::runtime_error("cannot open lock file " + path);
    while (::flock(m_fd, LOCK_EX) != 0) {
      if (errno != EINTR) {
        ::close(m_fd);
        throw std::runtime_error("cannot lock " + path);
      }
    }
  }
  ~FileLock() { ::close(m_fd); }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

private:
  int m_fd;
};

}  // namespace

std::string ProgramName() { return fs::read_symlink("/proc/self/exe").filename().string(); }

std::string BuildKey(const std::string& inputFile) {
  Fnv key;
  AddFileIdentity(key, fs::read_symlink("/proc/self/exe").string());
  // Only the build's own libraries: the system's are loaded on demand (the Firebird client
  // and its plugins, Qt's platform plugin), so two processes of one build would see different
  // sets, make two templates and each remove the other's as one of an older build.
  const std::string buildTree = fs::path(KV_SCRATCH_TEMPLATES).parent_path().parent_path().string() + "/";
  for (const std::string& library : LoadedLibraries())
    if (library.starts_with(buildTree)) AddFileIdentity(key, library);
  std::ifstream in(inputFile, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + inputFile);
  key.Add(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(key.h));
  return hex;
}

std::string TemplateDirectory() {
  fs::create_directories(KV_SCRATCH_TEMPLATES);
  return KV_SCRATCH_TEMPLATES;
}

void MakeOnce(const std::string& lockFile, const std::function<bool()>& made, const std::function<void()>& make) {
  const FileLock lock(lockFile);
  if (!made()) make();
}

void CopyFiles(const std::string& from, const std::string& to) {
  for (const auto& entry : fs::directory_iterator(from))
    if (entry.is_regular_file()) fs::copy_file(entry.path(), fs::path(to) / entry.path().filename());
}

}  // namespace kvtest
