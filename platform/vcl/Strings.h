// TStrings and TStringList: lists of Windows-1252 lines with objects, as the class
// library has them. Text joins lines with CR LF; files are read and written as bytes
// (Windows-1252). Comparisons (IndexOf, Sorted, Values) ignore case the way the class
// library's do. Streamed through DefineProperties as "Strings" ("Items.Strings = (...)").
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "vcl/Classes.h"

namespace vcl {

enum TDuplicates { dupIgnore, dupAccept, dupError };

class TStrings : public TPersistent {
public:
  KV_CLASS(TStrings)
  virtual int Count() const = 0;
  virtual std::string Get(int index) const = 0;
  virtual void Put(int index, const std::string& s);
  virtual TObject* GetObject(int index) const;
  virtual void PutObject(int index, TObject* object);
  virtual void Insert(int index, const std::string& s) = 0;
  virtual void Delete(int index) = 0;
  virtual void Clear() = 0;
  virtual int Add(const std::string& s);
  int AddObject(const std::string& s, TObject* object);
  void AddStrings(const TStrings& other);
  virtual int IndexOf(std::string_view s) const;
  int IndexOfName(std::string_view name) const;
  int IndexOfObject(const TObject* object) const;
  void Move(int from, int to);
  void Exchange(int a, int b);

  std::string operator[](int index) const { return Get(index); }
  virtual std::string Text() const;  // every line followed by CR LF
  void SetText(std::string_view text);  // lines end at CR LF, LF or CR
  std::string CommaText() const;
  void SetCommaText(std::string_view text);
  std::string Names(int index) const;
  std::string Values(std::string_view name) const;
  void SetValues(std::string_view name, const std::string& value);

  void LoadFromFile(const std::string& path);  // base::IoError when it cannot be read
  void SaveToFile(const std::string& path) const;

  void BeginUpdate();
  void EndUpdate();
  bool Updating() const { return m_updateCount > 0; }

  void Assign(const TPersistent& source) override;
  void DefineProperties(TFiler& filer) override;
  bool Equals(const TStrings& other) const;

protected:
  virtual void SetUpdateState(bool) {}
  void Error(const std::string& message, int index) const;

private:
  int m_updateCount = 0;
};

// What a string list's change did, so that a widget can mirror one line instead of
// refilling: a line inserted (appended), deleted or replaced at index; Other for anything
// else (several lines, a sort, the end of an update).
struct TStringListChange {
  enum Kind { Other, Inserted, Deleted, Replaced } kind = Other;
  int index = -1;
};

class TStringList : public TStrings {
public:
  KV_CLASS(TStringList)
  TStringList() = default;
  ~TStringList() override = default;

  int Count() const override { return static_cast<int>(m_items.size()); }
  std::string Get(int index) const override;
  // The line itself, for a comparison that needs no copy.
  const std::string& Line(int index) const;
  // Joined in place: a memo writes its whole text back at every line it is given.
  std::string Text() const override;
  void Put(int index, const std::string& s) override;
  TObject* GetObject(int index) const override;
  void PutObject(int index, TObject* object) override;
  void Insert(int index, const std::string& s) override;
  void Delete(int index) override;
  void Clear() override;
  int Add(const std::string& s) override;
  int IndexOf(std::string_view s) const override;
  // Another string list's lines and objects taken at once into an unsorted list, as one
  // change; a sorted list adds them one by one.
  void Assign(const TPersistent& source) override;

  // Sorted lists keep their order on Add (case ignored) and find by halving.
  bool Sorted() const { return m_sorted; }
  void SetSorted(bool sorted);
  TDuplicates Duplicates() const { return m_duplicates; }
  void SetDuplicates(TDuplicates d) { m_duplicates = d; }
  [[nodiscard]] bool Find(std::string_view s, int& index) const;
  void Sort();

  TNotifyEvent& OnChange() { return m_onChange; }

  // What the change being reported did (TStringListChange).
  using Change = TStringListChange;
  const Change& LastChange() const { return m_lastChange; }
  // Counts every change of the lines, also those inside an update: a widget that showed the
  // lines at one count needs no refill while it stays.
  unsigned long Generation() const { return m_generation; }

protected:
  void SetUpdateState(bool updating) override;
  void Changed(Change change = {});

private:
  struct Item {
    std::string text;
    TObject* object = nullptr;
  };
  void CheckIndex(int index) const;
  std::vector<Item> m_items;
  bool m_sorted = false;
  TDuplicates m_duplicates = dupIgnore;
  TNotifyEvent m_onChange;
  Change m_lastChange;
  unsigned long m_generation = 0;
};

// The lines of a list as strings.
std::vector<std::string> LinesOf(const TStrings& lines);

}  // namespace vcl
