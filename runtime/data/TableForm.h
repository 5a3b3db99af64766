// The detail window of a table browser (TTableForm): a form that stays on top with one data
// grid named "Grid" over its own data file, a detail of the browser's data file by master
// fields, and the name of the record buffer that receives its record when the user chooses.
#pragma once

#include "vcl/DBGrids.h"
#include "vcl/Forms.h"

#include <memory>
#include <string>
#include <vector>

namespace kv {

class TDataFile;
class DataRowSource;

class TTableForm : public vcl::TForm {
public:
  KV_CLASS(TTableForm)
  explicit TTableForm(vcl::TComponent* owner);
  ~TTableForm() override;

  vcl::TCustomDBGrid* Grid() const { return m_grid; }
  TDataFile* File() const { return m_file; }
  const std::string& BufferName() const { return m_bufferName; }
  const std::string& MasterFieldText() const { return m_masterFields; }

  // source: the named data file; masterName: the browser's data file on the definitions
  // form; the buffer's name, the master fields, the index field names.
  void Connect(TDataFile& source, const std::string& masterName, const std::string& bufferName,
               const std::string& masterFields, const std::string& indexFields);
  // OneTable: the detail follows no master; the record found by the first key field.
  void Detach();
  void Attach();
  // Exact search on the first field of the current index; false when none is found.
  bool LookUp(const std::string& keyText);

private:
  vcl::TCustomDBGrid* m_grid = nullptr;
  TDataFile* m_file = nullptr;
  std::unique_ptr<DataRowSource> m_rows;
  std::string m_bufferName, m_masterName, m_masterFields;
};

}  // namespace kv
