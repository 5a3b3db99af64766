// Bookmarks: handles of table positions a module can go back to.
#include "data/DataFile.h"

#include "core/RuntimeError.h"

namespace kv {

int TDataFile::Bookmark() const {
  if (!m_table || !m_table->Active()) throw RuntimeError("Operation bei geschlossener DatenDatei nicht ausführbar.");
  auto* self = const_cast<TDataFile*>(this);
  const int handle = self->m_nextBookmark++;
  self->m_bookmarks[handle] = m_table->GetBookmark();
  return handle;
}

void TDataFile::SetBookmark(int handle) {
  if (IsLoading()) return;
  const auto it = m_bookmarks.find(handle);
  if (it == m_bookmarks.end() || !m_table) throw RuntimeError("Ungültiges Lesezeichen");
  m_table->GotoBookmark(it->second);
  RecordChanged();
}

}  // namespace kv
