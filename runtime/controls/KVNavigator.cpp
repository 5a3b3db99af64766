// The navigator's binding by name and its buttons on the bound data file's table.
#include "controls/KVNavigator.h"

#include "data/DataFile.h"
#include "data/DataFinder.h"
#include "db/TableCursor.h"
#include "vcl/Forms.h"

namespace kv {

// Moves and edits a data file's table from the navigator's buttons, with the file found by name.
// SetDataFileName, or Loaded for a streamed form, calls Bind, which keeps a plain pointer to the
// component that owns the source. That pointer is paired with a free notification: Notification
// clears it when the component goes, and Bind and the destructor withdraw the registration.
// Navigate turns a button into one table call.
const vcl::TMetaClass& TKVNavigator::StaticClass() {
  using N = TKVNavigator;
  static const vcl::TMetaClass meta = vcl::MetaClassOf<N, vcl::TDBNavigator>("TKVNavigator").Props({
      vcl::Prop("DataFileName", &N::DataFileName, &N::SetDataFileName),
  });
  return meta;
}

TKVNavigator::TKVNavigator(vcl::TComponent* owner) : vcl::TDBNavigator(owner) { SetTarget(this); }

TKVNavigator::~TKVNavigator() {
  if (m_bound != nullptr) m_bound->RemoveFreeNotification(this);
}

void TKVNavigator::SetDataFileName(const std::string& v) {
  m_dataFileName = v;
  // While loading, the named component may not have been read yet, so the lookup waits for Loaded.
  if (!IsLoading()) Bind();
}

void TKVNavigator::Loaded() {
  vcl::TDBNavigator::Loaded();
  Bind();
}

void TKVNavigator::Bind() {
  // The old binding is given up before the lookup, so an empty or unknown name leaves the
  // navigator unbound.
  if (m_bound != nullptr) m_bound->RemoveFreeNotification(this);
  m_bound = nullptr;
  // Any failure of the binding is shown and goes no further, as the navigator had it.
  try {
    if (m_dataFileName.empty()) return;
    BoundSource* source = FindDataSource(m_dataFileName);
    if (source == nullptr) return;
    m_bound = &source->Owner();
    m_bound->FreeNotification(this);
  } catch (const std::exception& e) {
    vcl::Application().ShowException(e);
  }
}

void TKVNavigator::Notification(vcl::TComponent* component, vcl::TOperation operation) {
  vcl::TDBNavigator::Notification(component, operation);
  if (operation == vcl::opRemove && component == m_bound) m_bound = nullptr;
}

void TKVNavigator::Navigate(vcl::TNavigateBtn button) {
  // The cast yields null for an unbound navigator and also for an owner that is not a TDataFile.
  auto* file = dynamic_cast<TDataFile*>(m_bound);
  db::TableCursor* table = file != nullptr ? file->Table() : nullptr;
  if (table == nullptr) return;  // unbound or closed: the buttons have nothing to move
  switch (button) {
    case vcl::nbFirst: return table->First();
    case vcl::nbPrior: return table->Prior();
    case vcl::nbNext: return table->Next();
    case vcl::nbLast: return table->Last();
    case vcl::nbInsert: return table->Insert();
    case vcl::nbDelete: return table->Delete();
    case vcl::nbEdit: return table->Edit();
    case vcl::nbPost: return table->Post();
    case vcl::nbCancel: return table->Cancel();
    case vcl::nbRefresh: return table->Refresh();
  }
}

}  // namespace kv
