// The result ring, the result list and the string services. One instance per process; the
// ring and the list survive the change of program.
#include "core/ServiceStrings.h"

#include <array>
#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <map>
#include <new>
#include <vector>

namespace kv {
namespace {

class ResultRing {
public:
  ~ResultRing() {
    FreeAll();
    for (const auto& [size, block] : m_spare) FreeHeapText(block);
  }

  // The concatenation of both pieces, so that StrCat makes one allocation. The copy is made
  // before the slot's old text is given up: a piece may be that very text.
  const char* Keep(std::string_view text, std::string_view more = {}) {
    const std::size_t size = text.size() + more.size() + 1;
    char* copy = m_slots[m_next];
    if (FitsInPlace(size, text, more)) {
      Fill(copy, text, more);
    } else {
      std::size_t room = size;
      copy = Take(room);
      Fill(copy, text, more);
      GiveUp(m_slots[m_next], m_room[m_next]);
      m_slots[m_next] = copy;
      m_room[m_next] = room;
    }
    m_next = m_next == kResultRingSlots - 1 ? 0 : m_next + 1;
    return copy;
  }
  void FreeAll() {
    for (int i = 0; i < kResultRingSlots; ++i) {
      GiveUp(m_slots[i], m_room[i]);
      m_slots[i] = nullptr;
    }
  }
  void Reset() {
    FreeAll();
    m_next = 0;
  }
  int Next() const { return m_next; }
  const char* Slot(int slot) const { return m_slots[slot]; }

private:
  // Long texts given up are kept for the next ones: a chain of StrCat makes every text a
  // little longer than the last, and handing each back to the heap at once lets the heap
  // shrink and grow again, a page fault on every new page of every link.
  static constexpr std::size_t kSpareFrom = 1024;
  static constexpr std::size_t kSpareLimit = 32u << 20;

  static void Fill(char* copy, std::string_view text, std::string_view more) {
    if (!text.empty()) std::memcpy(copy, text.data(), text.size());
    if (!more.empty()) std::memcpy(copy + text.size(), more.data(), more.size());
    copy[text.size() + more.size()] = '\0';
  }

  // A short result takes the block of the text it replaces when that is big enough and
  // neither piece lies in it: a result a row would otherwise cost a free and a malloc.
  bool FitsInPlace(std::size_t size, std::string_view text, std::string_view more) const {
    const char* block = m_slots[m_next];
    const std::size_t room = m_room[m_next];
    if (block == nullptr || size > room || room >= kSpareFrom) return false;
    return !Overlaps(text, block, room) && !Overlaps(more, block, room);
  }
  static bool Overlaps(std::string_view piece, const char* block, std::size_t room) {
    if (piece.empty()) return false;
    const auto start = reinterpret_cast<std::uintptr_t>(piece.data());
    const auto from = reinterpret_cast<std::uintptr_t>(block);
    return start < from + room && from < start + piece.size();
  }

  // Short blocks are made a little larger than asked, so that the next text of the slot,
  // often of about the same length, fits in.
  static constexpr std::size_t kShortRoom = 32;

  // A block of at least room bytes; room becomes its size.
  char* Take(std::size_t& room) {
    if (room < kSpareFrom) room = room <= kShortRoom ? kShortRoom : (room + 15) & ~std::size_t{15};
    if (room >= kSpareFrom) {
      const auto it = m_spare.lower_bound(room);
      if (it != m_spare.end() && it->first <= 2 * room) {
        room = it->first;
        char* block = it->second;
        m_spareBytes -= it->first;
        m_spare.erase(it);
        return block;
      }
    }
    auto* block = static_cast<char*>(std::malloc(room));
    if (block == nullptr) throw std::bad_alloc();
    return block;
  }
  void GiveUp(char* block, std::size_t room) {
    if (block == nullptr) return;
    if (room < kSpareFrom || m_spareBytes + room > kSpareLimit) return FreeHeapText(block);
    m_spare.emplace(room, block);
    m_spareBytes += room;
  }

  std::array<char*, kResultRingSlots> m_slots{};
  std::array<std::size_t, kResultRingSlots> m_room{};
  int m_next = 0;
  std::multimap<std::size_t, char*> m_spare;  // by size
  std::size_t m_spareBytes = 0;
};

class ResultList {
public:
  ~ResultList() { FreeAll(); }
  void Add(char* result) { m_results.push_back(result); }
  void FreeAll() {
    for (char* result : m_results) FreeHeapText(result);
    m_results.clear();
  }
  std::size_t Size() const { return m_results.size(); }

private:
  std::vector<char*> m_results;
};

ResultRing& Ring() {
  static ResultRing ring;
  return ring;
}

ResultList& Results() {
  static ResultList results;
  return results;
}

}  // namespace

char* NewHeapText(std::string_view text, std::string_view more) {
  const std::size_t size = text.size() + more.size();
  auto* copy = static_cast<char*>(std::malloc(size + 1));
  if (copy == nullptr) throw std::bad_alloc();
  if (!text.empty()) std::memcpy(copy, text.data(), text.size());
  if (!more.empty()) std::memcpy(copy + text.size(), more.data(), more.size());
  copy[size] = '\0';
  return copy;
}

void FreeHeapText(char* text) { std::free(text); }

void InitServiceStrings() {
  Ring().Reset();
  Results().FreeAll();
}

const char* KeepResultString(const char* text) {
  if (text == nullptr) return nullptr;
  return Ring().Keep(text);
}

const char* KeepResultString(std::string_view text) { return Ring().Keep(text); }

char* AssignModuleString(char** variable, const char* text) {
  if (variable == nullptr) return const_cast<char*>(KeepResultString(text));
  if (text == *variable) return *variable;
  // Copy before freeing: the text may lie inside the old value.
  char* copy = text != nullptr && *text != '\0' ? NewHeapText(text) : nullptr;
  FreeHeapText(*variable);
  *variable = copy;
  return copy;
}

int ResultRingNextSlot() { return Ring().Next(); }

const char* ResultRingSlot(int slot) {
  assert(slot >= 0 && slot < kResultRingSlots && "ring slot out of range");
  return Ring().Slot(slot);
}

std::size_t RegisteredResultCount() { return Results().Size(); }

std::string_view TextOf(const char* text) { return text == nullptr ? std::string_view() : std::string_view(text); }

}  // namespace kv

namespace kv::services {

const char* StrCat(const char* first, const char* second) {
  return Ring().Keep(TextOf(first), TextOf(second));
}

char* StrCopy(char** variable, const char* text) { return AssignModuleString(variable, text); }

void FreeStr(char* text) {
  FreeHeapText(text);
  Ring().FreeAll();
}

void RegResult(char* result) {
  if (result != nullptr) Results().Add(result);
}

void FreeResult() { Results().FreeAll(); }

}  // namespace kv::services
