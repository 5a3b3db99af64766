#include "base/Registry.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>
#include <vector>

#include "base/AnsiCase.h"
#include "base/Errors.h"
#include "base/WinPath.h"

namespace base {
namespace {

constexpr std::array<std::string_view, 5> kRootNames = {"HKEY_CURRENT_USER", "HKEY_CLASSES_ROOT",
                                                        "HKEY_LOCAL_MACHINE", "HKEY_USERS",
                                                        "HKEY_CURRENT_CONFIG"};

std::mutex g_mutex;
std::string g_fileOverride;

std::string UserFileName() {
  const passwd* entry = ::getpwuid(::getuid());
  std::string name = entry && entry->pw_name ? entry->pw_name : std::to_string(::getuid());
  for (char& c : name)
    if (c == '/') c = '_';
  return name;
}

// "Software\\TOV\" and "software\tov" are one key: single backslashes, none at the ends.
std::string KeyName(RegRoot root, std::string_view path) {
  std::string key(RegRootName(root));
  std::string part;
  auto flush = [&] {
    if (part.empty()) return;
    key += '\\';
    key += part;
    part.clear();
  };
  for (char c : path) {
    if (c == '\\') flush();
    else part += c;
  }
  flush();
  return key;
}

std::string Escape(std::string_view text, bool isName) {
  std::string out;
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\r': out += "\\r"; break;
      case '\n': out += "\\n"; break;
      case '=':
        if (isName) out += "\\=";
        else out += c;
        break;
      default: out += c;
    }
  }
  return out;
}

std::string Unescape(std::string_view text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\' || i + 1 == text.size()) {
      out += text[i];
      continue;
    }
    const char next = text[++i];
    out += next == 'r' ? '\r' : next == 'n' ? '\n' : next;
  }
  return out;
}

// The position of the first "=" that no backslash escapes.
std::size_t NameEnd(std::string_view line) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    if (line[i] == '\\') ++i;
    else if (line[i] == '=') return i;
  }
  return std::string_view::npos;
}

struct Value {
  std::string name;
  std::string text;
};
struct Key {
  std::string name;
  std::vector<Value> values;
};

std::vector<Key> ReadFile(const std::string& path) {
  std::vector<Key> keys;
  std::ifstream in(path, std::ios::binary);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line.front() == ';') continue;
    if (line.front() == '[' && line.back() == ']') {
      keys.push_back({line.substr(1, line.size() - 2), {}});
      continue;
    }
    const std::size_t end = NameEnd(line);
    if (keys.empty() || end == std::string::npos) continue;
    keys.back().values.push_back({Unescape(std::string_view(line).substr(0, end)), Unescape(std::string_view(line).substr(end + 1))});
  }
  return keys;
}

void EnsureDirectory(const std::string& dir) {
  if (::mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
    throw IoError("Registrierung kann nicht angelegt werden: " + NativeToCp1252(dir));
}

void WriteFile(const std::string& path, const std::vector<Key>& keys) {
  const std::size_t slash = path.rfind('/');
  if (slash != std::string::npos && slash > 0) EnsureDirectory(path.substr(0, slash));
  std::string text = "; Registrierung dieses Benutzers\r\n";
  for (const Key& key : keys) {
    text += "[" + key.name + "]\r\n";
    for (const Value& value : key.values) text += Escape(value.name, true) + "=" + Escape(value.text, false) + "\r\n";
  }
  const std::string temp = path + ".neu";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  bool ok = fd >= 0;
  for (std::size_t done = 0; ok && done < text.size();) {
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    ok = n > 0;
    if (ok) done += static_cast<std::size_t>(n);
  }
  if (fd >= 0) {
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
  }
  if (!ok || std::rename(temp.c_str(), path.c_str()) != 0) {
    std::remove(temp.c_str());
    throw IoError("Registrierung kann nicht geschrieben werden: " + NativeToCp1252(path));
  }
}

Key* FindKey(std::vector<Key>& keys, std::string_view name) {
  for (Key& key : keys)
    if (AnsiSameText(key.name, name)) return &key;
  return nullptr;
}

Value* FindValue(Key& key, std::string_view name) {
  for (Value& value : key.values)
    if (AnsiSameText(value.name, name)) return &value;
  return nullptr;
}

}  // namespace

RegRoot RegRootOfName(std::string_view name) {
  const std::string upper = AnsiUpperCase(name);
  for (std::size_t i = 0; i < kRootNames.size(); ++i)
    if (upper == kRootNames[i]) return static_cast<RegRoot>(i);
  return RegRoot::CurrentUser;
}

std::string_view RegRootName(RegRoot root) { return kRootNames.at(static_cast<std::size_t>(root)); }

std::string RegistryFile() {
  std::lock_guard lock(g_mutex);
  if (!g_fileOverride.empty()) return g_fileOverride;
  return CurrentWinPathSettings()->installRoot + "/registry/" + UserFileName() + ".reg";
}

void SetRegistryFile(std::string path) {
  std::lock_guard lock(g_mutex);
  g_fileOverride = std::move(path);
}

std::string ReadRegString(RegRoot root, std::string_view keyPath, std::string_view name) {
  std::vector<Key> keys = ReadFile(RegistryFile());
  const std::string keyName = KeyName(root, keyPath);
  Key* key = FindKey(keys, keyName);
  if (!key) throw IoError("Registrierungsschlüssel \"" + keyName + "\" existiert nicht");
  const Value* value = FindValue(*key, name);
  if (!value) throw IoError("Registrierungswert \"" + std::string(name) + "\" existiert nicht");
  return value->text;
}

void WriteRegString(RegRoot root, std::string_view keyPath, std::string_view name, std::string_view value) {
  const std::string path = RegistryFile();
  std::vector<Key> keys = ReadFile(path);
  const std::string keyName = KeyName(root, keyPath);
  Key* key = FindKey(keys, keyName);
  if (!key) key = &keys.emplace_back(Key{keyName, {}});
  if (Value* existing = FindValue(*key, name)) existing->text = std::string(value);
  else key->values.push_back({std::string(name), std::string(value)});
  WriteFile(path, keys);
}

}  // namespace base
