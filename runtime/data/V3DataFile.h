// Version-3 data files on forms: TKV3DataFile, a data file whose records come from a
// version-3 file through its own reader (read only, by key or in key order), and TKv3DB, the
// reader itself as a component of the form streams.
#pragma once

#include "data/DataFile.h"
#include "data/v3/V3File.h"
#include "vcl/Classes.h"
#include "vcl/Strings.h"

#include <memory>
#include <string>

namespace kv {

class TSatz;

class TKV3DataFile : public TDataFile {
public:
  KV_CLASS(TKV3DataFile)
  explicit TKV3DataFile(vcl::TComponent* owner);
  ~TKV3DataFile() override;

  // Published; Active and RecordCount are the data file's, answered by the reader.
  vcl::TStrings* KV3Definition() const { return m_definition.get(); }
  void SetKV3Definition(vcl::TStrings* lines);
  bool Active() const override { return m_active; }
  // Opens the file "<alias path>\<TableName>" (or TableName alone); a file that does not
  // open raises the reader's English text and leaves the component inactive.
  void SetActive(bool on) override;
  int RecordCount() const override { return m_reader.RecordCount(); }
  void SetRecordCount(int) override;

  TKv3DB& Reader() { return m_reader; }
  bool HasEngineTable() const override { return false; }
  // The file name opening uses.
  std::string FileName() const;

  void Loaded() override;

private:
  std::unique_ptr<vcl::TStringList> m_definition;
  TKv3DB m_reader;
  bool m_active = false;
};

// KVRead on a version-3 data file: "N" reads the next record in key order, any other mode
// searches the value of the buffer's field named by IndexName. found is the reader's found
// state; a record found is stored into the buffer field by field in field order.
bool ReadVersion3Record(TKV3DataFile& file, TSatz& buffer, bool next);

// The reader on its own, as forms may hold it.
class TKv3DBComponent : public vcl::TComponent {
public:
  KV_CLASS(TKv3DBComponent)
  explicit TKv3DBComponent(vcl::TComponent* owner);

  bool About() const { return false; }
  void SetAbout(bool on);
  bool Active() const { return m_reader.Active(); }
  void SetActive(bool on);
  bool ConvMode() const { return m_reader.ConvMode(); }
  void SetConvMode(bool on) { m_reader.SetConvMode(on); }
  std::string DataBaseName() const { return m_reader.DataBaseName(); }
  void SetDataBaseName(const std::string& name) { m_reader.SetDataBaseName(name); }
  vcl::TStrings* Definition() const { return m_definition.get(); }
  void SetDefinition(vcl::TStrings* lines);
  bool ReadMode() const { return m_reader.ReadMode(); }
  void SetReadMode(bool on) { m_reader.SetReadMode(on); }
  int RecordReadCount() const { return m_reader.RecordReadCount(); }
  bool SecMode() const { return m_reader.SecMode(); }
  void SetSecMode(bool on) { m_reader.SetSecMode(on); }

  TKv3DB& Reader() { return m_reader; }
  void Loaded() override;

private:
  std::unique_ptr<vcl::TStringList> m_definition;
  TKv3DB m_reader;
  bool m_wantActive = false;
};

// Registers TKV3DataFile and TKv3DB for the form streams.
void RegisterVersion3DataFileClasses();

}  // namespace kv
