// A program's module: its bytes written to a file of the run's private temporary directory,
// loaded as a shared object with local symbols, and bound to the service table. Unloading
// unmaps it and deletes the file. The run loop decides when; this file only does it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace kv {

class ModuleLibrary {
public:
  // Writes the bytes to a new temporary file and loads it (every symbol resolved now, none
  // visible to other modules). Null when it cannot be loaded (also when its ELF headers point
  // outside the bytes, ElfImage.h); the file is gone again then, and error, when given,
  // receives the reason.
  static std::unique_ptr<ModuleLibrary> Load(std::string_view bytes, std::string* error = nullptr);

  ModuleLibrary(const ModuleLibrary&) = delete;
  ModuleLibrary& operator=(const ModuleLibrary&) = delete;
  // Unloads and deletes the file; a stored _SetHandleExceptions@4 entry of this module is
  // forgotten.
  ~ModuleLibrary();

  // The export of a decorated name ("_Init@220", "_fa_neuesblatt_exec@0", "___kvsystem"),
  // looked up under its ELF spelling with '$' for '@'; null when the module has none.
  void* FindExport(std::string_view decoratedName) const;
  template <class Fn>
  Fn FindFunction(std::string_view decoratedName) const {
    return reinterpret_cast<Fn>(FindExport(decoratedName));
  }
  // The same, but only what the module itself defines: a name it lacks may still be found in
  // a library it links ("_exit", "_environ" of the C library), which nobody may write to.
  void* FindOwnExport(std::string_view decoratedName) const;

  const std::string& FilePath() const { return m_path; }

private:
  ModuleLibrary(std::string path, void* handle) : m_path(std::move(path)), m_handle(handle) {}

  std::string m_path;
  void* m_handle;
  // The addresses the module's segments are mapped at, found at the first FindOwnExport.
  mutable std::uintptr_t m_ownBegin = 0, m_ownEnd = 0;
};

enum class ModuleBinding { NotBound, Init220, Init208 };

// Binds a loaded module: calls _SetHandleExceptions@4 with 0 and stores that entry, then
// _Init@220 with the 55 services, or, for a module of the older interface, _Init@208 with the
// first 52. A missing export skips its step. An exception of the module's binding (a
// GetCompPointer failure while HandleExceptions is off) passes on to the caller.
ModuleBinding InitModuleLibrary(const ModuleLibrary& module);

}  // namespace kv
