// The system-table access protocol (ProtabRow.h).
#include "library/ProtabRow.h"

#include <exception>

#include "library/LibraryHandles.h"
#include "library/Protab.h"

using namespace kvmod;

namespace kvlib {

const kvmod::Protab& LibraryProtab() {
  static const Protab protab(PROTAB_Datei, Protab_Satz, SQL_Datei, SQL_Query, kvsystem);
  return protab;
}

ProtabVisit::ProtabVisit()
    : m_previous(TextOf(GetCharField("protab_nummer"))), m_exceptions(std::uncaught_exceptions()) {}

// A service that raised is on its way to the caller: no further call while it unwinds.
ProtabVisit::~ProtabVisit() {
  if (std::uncaught_exceptions() == m_exceptions) Restore();
}

void ProtabVisit::Restore() {
  if (m_restored) return;
  m_restored = true;
  SetCharField("protab_nummer", m_previous.c_str());
  if (m_reposition) SetProperty("order", PROTAB_Datei, "FindePassenden PROTAB_Satz");
}

bool ProtabVisit::Position(int n) const {
  // A program whose start has not opened its data files yet still reads.
  if (GetBoolProperty("active", PROTAB_Datei) != 1) SetBoolProperty("active", PROTAB_Datei, 1);
  SetProperty("indexname", PROTAB_Datei, "PROTAB_NUMMER");
  SetIntField("protab_nummer", n);
  SetProperty("order", PROTAB_Datei, "FindePassenden PROTAB_Satz");
  return GetBoolProperty("eof", PROTAB_Datei) != 1 && RowReached() == n;
}

int ProtabVisit::RowReached() const {
  SetProperty("field", PROTAB_Datei, "PROTAB_NUMMER");
  return static_cast<int>(GetFloatProperty("fieldvalue", PROTAB_Datei));
}

std::string ProtabVisit::Text(const char* field) const {
  SetProperty("field", PROTAB_Datei, field);
  return TextOf(GetProperty("fieldtext", PROTAB_Datei));
}

double ProtabVisit::Value(const char* field) const {
  SetProperty("field", PROTAB_Datei, field);
  return GetFloatProperty("fieldvalue", PROTAB_Datei);
}

void ProtabVisit::SetValue(const char* field, double value) const {
  SetProperty("field", PROTAB_Datei, field);
  SetFloatProperty("fieldvalue", PROTAB_Datei, value);
}

bool SettingsLetter(int p) {
  const std::string flags = TextOf(kvmod::GetCharField("protab_einstellungen"));
  return p >= 1 && static_cast<std::size_t>(p) <= flags.size() && flags[static_cast<std::size_t>(p) - 1] == 'J';
}

}  // namespace kvlib
