#include "data/AsciiExport.h"

#include "base/AnsiCase.h"
#include "base/Errors.h"
#include "base/WinPath.h"
#include "core/KeywordList.h"
#include "core/RuntimeError.h"
#include "data/DataFile.h"
#include "data/MemDataSet.h"
#include "data/Query.h"
#include "data/RecordBuffer.h"
#include "db/DbError.h"

#include <cstdio>
#include <functional>
#include <memory>

namespace kv {

using namespace vcl;

const EnumName kAsciiNewLineNames[2] = {{PC, "PC"}, {UNIX, "UNIX"}};

namespace {

// One value between its separators; a separator inside the value is doubled, so that the
// value reads back whole. Values without one keep their bytes.
void AppendExportValue(std::string& line, const std::string& value, const std::string& separator) {
  line += separator;
  if (separator.empty() || value.find(separator) == std::string::npos) {
    line += value;
  } else {
    for (std::size_t at = 0;;) {
      const std::size_t hit = value.find(separator, at);
      if (hit == std::string::npos) {
        line.append(value, at);
        break;
      }
      line.append(value, at, hit + separator.size() - at);
      line += separator;
      at = hit + separator.size();
    }
  }
  line += separator;
}

// How the export walks its data component: a data file's table or SQL rows, a query's
// rows, or the one record of a record buffer.
struct ExportWalk {
  std::function<void()> first, next;
  std::function<bool()> eof;
  std::function<RecordDataSet&()> records;
};

ExportWalk WalkOf(vcl::TComponent* component, const std::string& name) {
  if (auto* file = dynamic_cast<TDataFile*>(component)) {
    if (!file->Active()) file->SetActive(true);
    return {[file] {
              if (file->Table()) file->Table()->First();
              else if (file->Query()) file->Query()->First();
              file->RecordChanged();
            },
            [file] {
              if (file->Table()) file->Table()->Next();
              else if (file->Query()) file->Query()->Next();
              file->RecordChanged();
            },
            [file] { return file->EoF(); }, [file]() -> RecordDataSet& { return file->Records(); }};
  }
  if (auto* query = dynamic_cast<TKVQuery*>(component)) {
    if (!query->Query() || !query->Query()->Active()) query->SetActive(true);
    return {[query] { query->Query()->First(); }, [query] { query->Query()->Next(); },
            [query] { return query->EoF(); }, [query]() -> RecordDataSet& { return query->Records(); }};
  }
  if (auto* buffer = dynamic_cast<TSatz*>(component)) {
    auto records = std::make_shared<MemRecordDataSet>(buffer->DataSet());
    auto done = std::make_shared<bool>(false);
    return {[done] { *done = false; }, [done] { *done = true; }, [done] { return *done; },
            [records]() -> RecordDataSet& { return *records; }};
  }
  throw RuntimeError("Komponente " + name + " nicht gefunden");
}

struct ExportFileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};

}  // namespace

const TMetaClass& TKVAsciiExport::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TKVAsciiExport, TComponent>("TKVAsciiExport").Props({
      Prop("AsciiFilename", &TKVAsciiExport::AsciiFilename, &TKVAsciiExport::SetAsciiFilename),
      Prop("AsciiDatabase", &TKVAsciiExport::AsciiDatabase, &TKVAsciiExport::SetAsciiDatabase),
      Prop("AsciiNewLine", &TKVAsciiExport::AsciiNewLine, &TKVAsciiExport::SetAsciiNewLine, Default{PC}),
      Prop("DataFileName", &TKVAsciiExport::DataFileName, &TKVAsciiExport::SetDataFileName),
      Prop("Delimiter", &TKVAsciiExport::Delimiter, &TKVAsciiExport::SetDelimiter),
      Prop("FieldNamesAsFirstRecord", &TKVAsciiExport::FieldNamesAsFirstRecord,
           &TKVAsciiExport::SetFieldNamesAsFirstRecord, Default{false}),
      Prop("Separator", &TKVAsciiExport::Separator, &TKVAsciiExport::SetSeparator),
      Prop("State", &TKVAsciiExport::State, &TKVAsciiExport::SetState, Stored<TKVAsciiExport>{false}),
      Prop("NewField", &TKVAsciiExport::NewField, &TKVAsciiExport::SetNewField, Stored<TKVAsciiExport>{false}),
      Event("OnBeforeExport", &TKVAsciiExport::m_onBeforeExport),
      Event("OnAfterExport", &TKVAsciiExport::m_onAfterExport),
      Event("OnNextRecord", &TKVAsciiExport::m_onNextRecord),
  });
  return meta;
}

TKVAsciiExport::TKVAsciiExport(TComponent* owner) : TComponent(owner) {}

std::string TKVAsciiExport::NewField() const { throw RuntimeError("Eigenschaft kann nicht ausgelesen werden"); }

void TKVAsciiExport::SetNewField(const std::string& name) {
  if (!IsLoading()) m_selection.push_back(name);
}

void TKVAsciiExport::SetState(const std::string& command) {
  m_state = command;
  if (IsLoading()) return;
  const std::string word = base::AnsiLowerCase(TranslateToEnglish(command));
  if (word == "clear") m_selection.clear();
  else if (word == "export") Export();
  else throw RuntimeError("unbekannter Befehl");
}

std::string TKVAsciiExport::TargetPath() const { return AsciiFilePath(m_database, m_fileName); }

std::string AsciiFilePath(const std::string& database, const std::string& fileName) {
  std::string directory = database;
  if (!directory.empty()) {
    try {
      directory = EngineSession().Alias(database).Param("PATH");
    } catch (const db::DbError&) {
      // Not an alias: a directory.
    }
  }
  return base::MapWinPath(directory.empty() ? fileName : directory + "\\" + fileName);
}

void TKVAsciiExport::Export() {
  if (m_onBeforeExport) m_onBeforeExport(this);
  const std::string path = TargetPath();
  std::unique_ptr<std::FILE, ExportFileCloser> out(std::fopen(path.c_str(), "wb"));
  if (!out) throw base::IoError("Datei " + m_fileName + " kann nicht erstellt werden");

  ExportWalk walk = WalkOf(FindDefinitionComponent(m_dataFileName), m_dataFileName);
  walk.first();
  RecordDataSet& records = walk.records();
  std::vector<int> written;
  for (int i = 0; i < records.FieldCount(); ++i) {
    const std::string& name = records.FieldDefAt(i).name;
    bool chosen = m_selection.empty();
    for (const std::string& wanted : m_selection) chosen = chosen || base::AnsiSameText(wanted, name);
    if (chosen) written.push_back(i);
  }
  const std::string lineEnd = m_newLine == UNIX ? std::string("\n") : std::string("\r\n");
  std::string line;
  const auto writeLine = [&] {
    line += lineEnd;
    if (std::fwrite(line.data(), 1, line.size(), out.get()) != line.size()) throw base::IoError("Stream-Schreibfehler");
    line.clear();
  };
  if (m_namesFirst) {
    for (std::size_t n = 0; n < written.size(); ++n) {
      if (n > 0) line += m_delimiter;
      AppendExportValue(line, records.FieldDefAt(written[n]).name, m_separator);
    }
    writeLine();
  }
  if (m_onNextRecord) m_onNextRecord(this);
  while (!walk.eof()) {
    for (std::size_t n = 0; n < written.size(); ++n) {
      if (n > 0) line += m_delimiter;
      const int no = written[n];
      AppendExportValue(line, ValueText(records.FieldDefAt(no).type, records.Get(no)), m_separator);
    }
    writeLine();
    walk.next();
    if (m_onNextRecord) m_onNextRecord(this);
  }
  std::FILE* done = out.release();
  if (std::fclose(done) != 0) throw base::IoError("Stream-Schreibfehler");
  if (m_onAfterExport) m_onAfterExport(this);
}

}  // namespace kv
