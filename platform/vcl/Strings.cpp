// TStrings and TStringList.
#include "vcl/Strings.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "base/AnsiCase.h"
#include "base/Errors.h"
#include "vcl/Filer.h"

namespace vcl {

// ---- TStrings ----

const TMetaClass& TStrings::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TStrings, TPersistent>("TStrings");
  return meta;
}

void TStrings::Error(const std::string& message, int index) const {
  throw EStringListError(message + " (" + std::to_string(index) + ")");
}

void TStrings::Put(int index, const std::string& s) {
  TObject* o = GetObject(index);
  Delete(index);
  Insert(index, s);
  PutObject(index, o);
}

TObject* TStrings::GetObject(int) const { return nullptr; }
void TStrings::PutObject(int, TObject*) {}

int TStrings::Add(const std::string& s) {
  int index = Count();
  Insert(index, s);
  return index;
}

int TStrings::AddObject(const std::string& s, TObject* object) {
  int index = Add(s);
  PutObject(index, object);
  return index;
}

void TStrings::AddStrings(const TStrings& other) {
  BeginUpdate();
  for (int i = 0; i < other.Count(); ++i) AddObject(other.Get(i), other.GetObject(i));
  EndUpdate();
}

int TStrings::IndexOf(std::string_view s) const {
  for (int i = 0; i < Count(); ++i)
    if (base::AnsiCompareText(Get(i), s) == 0) return i;
  return -1;
}

int TStrings::IndexOfName(std::string_view name) const {
  for (int i = 0; i < Count(); ++i) {
    std::string line = Get(i);
    auto eq = line.find('=');
    if (eq != std::string::npos && base::AnsiCompareText(std::string_view(line).substr(0, eq), name) == 0) return i;
  }
  return -1;
}

int TStrings::IndexOfObject(const TObject* object) const {
  for (int i = 0; i < Count(); ++i)
    if (GetObject(i) == object) return i;
  return -1;
}

void TStrings::Move(int from, int to) {
  if (from == to) return;
  std::string s = Get(from);
  TObject* o = GetObject(from);
  Delete(from);
  Insert(to, s);
  PutObject(to, o);
}

void TStrings::Exchange(int a, int b) {
  std::string sa = Get(a), sb = Get(b);
  TObject *oa = GetObject(a), *ob = GetObject(b);
  Put(a, sb);
  PutObject(a, ob);
  Put(b, sa);
  PutObject(b, oa);
}

std::string TStrings::Text() const {
  std::string out;
  for (int i = 0; i < Count(); ++i) {
    out += Get(i);
    out += "\r\n";
  }
  return out;
}

void TStrings::SetText(std::string_view text) {
  BeginUpdate();
  Clear();
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t start = i;
    while (i < text.size() && text[i] != '\r' && text[i] != '\n') ++i;
    Add(std::string(text.substr(start, i - start)));
    if (i < text.size() && text[i] == '\r') ++i;
    if (i < text.size() && text[i] == '\n') ++i;
  }
  EndUpdate();
}

std::string TStrings::CommaText() const {
  std::string out;
  for (int i = 0; i < Count(); ++i) {
    if (i) out += ',';
    std::string s = Get(i);
    bool quote = s.empty() || s.find_first_of(" ,\"") != std::string::npos ||
                 std::any_of(s.begin(), s.end(), [](char c) { return static_cast<unsigned char>(c) < 32; });
    if (!quote) {
      out += s;
      continue;
    }
    out += '"';
    for (char c : s) {
      if (c == '"') out += '"';
      out += c;
    }
    out += '"';
  }
  return out;
}

void TStrings::SetCommaText(std::string_view text) {
  BeginUpdate();
  Clear();
  std::size_t i = 0;
  auto blank = [](char c) { return c > 0 && c <= ' '; };
  while (i < text.size() && blank(text[i])) ++i;
  while (i < text.size()) {
    std::string item;
    if (text[i] == '"') {
      ++i;
      while (i < text.size()) {
        if (text[i] == '"') {
          if (i + 1 < text.size() && text[i + 1] == '"') {
            item += '"';
            i += 2;
            continue;
          }
          ++i;
          break;
        }
        item += text[i++];
      }
    } else {
      while (i < text.size() && text[i] != ',' && !blank(text[i])) item += text[i++];
    }
    Add(item);
    while (i < text.size() && blank(text[i])) ++i;
    if (i < text.size() && text[i] == ',') {
      ++i;
      while (i < text.size() && blank(text[i])) ++i;
      if (i == text.size()) Add("");
    }
  }
  EndUpdate();
}

std::string TStrings::Names(int index) const {
  std::string line = Get(index);
  auto eq = line.find('=');
  return eq == std::string::npos ? std::string() : line.substr(0, eq);
}

std::string TStrings::Values(std::string_view name) const {
  int i = IndexOfName(name);
  if (i < 0) return {};
  std::string line = Get(i);
  return line.substr(line.find('=') + 1);
}

void TStrings::SetValues(std::string_view name, const std::string& value) {
  int i = IndexOfName(name);
  if (value.empty()) {
    if (i >= 0) Delete(i);
    return;
  }
  std::string line = std::string(name) + "=" + value;
  if (i < 0)
    Add(line);
  else
    Put(i, line);
}

void TStrings::LoadFromFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw base::IoError("Datei " + path + " kann nicht geöffnet werden");
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  SetText(data);
}

void TStrings::SaveToFile(const std::string& path) const {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (!out) throw base::IoError("Datei " + path + " kann nicht erstellt werden");
  std::string text = Text();
  out.write(text.data(), static_cast<std::streamsize>(text.size()));
  if (!out) throw base::IoError("Fehler beim Schreiben von " + path);
}

void TStrings::BeginUpdate() {
  if (m_updateCount++ == 0) SetUpdateState(true);
}

void TStrings::EndUpdate() {
  if (--m_updateCount == 0) SetUpdateState(false);
}

void TStrings::Assign(const TPersistent& source) {
  const auto* other = dynamic_cast<const TStrings*>(&source);
  if (!other) return TPersistent::Assign(source);
  if (other == this) return;
  BeginUpdate();
  Clear();
  AddStrings(*other);
  EndUpdate();
}

bool TStrings::Equals(const TStrings& other) const {
  if (Count() != other.Count()) return false;
  for (int i = 0; i < Count(); ++i)
    if (Get(i) != other.Get(i)) return false;
  return true;
}

void TStrings::DefineProperties(TFiler& filer) {
  filer.DefineProperty(
      "Strings",
      [this](TReader& r) {
        BeginUpdate();
        Clear();
        r.ReadListBegin();
        while (!r.EndOfList()) Add(r.ReadString());
        r.ReadListEnd();
        EndUpdate();
      },
      [this](TWriter& w) {
        w.WriteListBegin();
        for (int i = 0; i < Count(); ++i) w.WriteString(Get(i));
        w.WriteListEnd();
      },
      Count() > 0);
}

// ---- TStringList ----

const TMetaClass& TStringList::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TStringList, TStrings>("TStringList");
  return meta;
}

void TStringList::CheckIndex(int index) const {
  if (index < 0 || index >= Count()) Error("Listenindex überschreitet das Maximum", index);
}

std::string TStringList::Get(int index) const { return Line(index); }

const std::string& TStringList::Line(int index) const {
  CheckIndex(index);
  return m_items[static_cast<std::size_t>(index)].text;
}

std::string TStringList::Text() const {
  std::size_t size = 0;
  for (const Item& item : m_items) size += item.text.size() + 2;
  std::string out;
  out.reserve(size);
  for (const Item& item : m_items) {
    out += item.text;
    out += "\r\n";
  }
  return out;
}

void TStringList::Put(int index, const std::string& s) {
  if (m_sorted) throw EStringListError("Operation in sortierten Listen nicht zulässig");
  CheckIndex(index);
  m_items[static_cast<std::size_t>(index)].text = s;
  Changed({Change::Replaced, index});
}

TObject* TStringList::GetObject(int index) const {
  CheckIndex(index);
  return m_items[static_cast<std::size_t>(index)].object;
}

void TStringList::PutObject(int index, TObject* object) {
  CheckIndex(index);
  m_items[static_cast<std::size_t>(index)].object = object;
  Changed();
}

void TStringList::Insert(int index, const std::string& s) {
  if (m_sorted) throw EStringListError("Operation in sortierten Listen nicht zulässig");
  if (index < 0 || index > Count()) Error("Listenindex überschreitet das Maximum", index);
  m_items.insert(m_items.begin() + index, Item{s, nullptr});
  Changed({Change::Inserted, index});
}

void TStringList::Delete(int index) {
  CheckIndex(index);
  m_items.erase(m_items.begin() + index);
  Changed({Change::Deleted, index});
}

void TStringList::Clear() {
  if (m_items.empty()) return;
  m_items.clear();
  Changed();
}

int TStringList::Add(const std::string& s) {
  if (!m_sorted) {
    m_items.push_back(Item{s, nullptr});
    Changed({Change::Inserted, Count() - 1});
    return Count() - 1;
  }
  int index = 0;
  if (Find(s, index)) {
    if (m_duplicates == dupIgnore) return index;
    if (m_duplicates == dupError) throw EStringListError("Stringliste erlaubt keine Duplikate");
  }
  m_items.insert(m_items.begin() + index, Item{s, nullptr});
  Changed({Change::Inserted, index});
  return index;
}

// A data file's field lists are assigned whole at every open: line by line, each cost a copy
// and an insert of its own.
void TStringList::Assign(const TPersistent& source) {
  const auto* other = dynamic_cast<const TStringList*>(&source);
  if (!other || m_sorted) return TStrings::Assign(source);
  if (other == this) return;
  BeginUpdate();
  m_items = other->m_items;
  Changed();
  EndUpdate();
}

bool TStringList::Find(std::string_view s, int& index) const {
  int lo = 0, hi = Count() - 1;
  bool found = false;
  while (lo <= hi) {
    int mid = (lo + hi) / 2;
    int c = base::AnsiCompareText(m_items[static_cast<std::size_t>(mid)].text, s);
    if (c < 0) {
      lo = mid + 1;
    } else {
      hi = mid - 1;
      if (c == 0) {
        found = true;
        if (m_duplicates != dupAccept) lo = mid;
      }
    }
  }
  index = lo;
  return found;
}

int TStringList::IndexOf(std::string_view s) const {
  if (!m_sorted) return TStrings::IndexOf(s);
  int index = 0;
  return Find(s, index) ? index : -1;
}

void TStringList::Sort() {
  std::stable_sort(m_items.begin(), m_items.end(),
                   [](const Item& a, const Item& b) { return base::AnsiCompareText(a.text, b.text) < 0; });
  Changed();
}

void TStringList::SetSorted(bool sorted) {
  if (sorted == m_sorted) return;
  if (sorted) Sort();
  m_sorted = sorted;
}

void TStringList::SetUpdateState(bool updating) {
  if (!updating) Changed();
}

void TStringList::Changed(Change change) {
  ++m_generation;
  if (Updating()) return;
  m_lastChange = change;
  m_onChange(this);
  m_lastChange = {};
}

std::vector<std::string> LinesOf(const TStrings& lines) {
  std::vector<std::string> out;
  out.reserve(lines.Count());
  for (int i = 0; i < lines.Count(); ++i) out.push_back(lines.Get(i));
  return out;
}

}  // namespace vcl
