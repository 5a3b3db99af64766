// The texts that cross the module boundary: the result ring of 513 slots, the result list and
// the string services built on them. Every text lies in the run-time's heap (malloc), so the
// release services can free what any service handed out.
//
// Ring: slot = next-slot index; a new result frees the slot's old text, takes its place and
// advances the index (512 wraps to 0). FreeStr empties every slot but keeps the index, so the
// next result goes to the slot after the one used last.
#pragma once

#include <cstddef>
#include <string_view>

namespace kv {

inline constexpr int kResultRingSlots = 513;

// Empties the ring (index 0) and the result list; once at start-up, before any module.
void InitServiceStrings();

// A text a module passed; a null pointer reads as empty.
std::string_view TextOf(const char* text);

// A ring copy of the text; null for a null text.
const char* KeepResultString(const char* text);
// A ring copy of the bytes (never null; a NUL inside ends the text as the module sees it).
const char* KeepResultString(std::string_view text);

// Behind StrCopy and SetSubStr: with no variable a ring copy; with the variable's own pointer
// that pointer; otherwise the variable's old text is freed and it receives a heap copy, or
// null for an empty text. Returns the variable's new value.
char* AssignModuleString(char** variable, const char* text);

// A run-time heap text of the bytes (of both pieces, joined), and its release.
char* NewHeapText(std::string_view text, std::string_view more = {});
void FreeHeapText(char* text);

// Inspection for tests and diagnostics.
int ResultRingNextSlot();
const char* ResultRingSlot(int slot);
std::size_t RegisteredResultCount();

}  // namespace kv

namespace kv::services {

// The string and result services of the table.
const char* StrCat(const char* first, const char* second);
char* StrCopy(char** variable, const char* text);
void FreeStr(char* text);
void RegResult(char* result);
void FreeResult();

}  // namespace kv::services
