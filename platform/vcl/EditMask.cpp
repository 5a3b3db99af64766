// Edit masks: parsing, the toolkit's mask syntax and the text of a masked edit.
#include "vcl/EditMask.h"

#include <cstring>
#include <vector>

namespace vcl {

namespace {

// Mask characters that stand for an input position, and their toolkit spelling.
struct PositionChar {
  char ours;
  char qt;
};
constexpr PositionChar kPositions[] = {{'0', '9'}, {'9', '0'}, {'#', '#'}, {'L', 'A'}, {'l', 'a'},
                                       {'A', 'N'}, {'a', 'n'}, {'C', 'X'}, {'c', 'x'}};

const PositionChar* PositionOf(char c) {
  for (const PositionChar& p : kPositions)
    if (p.ours == c) return &p;
  return nullptr;
}

// Characters the toolkit reads as mask characters; a literal of ours needs its escape.
bool IsQtMaskChar(char c) { return c && std::strchr("AaNnXx90Dd#HhBb><!\\;[]{}", c); }

// One step through a mask: what stands at i and how far it reaches. Literal characters
// come out as they are shown (":" and "/" as the separators, "_" as a blank).
struct MaskItem {
  enum Kind { Position, Literal, CaseChange } kind;
  char c;            // the position character, the literal, or '>' '<' '!' for case
  std::size_t next;  // index after the item
};

MaskItem ItemAt(std::string_view mask, std::size_t i) {
  char c = mask[i];
  if (c == '\\' && i + 1 < mask.size()) return {MaskItem::Literal, mask[i + 1], i + 2};
  if (c == '<' && i + 1 < mask.size() && mask[i + 1] == '>') return {MaskItem::CaseChange, '!', i + 2};
  if (c == '>' || c == '<') return {MaskItem::CaseChange, c, i + 1};
  if (PositionOf(c)) return {MaskItem::Position, c, i + 1};
  if (c == '/') return {MaskItem::Literal, '.', i + 1};
  if (c == '_') return {MaskItem::Literal, ' ', i + 1};
  return {MaskItem::Literal, c, i + 1};
}

// The mask without its leading "!", which only says how optional positions are filled.
std::string_view Body(const EditMaskParts& parts) {
  std::string_view m = parts.mask;
  if (!m.empty() && m.front() == '!') m.remove_prefix(1);
  return m;
}

}  // namespace

// The fields split at the last two unescaped ";", as the class library reads them.
EditMaskParts ParseEditMask(std::string_view editMask) {
  std::vector<std::size_t> separators;
  for (std::size_t i = 0; i < editMask.size(); ++i) {
    if (editMask[i] == '\\') {
      ++i;
      continue;
    }
    if (editMask[i] == ';') separators.push_back(i);
  }
  EditMaskParts parts;
  if (separators.empty()) {
    parts.mask = std::string(editMask);
    return parts;
  }
  std::size_t first = separators.size() >= 2 ? separators[separators.size() - 2] : separators.back();
  parts.mask = std::string(editMask.substr(0, first));
  std::string_view rest = editMask.substr(first + 1);
  std::size_t semi = rest.find(';');
  std::string_view save = rest.substr(0, semi);
  parts.saveLiterals = save != "0";
  if (semi != std::string_view::npos && semi + 1 < rest.size()) parts.blank = rest[semi + 1];
  return parts;
}

std::string EditMaskToQt(std::string_view editMask) {
  EditMaskParts parts = ParseEditMask(editMask);
  std::string_view m = Body(parts);
  if (m.empty()) return {};
  std::string qt;
  for (std::size_t i = 0; i < m.size();) {
    MaskItem item = ItemAt(m, i);
    i = item.next;
    switch (item.kind) {
      case MaskItem::Position: qt += PositionOf(item.c)->qt; break;
      case MaskItem::CaseChange: qt += item.c; break;
      case MaskItem::Literal:
        if (IsQtMaskChar(item.c)) qt += '\\';
        qt += item.c;
        break;
    }
  }
  qt += ';';
  qt += parts.blank;
  return qt;
}

std::string MaskedText(std::string_view editMask, std::string_view shown) {
  EditMaskParts parts = ParseEditMask(editMask);
  std::string_view m = Body(parts);
  if (m.empty()) return std::string(shown);
  std::string text;
  std::size_t at = 0;
  for (std::size_t i = 0; i < m.size() && at < shown.size();) {
    MaskItem item = ItemAt(m, i);
    i = item.next;
    if (item.kind == MaskItem::CaseChange) continue;
    char c = shown[at++];
    if (item.kind == MaskItem::Literal) {
      if (parts.saveLiterals) text += c;
      continue;
    }
    text += c == parts.blank ? ' ' : c;
  }
  return text;
}

std::string ShownText(std::string_view editMask, std::string_view text) {
  EditMaskParts parts = ParseEditMask(editMask);
  std::string_view m = Body(parts);
  if (m.empty()) return std::string(text);
  std::string shown;
  std::size_t at = 0;
  for (std::size_t i = 0; i < m.size();) {
    MaskItem item = ItemAt(m, i);
    i = item.next;
    if (item.kind == MaskItem::CaseChange) continue;
    if (item.kind == MaskItem::Literal) {
      shown += item.c;
      if (parts.saveLiterals && at < text.size()) ++at;
      continue;
    }
    const char c = at < text.size() ? text[at++] : ' ';
    shown += c == ' ' ? parts.blank : c;
  }
  return shown;
}

}  // namespace vcl
