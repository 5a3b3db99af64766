// The system-table access protocol (ProtabRow.h).
#include "library/ProtabRow.h"

#include <exception>

#include "library/LibraryHandles.h"

using namespace kvmod;

namespace kvlib {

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
  if (m_reposition) SetProperty("order", protab_datei, "FindePassenden PROTAB_Satz");
}

bool ProtabVisit::Position(int n) const {
  // A program whose start has not opened its data files yet still reads.
  if (GetBoolProperty("active", protab_datei) != 1) SetBoolProperty("active", protab_datei, 1);
  SetProperty("indexname", protab_datei, "PROTAB_NUMMER");
  SetIntField("protab_nummer", n);
  SetProperty("order", protab_datei, "FindePassenden PROTAB_Satz");
  return GetBoolProperty("eof", protab_datei) != 1 && RowReached() == n;
}

int ProtabVisit::RowReached() const {
  SetProperty("field", protab_datei, "PROTAB_NUMMER");
  return static_cast<int>(GetFloatProperty("fieldvalue", protab_datei));
}

std::string ProtabVisit::Text(const char* field) const {
  SetProperty("field", protab_datei, field);
  return TextOf(GetProperty("fieldtext", protab_datei));
}

double ProtabVisit::Value(const char* field) const {
  SetProperty("field", protab_datei, field);
  return GetFloatProperty("fieldvalue", protab_datei);
}

void ProtabVisit::SetValue(const char* field, double value) const {
  SetProperty("field", protab_datei, field);
  SetFloatProperty("fieldvalue", protab_datei, value);
}

}  // namespace kvlib
