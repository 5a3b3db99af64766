// TKVAsciiImport: reads a delimited text file (AsciiRecords.h) and appends its records to
// the table of a data file, in one transaction; module code starts it by writing "import"
// to State.
#pragma once

#include "vcl/Classes.h"

#include <string>
#include <vector>

namespace kv {

class TKVAsciiImport : public vcl::TComponent {
public:
  KV_CLASS(TKVAsciiImport)
  explicit TKVAsciiImport(vcl::TComponent* owner);

  std::string AsciiFilename() const { return m_fileName; }
  void SetAsciiFilename(const std::string& name) { m_fileName = name; }
  std::string AsciiDatabase() const { return m_database; }
  void SetAsciiDatabase(const std::string& name) { m_database = name; }
  std::string DataFileName() const { return m_dataFileName; }
  void SetDataFileName(const std::string& name) { m_dataFileName = name; }
  std::string Delimiter() const { return m_delimiter; }
  void SetDelimiter(const std::string& text) { m_delimiter = text; }
  std::string Separator() const { return m_separator; }
  void SetSeparator(const std::string& text) { m_separator = text; }
  bool FieldNamesAsFirstRecord() const { return m_namesFirst; }
  void SetFieldNamesAsFirstRecord(bool on) { m_namesFirst = on; }
  bool Overwrite() const { return m_overwrite; }
  void SetOverwrite(bool on) { m_overwrite = on; }
  // "clear" empties the field selection, "import" runs.
  std::string State() const { return m_state; }
  void SetState(const std::string& command);
  // Kept, not used by the import; reading is refused.
  std::string NewField() const;
  void SetNewField(const std::string& name);

  vcl::TNotifyEvent m_onBeforeImport;
  vcl::TNotifyEvent m_onAfterImport;
  vcl::TNotifyEvent m_onNextRecord;

private:
  void Import();

  std::string m_fileName, m_database, m_dataFileName, m_delimiter, m_separator, m_state;
  bool m_namesFirst = false, m_overwrite = false;
  std::vector<std::string> m_selection;
};

}  // namespace kv
