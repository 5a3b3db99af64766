// TTableForm: the browser's detail window over its own detail data file.
#include "data/TableForm.h"

#include "data/DataFile.h"
#include "data/DataRowSource.h"
#include "data/MemDataSet.h"

namespace kv {

using namespace vcl;

// The metaclass is a function-local static, built on the first call and shared by every later one.
const TMetaClass& TTableForm::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TTableForm, TForm>("TTableForm");
  return meta;
}

TTableForm::TTableForm(TComponent* owner) : TForm(owner) {
  SetFormStyle(fsStayOnTop);
  SetBounds(Left(), Top(), 478, 320);
  m_grid = new TCustomDBGrid(this);
  m_grid->SetName("Grid");
  m_grid->SetParent(this);
  m_grid->SetAlign(alClient);
}

// The form owns the grid, so the grid outlives m_rows. It has to let go of the row source first,
// or it would keep a pointer to a destroyed object.
TTableForm::~TTableForm() {
  if (m_grid) m_grid->SetRowSource(nullptr);
  m_rows.reset();
}

void TTableForm::Connect(TDataFile& source, const std::string& masterName, const std::string& bufferName,
                         const std::string& masterFields, const std::string& indexFields) {
  m_bufferName = bufferName;
  m_masterName = masterName;
  m_masterFields = masterFields;
  m_file = new TDataFile(this);
  m_file->SetDatabaseName(source.DatabaseName());
  m_file->SetTableName(source.TableName());
  m_file->SetIndexFieldNames(indexFields);
  m_file->SetVisibleFields(source.VisibleFields());
  // The master link is set before the file opens, and the row source is built only over the opened
  // file. The grid gets it last, once both callbacks are in place.
  Attach();
  m_file->SetActive(true);
  m_rows = std::make_unique<DataRowSource>(*m_file);
  m_rows->SetOnChanged([this] { m_grid->DataChanged(); });
  m_rows->SetOnLayoutChanged([this] { m_grid->LayoutChanged(); });
  m_grid->SetRowSource(m_rows.get());
}

void TTableForm::Detach() {
  // Once is enough: every new master source re-reads the detail from its start.
  if (m_file && !m_file->MasterSource().empty()) m_file->SetMasterSource("");
}

// Restores the link that Detach cut, from the names Connect stored. The fields go first, so that
// they are already known when the new source makes the detail re-read.
void TTableForm::Attach() {
  if (!m_file) return;
  m_file->SetMasterFields(m_masterFields);
  m_file->SetMasterSource(m_masterName);
}

bool TTableForm::LookUp(const std::string& keyText) {
  db::TableCursor* table = m_file ? m_file->Table() : nullptr;
  if (!table || !table->Active() || !table->CurrentIndex() || table->CurrentIndex()->fieldNos.empty()) return false;
  // Only the first index field counts: with an index over two fields the text is converted to the
  // first one's type and the second is left out of the key.
  const db::FieldDef& def = table->Def().fields[static_cast<std::size_t>(table->CurrentIndex()->fieldNos.front())];
  const bool found = table->FindKey({ValueFromText(def, keyText)});
  // Called after a miss as well as after a hit.
  m_file->RecordChanged();
  return found;
}

}  // namespace kv
