// Loading, lookup, binding and unloading of modules over the dynamic loader.
#include "core/ModuleLibrary.h"

#include <dlfcn.h>

#include <cerrno>
#include <cstdio>
#include <exception>
#include <fstream>

#include "base/TempFiles.h"
#include "core/ElfImage.h"
#include "core/ServiceProtocol.h"
#include "core/ServiceTable.h"
#include "kv4/ModuleInterface.h"

namespace kv {
namespace {

bool WriteFile(const std::string& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  out.close();
  return static_cast<bool>(out);
}

void SetError(std::string* error, std::string text) {
  if (error != nullptr) *error = std::move(text);
}

}  // namespace

std::unique_ptr<ModuleLibrary> ModuleLibrary::Load(std::string_view bytes, std::string* error) {
  // A damaged library would fault inside dlopen, not fail there.
  if (std::string reason = CheckElfImage(bytes); !reason.empty()) {
    SetError(error, std::move(reason));
    return nullptr;
  }
  std::string path;
  try {
    path = base::MakeTempFileName();
  } catch (const std::exception& e) {
    SetError(error, e.what());
    return nullptr;
  }
  if (!WriteFile(path, bytes)) {
    SetError(error, "Modul kann nicht geschrieben werden: " + path);
    std::remove(path.c_str());
    return nullptr;
  }
  // RTLD_LOCAL: the shared procedures compiled into every module must not resolve to another
  // module's copy.
  void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle == nullptr) {
    const char* reason = dlerror();
    SetError(error, reason != nullptr ? reason : "dlopen");
    std::remove(path.c_str());
    return nullptr;
  }
  return std::unique_ptr<ModuleLibrary>(new ModuleLibrary(std::move(path), handle));
}

ModuleLibrary::~ModuleLibrary() {
  const auto entry = FindFunction<kv4::SetHandleExceptionsFn>(kv4::kSetHandleExceptions);
  if (entry != nullptr && ModuleSwitchEntry() == entry) StoreModuleSwitchEntry(nullptr);
  dlclose(m_handle);
  std::remove(m_path.c_str());
}

void* ModuleLibrary::FindExport(std::string_view decoratedName) const {
  return dlsym(m_handle, kv4::ExportSymbol(decoratedName).c_str());
}

ModuleBinding InitModuleLibrary(const ModuleLibrary& module) {
  const auto setHandleExceptions = module.FindFunction<kv4::SetHandleExceptionsFn>(kv4::kSetHandleExceptions);
  StoreModuleSwitchEntry(setHandleExceptions);
  if (setHandleExceptions != nullptr) setHandleExceptions(0);

  if (const auto init = module.FindFunction<kv4::Init220Fn>(kv4::kInit220)) {
    kv4::CallInit220(init, ServiceEntries());
    return ModuleBinding::Init220;
  }
  if (const auto init = module.FindFunction<kv4::Init208Fn>(kv4::kInit208)) {
    kv4::CallInit208(init, ServiceEntries());
    return ModuleBinding::Init208;
  }
  return ModuleBinding::NotBound;
}

}  // namespace kv
