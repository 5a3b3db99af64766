#include "core/DllFunction.h"

#include <dlfcn.h>
#include <ffi.h>

#include <array>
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

std::string_view Unquoted(std::string_view text) {
  if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text.substr(1, text.size() - 2);
  if (text == "\"") return {};
  return text;
}

// A decimal integer of 32 bits, blanks and a plus sign allowed in front; else refused.
std::int32_t ToInt32(std::string_view text) {
  std::int32_t value = 0;
  const char* first = text.data();
  const char* last = text.data() + text.size();
  while (first != last && *first == ' ') ++first;
  if (first != last && *first == '+') ++first;
  const auto [end, error] = std::from_chars(first, last, value);
  if (first == last || error != std::errc() || end != last)
    throw RuntimeError("'" + std::string(text) + "' ist kein gültiger Integerwert");
  return value;
}

bool IsParameterType(const std::string& type) { return type == "vzahl" || type == "valpha"; }

// Per-call room for a few arguments without the heap; more take a vector.
template <class T>
class CallSlots {
public:
  explicit CallSlots(std::size_t count) {
    if (count > m_inline.size()) m_heap.resize(count);
    m_data = count > m_inline.size() ? m_heap.data() : m_inline.data();
  }
  CallSlots(const CallSlots&) = delete;
  CallSlots& operator=(const CallSlots&) = delete;
  T& operator[](std::size_t i) { return m_data[i]; }
  T* data() { return m_data; }

private:
  std::array<T, 8> m_inline{};
  std::vector<T> m_heap;
  T* m_data = nullptr;
};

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

// A call interface per pattern of arguments by reference (a reference goes as a pointer,
// a "vzahl" by value as an integer), each prepared once.
struct TDLLFunction::Prepared {
  struct Interface {
    ffi_cif cif;
    std::vector<ffi_type*> argTypes;
  };
  ffi_type* returnType = &ffi_type_void;
  std::vector<std::pair<std::vector<bool>, std::unique_ptr<Interface>>> interfaces;  // the first: all by value

  ffi_cif& ByValue() { return interfaces.front().second->cif; }

  ffi_cif& For(const std::vector<std::string>& types, const std::vector<bool>& byReference) {
    for (auto& [pattern, interface] : interfaces)
      if (pattern == byReference) return interface->cif;
    auto interface = std::make_unique<Interface>();
    for (std::size_t i = 0; i < byReference.size(); ++i)
      interface->argTypes.push_back(types[i + 1] == "vzahl" && !byReference[i] ? &ffi_type_sint32 : &ffi_type_pointer);
    if (ffi_prep_cif(&interface->cif, FFI_DEFAULT_ABI, static_cast<unsigned>(interface->argTypes.size()), returnType,
                     interface->argTypes.data()) != FFI_OK)
      throw RuntimeError("Aufrufschnittstelle kann nicht vorbereitet werden");
    interfaces.emplace_back(byReference, std::move(interface));
    return interfaces.back().second->cif;
  }
};

TDLLFunction::TDLLFunction(std::string libraryName, std::vector<std::string> types, std::string functionName)
    : m_libraryName(std::move(libraryName)), m_functionName(std::move(functionName)), m_types(std::move(types)) {
  for (std::string& type : m_types) std::erase(type, '&');
  // A parameter that cannot be passed would shift every later argument.
  for (std::size_t i = 1; i < m_types.size(); ++i)
    if (!IsParameterType(m_types[i]))
      throw RuntimeError("Parametertyp \"" + m_types[i] + "\" von Funktion \"" + m_functionName +
                         "\" wird nicht unterstützt");
  for (std::size_t i = 1; i < m_types.size(); ++i) m_integerParameters.push_back(m_types[i] == "vzahl");
  m_prepared = std::make_unique<Prepared>();
  const std::string resultType = m_types.empty() ? std::string() : m_types.front();
  m_result = resultType == "vzahl"       ? ResultKind::Integer
             : resultType == "vwahrheit" ? ResultKind::Truth
             : resultType == "valpha"    ? ResultKind::Text
                                         : ResultKind::None;
  m_prepared->returnType = resultType == "valpha"                                 ? &ffi_type_pointer
                           : resultType == "vzahl" || resultType == "vwahrheit" ? &ffi_type_sint32
                                                                                  : &ffi_type_void;
  // The usual pattern, every argument by value, is prepared with the declaration.
  m_prepared->For(m_types, std::vector<bool>(m_types.empty() ? 0 : m_types.size() - 1, false));
  const std::string path = ResolveDllLibraryPath(m_libraryName);
  if (!path.empty() && std::filesystem::is_regular_file(path)) m_library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (m_library != nullptr) m_address = ::dlsym(m_library, m_functionName.c_str());
  if (m_address == nullptr) {
    if (m_library != nullptr) ::dlclose(m_library);
    throw RuntimeError("kann Funktion \"" + m_functionName + "\" nicht laden");
  }
}

TDLLFunction::~TDLLFunction() { ::dlclose(m_library); }

std::string TDLLFunction::CallWith(std::span<const std::string> arguments, const LocalCell& localCell) const {
  const std::size_t count = m_types.empty() ? 0 : m_types.size() - 1;
  if (arguments.size() != count)
    throw RuntimeError("Funktion \"" + m_functionName + "\" erwartet " + std::to_string(count) + " Argumente, nicht " +
                       std::to_string(arguments.size()));
  // One slot per parameter; the C convention takes the first argument first.
  CallSlots<std::int32_t> ints(count);
  CallSlots<void*> pointers(count);
  CallSlots<void*> values(count);
  std::vector<std::string> copies;  // room for every text at the first, so none moves
  std::vector<DllReference> references;
  std::vector<bool> byReference;  // filled at the first argument by reference
  for (std::size_t i = 0; i < count; ++i) {
    const std::string& type = m_types[i + 1];
    const bool integer = m_integerParameters[i];
    const std::string_view text = Unquoted(arguments[i]);
    if (text.starts_with('&')) {
      if (byReference.empty()) byReference.assign(count, false);
      byReference[i] = true;
      const std::string_view name = text.substr(1);
      DllReference& reference = references.emplace_back();
      if (!localCell || !localCell(name, reference))
        throw RuntimeError("Variable \"" + std::string(name) + "\" nicht gefunden");
      if (integer && reference.type == "vinteger" && reference.integer != nullptr) {
        pointers[i] = reference.integer;
      } else if (!integer && reference.type == "vstring" && reference.textBuffer) {
        pointers[i] = reference.textBuffer(kDllTextCapacity);
      } else {
        throw RuntimeError("Variable \"" + std::string(name) + "\" vom Typ \"" + reference.type + "\" passt nicht zu \"" +
                           type + "\"");
      }
      values[i] = &pointers[i];
    } else if (integer) {
      ints[i] = ToInt32(text);
      values[i] = &ints[i];
    } else {
      if (copies.empty()) copies.reserve(count);
      pointers[i] = copies.emplace_back(text).data();
      values[i] = &pointers[i];
    }
  }
  // libffi widens small integer results to a full register.
  ffi_arg integer = 0;
  void* pointer = nullptr;
  void* result = m_prepared->returnType == &ffi_type_pointer ? static_cast<void*>(&pointer) : static_cast<void*>(&integer);
  ffi_cif& cif = byReference.empty() ? m_prepared->ByValue() : m_prepared->For(m_types, byReference);
  ffi_call(&cif, FFI_FN(m_address), result, values.data());
  for (DllReference& reference : references)
    if (reference.readBack) reference.readBack();
  switch (m_result) {
    case ResultKind::Integer: return std::to_string(static_cast<std::int32_t>(integer));
    case ResultKind::Truth: return static_cast<std::int32_t>(integer) != 0 ? "#t#" : "#f#";
    case ResultKind::Text: return pointer != nullptr ? std::string(static_cast<const char*>(pointer)) : std::string();
    case ResultKind::None: break;
  }
  return {};
}

void DllFunctionList::Add(std::unique_ptr<TDLLFunction> function) {
  std::string key = Key(function->FunctionName());
  m_entries.emplace_back(std::move(key), std::move(function));
}

const TDLLFunction* DllFunctionList::Find(std::string_view functionName) const { return FindKey(Key(functionName)); }

const TDLLFunction* DllFunctionList::FindKey(std::string_view key) const {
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
