// Checks the bytes of a module library before the dynamic loader maps them. The library has
// no stored length of its own (it is the rest of the program file), so a cut or damaged file
// would be mapped past its end and fault inside dlopen. Every range the headers name must lie
// inside the bytes:
//   ELF header       magic, this machine's class, byte order and machine
//   program headers  table inside the file; each segment's file range inside the file
//   section headers  table inside the file; each section's range (not SHT_NOBITS) inside
// Not here: symbols, relocations or the dynamic section (the loader reads those through the
// segments checked above).
#pragma once

#include <string>
#include <string_view>

namespace kv {

// Empty when the bytes may be handed to the loader; else the German reason.
std::string CheckElfImage(std::string_view bytes);

}  // namespace kv
