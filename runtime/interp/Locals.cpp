// Typed locals of line code; the design is in Locals.h.
#include "interp/Locals.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

#include "base/AnsiCase.h"
#include "base/NumberText.h"
#include "core/ExpressionEvaluator.h"
#include "core/RuntimeError.h"
#include "core/StrUtils.h"
#include "vcl/Classes.h"
#include "vcl/PropAccess.h"
#include "vcl/StdCtrls.h"

namespace kv {
namespace {

// Keys are stored in this form, and the short-name path of LocalList::Find has to produce the same
// bytes.
std::string LowerName(std::string_view name) { return base::AnsiLowerCase(name); }

// A rounded 80-bit value held by a 32-bit cell: out of range is refused, not wrapped.
std::int32_t ToInt32Cell(long double value) {
  // The range is tested after rounding: 2147483647.4 still fits, whereas 2147483647.5 rounds to
  // 2147483648 and is refused. NaN and infinity are caught first, since casting them would be
  // undefined.
  const long double rounded = vcl::RoundHalfEven(value);
  if (!std::isfinite(rounded) || rounded < -2147483648.0L || rounded > 2147483647.0L)
    throw RuntimeError("'" + base::FloatToStr(value) + "' ist kein gültiger Integerwert");
  return static_cast<std::int32_t>(rounded);
}

long double ComputedLocal(std::string_view text) {
  // An underscore counts as a minus sign here, so "_5" is computed as "-5".
  const std::string minus = ReplaceAllExact(text, "_", "-");
  bool ok = false;
  return EvaluateArithmetic(minus, ok);
}

// The form locals, keyed by form; an entry goes when its form is freed.
class FormLocalsRegistry : public vcl::TComponent {
public:
  // Being a component lets the registry receive the notice a form sends when it is freed; it has
  // no owner itself.
  FormLocalsRegistry() : vcl::TComponent(nullptr) {}
  ~FormLocalsRegistry() override { Clear(); }

  LocalList* Find(const vcl::TComponent* form) {
    const auto it = m_lists.find(form);
    return it != m_lists.end() ? it->second.get() : nullptr;
  }
  // The notice is requested only with a form's first list. A later call swaps in an empty list,
  // which invalidates pointers to the old one and its locals.
  LocalList& Fresh(vcl::TComponent& form) {
    if (m_lists.find(&form) == m_lists.end()) form.FreeNotification(this);
    auto& slot = m_lists[&form];
    slot = std::make_unique<LocalList>(false);
    return *slot;
  }
  // The notices are withdrawn before the entries go, so that no form keeps a pointer to the
  // registry after its destruction. The const_cast is needed because the keys are const pointers,
  // which lets Find take a const form.
  void Clear() {
    for (auto& [form, list] : m_lists) const_cast<vcl::TComponent*>(form)->RemoveFreeNotification(this);
    m_lists.clear();
  }

protected:
  void Notification(vcl::TComponent* component, vcl::TOperation operation) override {
    vcl::TComponent::Notification(component, operation);
    // The form is already being destroyed here, so its address serves merely as a key; a component
    // without an entry changes nothing.
    if (operation == vcl::opRemove) m_lists.erase(component);
  }

private:
  std::map<const vcl::TComponent*, std::unique_ptr<LocalList>> m_lists;
};

FormLocalsRegistry& Registry() {
  static FormLocalsRegistry registry;
  return registry;
}

}  // namespace

// The kind must be settled before TextToLocal, which switches on it; an unknown type leaves it at
// None and the initial text is dropped.
TLocaleObject::TLocaleObject(std::string typeName, std::string_view initialText) : m_type(std::move(typeName)) {
  if (m_type == "vinteger") m_kind = Kind::Integer;
  else if (m_type == "vboolean") m_kind = Kind::Boolean;
  else if (m_type == "vstring") m_kind = Kind::String;
  else if (m_type == "vextended") m_kind = Kind::Extended;
  else if (m_type == "vdatetime") m_kind = Kind::DateTime;
  TextToLocal(*this, initialText);
}

void* TLocaleObject::ValueAddress() {
  switch (m_kind) {
    case Kind::Integer: return &m_int;
    case Kind::Boolean: return &m_bool;
    // This points into the string's own storage and is good only until the text next changes.
    case Kind::String: return m_string.data();
    case Kind::Extended: return &m_extended;
    case Kind::DateTime: return &m_dateTime;
    case Kind::None: break;
  }
  return nullptr;
}

char* TLocaleObject::StringCell(std::size_t capacity) {
  // The larger of the two sizes keeps a long text whole: capacity 255 gives 256 bytes for a short
  // text, but 301 for one of 300 characters. Filling with zeros also terminates the copy.
  m_buffer.assign(std::max(capacity, m_string.size()) + 1, '\0');
  std::copy(m_string.begin(), m_string.end(), m_buffer.begin());
  return m_buffer.data();
}

void TLocaleObject::ReadBackStringCell() {
  // An empty buffer means no StringCell call is pending, so the text stays as it is.
  if (m_buffer.empty()) return;
  m_buffer.back() = '\0';  // the function may have filled it to the last byte
  m_string.assign(m_buffer.data());
  m_buffer.clear();
}

std::string UnquoteJoined(std::string_view text) {
  if (!text.empty() && text.front() == '"') text.remove_prefix(1);
  if (!text.empty() && text.back() == '"') text.remove_suffix(1);
  // Every pattern holds a quote: without one the text is done.
  if (text.find('"') == std::string_view::npos) return std::string(text);
  std::string s(text);
  // The longest pattern goes first. Removing +" first would turn ab"+"cd into ab"cd and leave a
  // stray quote. The two shorter patterns handle a join with an unquoted part, as in "ab"+x, which
  // gives abx.
  s = ReplaceAllExact(s, "\"+\"", "");
  s = ReplaceAllExact(s, "+\"", "");
  s = ReplaceAllExact(s, "\"+", "");
  return s;
}

// The new value is computed before it is stored, so a text that raises leaves the old value in
// place.
void TextToLocal(TLocaleObject& local, std::string_view text) {
  using Kind = TLocaleObject::Kind;
  switch (local.m_kind) {
    case Kind::Integer: local.m_int = ToInt32Cell(ComputedLocal(text)); break;
    // An empty text is false without asking the evaluator.
    case Kind::Boolean: local.m_bool = !text.empty() && EvaluateCondition(text) ? 1 : 0; break;
    case Kind::String: local.m_string = UnquoteJoined(text); break;
    case Kind::Extended: local.m_extended = ComputedLocal(text); break;
    case Kind::DateTime:
      // An empty text keeps the present value, which is 0 in a new local.
      if (!text.empty()) local.m_dateTime = base::StrToDateTime(UnquoteJoined(text));
      break;
    case Kind::None: break;
  }
}

std::string LocalToText(const TLocaleObject& local) {
  using Kind = TLocaleObject::Kind;
  switch (local.m_kind) {
    case Kind::Integer: return std::to_string(local.m_int);
    case Kind::Boolean: return BoolToMarker(local.m_bool != 0);
    // The quotes added here are the ones UnquoteJoined takes off again; an empty text therefore
    // comes out as two quotes, not as nothing.
    case Kind::String: return "\"" + local.m_string + "\"";
    case Kind::Extended: return base::FloatToStr(local.m_extended);
    case Kind::DateTime: return base::DateTimeToStr(local.m_dateTime);
    case Kind::None: break;
  }
  return {};
}

// Valid only for a sorted list and a key already in lower case.
std::vector<LocalList::Entry>::iterator LocalList::LowerBound(std::string_view key) {
  return std::lower_bound(m_entries.begin(), m_entries.end(), key,
                          [](const Entry& e, std::string_view k) { return e.key < k; });
}

TLocaleObject* LocalList::Find(std::string_view name) {
  // A short name is lowered on the stack: lookups run for every reference.
  std::array<char, 64> buffer;
  // Declared outside the branch because key may view it until the search ends.
  std::string heap;
  std::string_view key;
  if (name.size() <= buffer.size()) {
    for (std::size_t i = 0; i < name.size(); ++i) {
      const char c = name[i];
      buffer[i] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a')
                  : static_cast<unsigned char>(c) < 0x80 ? c
                                                         : base::AnsiLowerChar(c);
    }
    key = std::string_view(buffer.data(), name.size());
  } else {
    heap = LowerName(name);
    key = heap;
  }
  // A procedure holds a few locals: a scan that compares sizes first beats the search.
  if (m_sorted && m_entries.size() > 8) {
    const auto it = LowerBound(key);
    return it != m_entries.end() && it->key == key ? it->local.get() : nullptr;
  }
  // In an unsorted list with a repeated name, the first entry is the one found.
  for (Entry& e : m_entries)
    if (e.key.size() == key.size() && e.key == key) return e.local.get();
  return nullptr;
}

TLocaleObject& LocalList::Add(std::string_view name, std::unique_ptr<TLocaleObject> local) {
  std::string key = LowerName(name);
  // The object stays at its heap address when entries shift, so this reference, like a pointer
  // from Find, survives later insertions.
  TLocaleObject& added = *local;
  if (!m_sorted) {
    m_entries.push_back({std::move(key), std::move(local)});
    return added;
  }
  const auto it = LowerBound(key);
  // Raised before the insertion, so the list is unchanged.
  if (it != m_entries.end() && it->key == key) throw RuntimeError("Stringliste erlaubt keine Duplikate");
  m_entries.insert(it, {std::move(key), std::move(local)});
  return added;
}

TLocaleObject& LocalList::Replace(std::string_view name, std::unique_ptr<TLocaleObject> local) {
  const std::string key = LowerName(name);
  for (Entry& e : m_entries) {
    if (e.key != key) continue;
    // The key and its position stay, which keeps a sorted list in order, but the old object is
    // freed and pointers to it become invalid.
    e.local = std::move(local);
    return *e.local;
  }
  return Add(name, std::move(local));
}

LocalList* FormLocalsOf(const vcl::TComponent* form) { return form != nullptr ? Registry().Find(form) : nullptr; }

void CreateLocals(vcl::TComponent& form, const std::vector<std::string>& lines) {
  // The list is made before any line is read, so a form with no usable lines still gets an empty
  // list, not null.
  LocalList& list = Registry().Fresh(form);
  for (const std::string& line : lines) {
    std::string rest = line;
    std::string type;
    std::string name;
    CutNextToken(rest, type);
    CutNextToken(rest, name);
    if (type.empty() || name.empty()) continue;
    list.Add(name, std::make_unique<TLocaleObject>(type, ""));
  }
}

void CreateLocals(vcl::TComponent& form) {
  auto* list = dynamic_cast<vcl::TListBox*>(form.FindComponent("___locales"));
  // Also taken when the component of that name is not a list box; locals declared earlier then
  // remain.
  if (list == nullptr) return;
  std::vector<std::string> lines;
  for (int i = 0; i < list->Items()->Count(); ++i) lines.push_back(list->Items()->Get(i));
  CreateLocals(form, lines);
}

// The forms themselves live on, but pointers obtained from FormLocalsOf are invalid afterwards.
void ClearFormLocals() { Registry().Clear(); }

}  // namespace kv
