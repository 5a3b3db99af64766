// TZuwachsSuchfeld: the incremental search field. Each change of its text moves the data file
// named by DataFileName to the nearest key at or after the text, in the index that SearchField
// chooses (the first whose leading field it is) or else the file's own.
#pragma once

#include "vcl/StdCtrls.h"

#include <string>

namespace kv {

class TDataFile;

class TZuwachsSuchfeld : public vcl::TEdit {
public:
  KV_CLASS(TZuwachsSuchfeld)
  explicit TZuwachsSuchfeld(vcl::TComponent* owner);

  std::string DataFileName() const { return m_dataFileName; }
  // Binds at once (empty: to nothing) unless the form is being read; Loaded binds then.
  void SetDataFileName(const std::string& v);
  std::string SearchField() const { return m_searchField; }
  void SetSearchField(const std::string& v) { m_searchField = v; }
  // The file searched; null while none is bound.
  TDataFile* File() const;

  void Loaded() override;
  void Change() override;

private:
  void Bind();
  void Seek(const std::string& text);

  std::string m_dataFileName;
  std::string m_searchField;
  bool m_bound = false;
};

}  // namespace kv
