// The record services of the modules: KVRead, KVWrite and KVDelete on a data file and a
// record buffer, with the key search they share and the flag variables gefunden, eindeutig,
// mehrdeutig and EingabeEnde (fields of the system form's variable store).
#pragma once

#include <string_view>

namespace kv4 {
struct Component;
}
namespace vcl {
class TComponent;
}

namespace kv {

class TDataFile;
class TSatz;

// Component handles are the components' addresses.
inline vcl::TComponent* ComponentOfHandle(kv4::Component* handle) { return reinterpret_cast<vcl::TComponent*>(handle); }
inline kv4::Component* HandleOfComponent(vcl::TComponent* component) { return reinterpret_cast<kv4::Component*>(component); }

// The flags of the last search (internal; published into the flag variables).
struct RecordFlags {
  bool unique = false;
  bool ambiguous = false;
  bool found = false;
};
RecordFlags LastRecordFlags();
void ResetRecordServices();  // flags false, no current table

// The key search on the table's current index with the buffer's values by field position.
// Ends on the found record, also when it is the last one in index order.
void FindRecordByKey(TSatz& buffer, TDataFile& file);

// The direct read of line code: the key of the current record's index fields searched
// (an edit in progress cancelled first), or with step the next match of the last search.
void ReadDirect(TDataFile& file, bool step);

void KVRead(TDataFile& file, TSatz& buffer, std::string_view mode);
void KVWrite(TDataFile& file, TSatz& buffer, std::string_view mode);
// buffer null: the whole table is emptied (and that is logged).
void KVDelete(TDataFile& file, TSatz* buffer, std::string_view mode);

// Data files of the database "kvsystem" run the system calls (data/SystemCalls.h).
// Plugs KVRead, KVWrite and KVDelete into ServiceBodies(). A null data file, or a null record
// for KVRead and KVWrite, fails with "Komponente nicht vorhanden: …".
void PlugRecordServices();

}  // namespace kv
