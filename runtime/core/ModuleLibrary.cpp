// Loading, lookup, binding and unloading of modules over the dynamic loader.
#include "core/ModuleLibrary.h"

#include <dlfcn.h>
#include <link.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <exception>

#include "base/TempFiles.h"
#include "core/ElfImage.h"
#include "core/ServiceProtocol.h"
#include "core/ServiceTable.h"
#include "kv4/ModuleInterface.h"

namespace kv {
namespace {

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
    path = base::WriteTempFile(bytes);
  } catch (const std::exception& e) {
    SetError(error, e.what());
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

namespace {

struct MappedRange {
  const std::string* path;
  std::uintptr_t begin = 0, end = 0;
};

// The loaded segments of the object loaded from that path.
int AddSegments(dl_phdr_info* info, std::size_t, void* data) {
  auto* range = static_cast<MappedRange*>(data);
  if (info->dlpi_name == nullptr || *range->path != info->dlpi_name) return 0;
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
    if (segment.p_type != PT_LOAD) continue;
    const std::uintptr_t begin = info->dlpi_addr + segment.p_vaddr, end = begin + segment.p_memsz;
    if (range->begin == range->end || begin < range->begin) range->begin = begin;
    if (end > range->end) range->end = end;
  }
  return 1;
}

}  // namespace

// By the module's mapped range: dladdr would search the module's thousands of symbols for the
// nearest one at every look-up.
void* ModuleLibrary::FindOwnExport(std::string_view decoratedName) const {
  if (m_ownEnd == 0) {
    MappedRange range{&m_path};
    dl_iterate_phdr(&AddSegments, &range);
    m_ownBegin = range.begin;
    m_ownEnd = range.end;
  }
  void* address = FindExport(decoratedName);
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  return address != nullptr && at >= m_ownBegin && at < m_ownEnd ? address : nullptr;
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
