#include "core/DllFunction.h"

#include <dlfcn.h>
#include <ffi.h>

#include <charconv>
#include <cstdint>
#include <filesystem>

#include "base/AnsiCase.h"
#include "base/WinPath.h"
#include "core/RuntimeError.h"

namespace kv {
namespace {

std::string& LibraryDirectory() {
  static std::string directory;
  return directory;
}

bool IsAbsoluteWindowsPath(std::string_view name) {
  if (name.size() >= 3 && std::isalpha(static_cast<unsigned char>(name[0])) && name[1] == ':' &&
      (name[2] == '\\' || name[2] == '/'))
    return true;
  return name.starts_with('\\') || name.starts_with('/');
}

std::string Unquoted(std::string text) {
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text.substr(1, text.size() - 2);
  if (text.size() == 1 && text == "\"") return {};
  return text;
}

std::int32_t ToInt32(const std::string& text) {
  std::int32_t value = 0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  while (first != last && *first == ' ') ++first;
  if (first != last && *first == '+') ++first;
  std::from_chars(first, last, value);
  return value;
}

}  // namespace

void SetDllLibraryDirectory(std::string nativeDirectory) { LibraryDirectory() = std::move(nativeDirectory); }
const std::string& DllLibraryDirectory() { return LibraryDirectory(); }

std::string ResolveDllLibraryPath(std::string_view libraryName) {
  if (libraryName.empty() || libraryName.find('\0') != std::string_view::npos) return {};
  if (IsAbsoluteWindowsPath(libraryName)) {
    std::string error;
    const auto mapped = base::TryMapWinPath(libraryName, *base::CurrentWinPathSettings(), &error);
    return mapped ? *mapped : std::string();
  }
  // A relative name is only a plain file name inside the configured directory.
  if (LibraryDirectory().empty()) return {};
  if (libraryName.find_first_of("/\\:") != std::string_view::npos || libraryName == "." || libraryName == "..")
    return {};
  std::string error;
  const auto mapped =
      base::TryMapWinPath(LibraryDirectory() + "/" + std::string(libraryName), *base::CurrentWinPathSettings(), &error);
  return mapped ? *mapped : std::string();
}

TDLLFunction::TDLLFunction(std::string libraryName, std::vector<std::string> types, std::string functionName)
    : m_libraryName(std::move(libraryName)), m_functionName(std::move(functionName)), m_types(std::move(types)) {
  for (std::string& type : m_types) std::erase(type, '&');
  const std::string path = ResolveDllLibraryPath(m_libraryName);
  if (!path.empty() && std::filesystem::is_regular_file(path)) m_library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (m_library != nullptr) m_address = ::dlsym(m_library, m_functionName.c_str());
  if (m_address == nullptr) {
    if (m_library != nullptr) ::dlclose(m_library);
    throw RuntimeError("kann Funktion \"" + m_functionName + "\" nicht laden");
  }
}

TDLLFunction::~TDLLFunction() { ::dlclose(m_library); }

std::string TDLLFunction::Call(const std::vector<std::string>& arguments, const LocalCell& localCell) const {
  const std::string resultType = m_types.empty() ? std::string() : m_types.front();
  // One slot per passed parameter; the C convention takes the first argument first.
  std::vector<ffi_type*> argTypes;
  std::vector<std::int32_t> ints;
  std::vector<void*> pointers;
  std::vector<std::string> copies;
  ints.reserve(arguments.size());
  pointers.reserve(arguments.size());
  copies.reserve(arguments.size());
  std::vector<void*> values;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string type = i + 1 < m_types.size() ? m_types[i + 1] : std::string();
    const std::string text = Unquoted(arguments[i]);
    void* byReference = nullptr;
    if ((type == "vzahl" || type == "valpha") && text.starts_with('&')) {
      byReference = localCell ? localCell(std::string_view(text).substr(1)) : nullptr;
      if (byReference == nullptr) throw RuntimeError("Variable \"" + text.substr(1) + "\" nicht gefunden");
    }
    if (type == "vzahl" && byReference == nullptr) {
      ints.push_back(ToInt32(text));
      argTypes.push_back(&ffi_type_sint32);
      values.push_back(&ints.back());
    } else if (type == "vzahl" || type == "valpha") {
      if (byReference == nullptr) {
        copies.push_back(text);
        byReference = copies.back().data();
      }
      pointers.push_back(byReference);
      argTypes.push_back(&ffi_type_pointer);
      values.push_back(&pointers.back());
    }
  }
  ffi_type* returnType = resultType == "valpha"                                 ? &ffi_type_pointer
                         : resultType == "vzahl" || resultType == "vwahrheit" ? &ffi_type_sint32
                                                                                : &ffi_type_void;
  ffi_cif cif;
  if (ffi_prep_cif(&cif, FFI_DEFAULT_ABI, static_cast<unsigned>(argTypes.size()), returnType, argTypes.data()) != FFI_OK)
    throw RuntimeError("kann Funktion \"" + m_functionName + "\" nicht aufrufen");
  // libffi widens small integer results to a full register.
  ffi_arg integer = 0;
  void* pointer = nullptr;
  void* result = returnType == &ffi_type_pointer ? static_cast<void*>(&pointer) : static_cast<void*>(&integer);
  ffi_call(&cif, FFI_FN(m_address), result, values.data());
  if (resultType == "vzahl") return std::to_string(static_cast<std::int32_t>(integer));
  if (resultType == "vwahrheit") return static_cast<std::int32_t>(integer) != 0 ? "#t#" : "#f#";
  if (resultType == "valpha") return pointer != nullptr ? std::string(static_cast<const char*>(pointer)) : std::string();
  return {};
}

void DllFunctionList::Add(std::unique_ptr<TDLLFunction> function) {
  std::string key = Key(function->FunctionName());
  m_entries.emplace_back(std::move(key), std::move(function));
}

const TDLLFunction* DllFunctionList::Find(std::string_view functionName) const {
  const std::string key = Key(functionName);
  for (const auto& [name, function] : m_entries)
    if (name == key) return function.get();
  return nullptr;
}

std::string DllFunctionList::Key(std::string_view functionName) { return "$" + base::AnsiLowerCase(functionName) + "$"; }

DllFunctionList& DllFunctions() {
  static DllFunctionList list;
  return list;
}

}  // namespace kv
