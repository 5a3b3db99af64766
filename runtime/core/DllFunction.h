// Functions of outside shared libraries that line code calls by name: declared by the System
// command "dllfunction" as library, function name and types (the result type first, then one
// per parameter: "vzahl" a 32-bit integer, "valpha" a zero-terminated text, "vwahrheit" a
// truth value), called through libffi with the C calling convention.
//
// A library is loaded only from an absolute path or, by its plain file name, from the
// configured library directory: a bare name never reaches the system's library search
// (a module could otherwise load whatever the search path offers).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kv {

// The directory plain library names are taken from (native path; empty: none, the default).
void SetDllLibraryDirectory(std::string nativeDirectory);
const std::string& DllLibraryDirectory();

// The native file a declared library name stands for, or empty when the rules forbid it.
[[nodiscard]] std::string ResolveDllLibraryPath(std::string_view libraryName);

// A procedure local handed by reference ("&name"): its type and its cell. A text goes as a
// bounded buffer of kDllTextCapacity characters that is read back after the call.
inline constexpr std::size_t kDllTextCapacity = 4095;
struct DllReference {
  std::string type;                                // "vinteger", "vstring", ...
  std::int32_t* integer = nullptr;                 // the cell of a "vinteger"
  std::function<char*(std::size_t capacity)> textBuffer;  // a "vstring"'s buffer
  std::function<void()> readBack;                  // after the call
};

class TDLLFunction {
public:
  // Raises "kann Funktion "<function>" nicht laden" when the library or the export is
  // missing or the library name is not allowed, and refuses a parameter type other than
  // "vzahl" and "valpha" (it could not be passed). Every "&" of the types is removed.
  TDLLFunction(std::string libraryName, std::vector<std::string> types, std::string functionName);
  TDLLFunction(const TDLLFunction&) = delete;
  TDLLFunction& operator=(const TDLLFunction&) = delete;
  ~TDLLFunction();  // unloads the library

  const std::string& LibraryName() const { return m_libraryName; }
  const std::string& FunctionName() const { return m_functionName; }
  const std::vector<std::string>& Types() const { return m_types; }
  void* Address() const { return m_address; }

  // Finds the procedure local for an argument "&name" (by reference); false: none.
  using LocalCell = std::function<bool(std::string_view name, DllReference& reference)>;
  // Calls with the evaluated argument texts (quotes around a text are removed) and gives the
  // result as text: "vzahl" decimal, "valpha" the returned text, "vwahrheit" "#t#"/"#f#",
  // any other result type empty. Raises for another number of arguments than declared, a
  // "vzahl" that is no integer and a reference to a local missing or of another type.
  std::string Call(const std::vector<std::string>& arguments, const LocalCell& localCell = {}) const {
    return CallWith(arguments, localCell);
  }
  // The same on arguments the caller keeps where it likes.
  std::string CallWith(std::span<const std::string> arguments, const LocalCell& localCell = {}) const;

private:
  std::string m_libraryName;
  std::string m_functionName;
  std::vector<std::string> m_types;
  void* m_library = nullptr;
  void* m_address = nullptr;
  enum class ResultKind { None, Integer, Truth, Text };
  ResultKind m_result = ResultKind::None;
  std::vector<bool> m_integerParameters;  // per parameter: "vzahl" (else "valpha")
  struct Prepared;  // the call interface, prepared once
  std::unique_ptr<Prepared> m_prepared;
};

// The interpreter's outside functions, keyed "$" + lower-case function name + "$". A second
// declaration of a name is kept as well; Find gives the first.
class DllFunctionList {
public:
  void Add(std::unique_ptr<TDLLFunction> function);
  [[nodiscard]] const TDLLFunction* Find(std::string_view functionName) const;
  // By the key itself ("$" + lower-case name + "$").
  [[nodiscard]] const TDLLFunction* FindKey(std::string_view key) const;
  void Clear() { m_entries.clear(); }
  [[nodiscard]] std::size_t Count() const { return m_entries.size(); }
  static std::string Key(std::string_view functionName);

private:
  std::vector<std::pair<std::string, std::unique_ptr<TDLLFunction>>> m_entries;
};

// The run's one list (line code calls from it).
DllFunctionList& DllFunctions();

}  // namespace kv
