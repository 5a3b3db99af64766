#include "data/AsciiImport.h"

#include "base/AnsiCase.h"
#include "base/Errors.h"
#include "core/KeywordList.h"
#include "core/RuntimeError.h"
#include "data/AsciiExport.h"
#include "data/AsciiRecords.h"
#include "data/DataFile.h"
#include "data/MemDataSet.h"
#include "db/Database.h"
#include "db/SqlQuote.h"
#include "db/TableCursor.h"

#include <fstream>
#include <iterator>

namespace kv {

using namespace vcl;

const TMetaClass& TKVAsciiImport::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TKVAsciiImport, TComponent>("TKVAsciiImport").Props({
      Prop("AsciiFilename", &TKVAsciiImport::AsciiFilename, &TKVAsciiImport::SetAsciiFilename),
      Prop("AsciiDatabase", &TKVAsciiImport::AsciiDatabase, &TKVAsciiImport::SetAsciiDatabase),
      Prop("DataFileName", &TKVAsciiImport::DataFileName, &TKVAsciiImport::SetDataFileName),
      Prop("Delimiter", &TKVAsciiImport::Delimiter, &TKVAsciiImport::SetDelimiter),
      Prop("FieldNamesAsFirstRecord", &TKVAsciiImport::FieldNamesAsFirstRecord,
           &TKVAsciiImport::SetFieldNamesAsFirstRecord, Default{false}),
      Prop("Overwrite", &TKVAsciiImport::Overwrite, &TKVAsciiImport::SetOverwrite, Default{false}),
      Prop("Separator", &TKVAsciiImport::Separator, &TKVAsciiImport::SetSeparator),
      Prop("State", &TKVAsciiImport::State, &TKVAsciiImport::SetState, Stored<TKVAsciiImport>{false}),
      Prop("NewField", &TKVAsciiImport::NewField, &TKVAsciiImport::SetNewField, Stored<TKVAsciiImport>{false}),
      Event("OnBeforeImport", &TKVAsciiImport::m_onBeforeImport),
      Event("OnAfterImport", &TKVAsciiImport::m_onAfterImport),
      Event("OnNextRecord", &TKVAsciiImport::m_onNextRecord),
  });
  return meta;
}

TKVAsciiImport::TKVAsciiImport(TComponent* owner) : TComponent(owner) {}

std::string TKVAsciiImport::NewField() const { throw RuntimeError("Eigenschaft kann nicht ausgelesen werden"); }

void TKVAsciiImport::SetNewField(const std::string& name) {
  if (!IsLoading()) m_selection.push_back(name);
}

void TKVAsciiImport::SetState(const std::string& command) {
  m_state = command;
  if (IsLoading()) return;
  const std::string word = base::AnsiLowerCase(TranslateToEnglish(command));
  if (word == "clear") m_selection.clear();
  else if (word == "import") Import();
  else throw RuntimeError("unbekannter Befehl");
}

// All records or none: the table is emptied (Overwrite) and filled in one transaction, so a
// record that cannot be stored leaves the table as it was, and the error names the record.
void TKVAsciiImport::Import() {
  if (m_onBeforeImport) m_onBeforeImport(this);
  const std::string path = AsciiFilePath(m_database, m_fileName);
  std::ifstream in(path, std::ios::binary);
  if (!in) throw base::IoError("Datei " + m_fileName + " kann nicht ge\xF6" "ffnet werden");
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (in.bad()) throw base::IoError("Stream-Lesefehler");

  auto* file = dynamic_cast<TDataFile*>(FindDefinitionComponent(m_dataFileName));
  if (!file) throw RuntimeError("Komponente " + m_dataFileName + " nicht gefunden");
  db::Session& session = EngineSession();
  db::Database& database = session.OpenDatabase(file->DatabaseName());
  db::TableCursor table(session, file->DatabaseName(), file->TableName());
  const bool ownTransaction = !database.InTransaction();
  if (ownTransaction) database.StartTransaction(db::Isolation::ReadCommitted);
  int recordNo = 0;
  try {
    if (m_overwrite) database.ExecSql("DELETE FROM " + db::sql::QuoteName(file->TableName()));
    table.Open();
    const std::vector<db::FieldDef>& fields = table.Def().fields;
    AsciiRecordReader reader(bytes, m_separator, m_delimiter);
    std::vector<std::string> values;
    if (m_onNextRecord) m_onNextRecord(this);
    while (reader.Next(values)) {
      ++recordNo;
      if (!(recordNo == 1 && m_namesFirst)) {
        if (values.size() > fields.size())
          throw RuntimeError(std::to_string(values.size()) + " Werte f\xFC" "r " + std::to_string(fields.size()) +
                             " Felder");
        table.Append();
        for (std::size_t i = 0; i < values.size(); ++i)
          table.SetField(static_cast<int>(i), ValueFromText(fields[i], values[i]));
        table.Post();
      }
      if (m_onNextRecord) m_onNextRecord(this);
    }
    table.Close();
    if (ownTransaction) database.Commit();
  } catch (const std::exception& e) {
    if (table.Active() && table.State() != db::CursorState::Browse) table.Cancel();
    table.Close();
    if (ownTransaction) database.Rollback();
    if (recordNo == 0) throw;
    throw RuntimeError("Import von " + m_fileName + ", Satz " + std::to_string(recordNo) + ": " + e.what());
  }
  if (file->Table() && file->Table()->Active()) file->Table()->Refresh();
  if (m_onAfterImport) m_onAfterImport(this);
}

}  // namespace kv
