// TKVAsciiExport: writes the records of a data file, or a chosen set of its fields, as lines
// of delimited values to a text file; module code starts it by writing "export" to State.
#pragma once

#include "vcl/Classes.h"
#include "vcl/TypeInfo.h"

#include <string>
#include <vector>

namespace kv {

enum TAsciiNewLine { PC, UNIX };
extern const vcl::EnumName kAsciiNewLineNames[2];

}  // namespace kv

namespace vcl {
KV_ENUM_TYPE(kv::TAsciiNewLine, kv::kAsciiNewLineNames);
}  // namespace vcl

namespace kv {

// The native path of "<database>\<file>": database an alias (its PATH) or a directory.
std::string AsciiFilePath(const std::string& database, const std::string& fileName);

class TKVAsciiExport : public vcl::TComponent {
public:
  KV_CLASS(TKVAsciiExport)
  explicit TKVAsciiExport(vcl::TComponent* owner);

  std::string AsciiFilename() const { return m_fileName; }
  void SetAsciiFilename(const std::string& name) { m_fileName = name; }
  // An alias (the file goes to its PATH) or a directory.
  std::string AsciiDatabase() const { return m_database; }
  void SetAsciiDatabase(const std::string& name) { m_database = name; }
  TAsciiNewLine AsciiNewLine() const { return m_newLine; }
  void SetAsciiNewLine(TAsciiNewLine newLine) { m_newLine = newLine; }
  std::string DataFileName() const { return m_dataFileName; }
  void SetDataFileName(const std::string& name) { m_dataFileName = name; }
  std::string Delimiter() const { return m_delimiter; }
  void SetDelimiter(const std::string& text) { m_delimiter = text; }
  std::string Separator() const { return m_separator; }
  void SetSeparator(const std::string& text) { m_separator = text; }
  bool FieldNamesAsFirstRecord() const { return m_namesFirst; }
  void SetFieldNamesAsFirstRecord(bool on) { m_namesFirst = on; }
  // "clear" empties the field selection, "export" runs.
  std::string State() const { return m_state; }
  void SetState(const std::string& command);
  // Writing adds a field to the selection; reading is refused.
  std::string NewField() const;
  void SetNewField(const std::string& name);

  vcl::TNotifyEvent m_onBeforeExport;
  vcl::TNotifyEvent m_onAfterExport;
  vcl::TNotifyEvent m_onNextRecord;

  const std::vector<std::string>& Selection() const { return m_selection; }
  // The native path the export writes.
  std::string TargetPath() const;

private:
  void Export();

  std::string m_fileName, m_database, m_dataFileName, m_delimiter, m_separator, m_state;
  TAsciiNewLine m_newLine = PC;
  bool m_namesFirst = false;
  std::vector<std::string> m_selection;
};

}  // namespace kv
