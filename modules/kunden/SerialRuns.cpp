// The walk of the customer card's serial runs: the selection dialog over the customers, every
// selected row copied into the record buffer in turn with the card's controls detached, the
// notice window, and the contact persons of the customer being processed.
#include <string>
#include <vector>

#include "CustomerOutput.h"
#include "Kunden.h"
#include "kvjet/Kunden.h"
#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "sdk/Globals.h"
#include "sdk/Sql.h"
#include "startup/Str.h"

using namespace kvmod;

namespace serial_walk {

// A failing run (a service's error unwinding through here) leaves the card attached to its
// buffer and the notice window closed before the run-time's error box.
class DetachedControls {
public:
  DetachedControls() { Kunden_Satz.Order("BedienelementeAbschalten"); }
  ~DetachedControls() {
    Kunden_Satz.Order("BedienelementeAnschalten");
    if (std::uncaught_exceptions() > m_exceptions) kvlib::GL_NA_Fenster.SetVisible(false);
  }
  DetachedControls(const DetachedControls&) = delete;
  DetachedControls& operator=(const DetachedControls&) = delete;

private:
  int m_exceptions = std::uncaught_exceptions();
};

std::string ContactColumn(const char* field) {
  SQL_Suchdatei.SetProperty("field", field);
  return kvlib::TextOf(SQL_Suchdatei.Property("fieldtext"));
}

kunden::ContactRow CurrentContact() {
  return {ContactColumn("PA_D_ANSPRECHPARTNER"), ContactColumn("PA_D_BRIEFANREDE"), ContactColumn("PA_D_PARTNERTELEFON"),
          ContactColumn("PA_D_PARTNERFAX"),      ContactColumn("PA_D_GEBURTSTAG_ALPHA"), ContactColumn("PA_D_MAILING_JN"),
          ContactColumn("PA_D_FAXMAILING_JN")};
}

// The contact person columns a serial line takes, in one text for every customer of a run
// with its key bound: the engine keeps the statement's translation instead of making it anew
// for each customer, and prepares a narrow select instead of every column of the table.
void SelectContacts(const char* select, const std::string& key) {
  SQL_Suchdatei.SetBoolProperty("active", false);
  SQL_Suchdatei.SetProperty("databasename", PartnER_DATEI.Property("databasename"));
  SQL_Suchdatei.SetProperty("paramname", "key");
  SQL_Suchdatei.SetProperty("paramvalue", sql::Quote(key).c_str());
  SQL_Suchdatei.SetProperty("sqlselect", select);
}

}  // namespace serial_walk

namespace kunden {

bool SelectCustomers(const char* caption, const char* condition, bool fixedOrder) {
  kvlib::GL_SQLSelektion.SetCaption(caption);
  v_zusatzselekt = condition;
  v_suchdatei = "Kunden_Datei";
  kvlib::GL_SQLSelektion.TV_Sortfeld1.SetCaption("KU_D_NUMMER");
  kvlib::GL_SQLSelektion.GL_CB1_Reihenfolge.SetIntProperty("itemindex", 0);
  if (fixedOrder) {
    kvlib::GL_SQLSelektion.GL_CB1_Sortierung.SetEnabled(false);
    kvlib::GL_SQLSelektion.GL_CB1_Reihenfolge.SetEnabled(false);
  }
  Call(gl_start_selektion);
  const std::string outcome = kvlib::TextOf(v_ergebniss.Get());
  return outcome != "ABBRUCH" && outcome != "LEER";
}

void ShowNotice(const char* text) {
  kvlib::GL_NA_Fenster.GL_NA_Text.SetCaption(text);
  Call(gl_na_fenster_zeigen);
}

void Walk(const std::function<void()>& each, bool intoCard) {
  const serial_walk::DetachedControls detached;
  // The gauge moves by hundreds: a step per customer costs more than a short one's work.
  int progress = ku_kartei.gauge1.IntProperty("progress");
  int walked = 0;
  SQL_Selektdatei.Order("Erster");
  while (!SQL_Selektdatei.BoolProperty("eof")) {
    ++progress;
    if (++walked % 100 == 0) ku_kartei.gauge1.SetIntProperty("progress", progress);
    if (intoCard) SQL_Selektdatei.Order("LeseIn Kunden_Satz");
    each();
    SQL_Selektdatei.Order("N\xE4" "chster");
  }
  ku_kartei.gauge1.SetIntProperty("progress", progress);
}

void ForEachSelected(const std::function<void()>& each) { Walk(each, true); }

void ForEachSelectedRow(const std::function<void()>& each) { Walk(each, false); }

std::string SelectedText(const char* field) {
  SQL_Selektdatei.SetProperty("field", field);
  return kvlib::TextOf(SQL_Selektdatei.Property("fieldtext"));
}

int SelectedNumber() {
  SQL_Selektdatei.SetProperty("field", "KU_D_NUMMER");
  return static_cast<int>(SQL_Selektdatei.FloatProperty("fieldvalue"));
}

bool FirstContact(ContactRow& row) { return FirstContact(Number(), row); }

bool FirstContact(int customer, ContactRow& row) {
  serial_walk::SelectContacts("Select PA_D_ANSPRECHPARTNER, PA_D_BRIEFANREDE, PA_D_PARTNERTELEFON, PA_D_PARTNERFAX, "
                              "PA_D_GEBURTSTAG_ALPHA, PA_D_MAILING_JN, PA_D_FAXMAILING_JN from PA_DATEI Where "
                              "PA_D_SCHLUESSEL = :key",
                              std::to_string(customer) + "/1Z");
  const bool found = !SQL_Suchdatei.BoolProperty("eof");
  if (found) row = serial_walk::CurrentContact();
  SQL_Suchdatei.SetBoolProperty("active", false);
  return found;
}

std::string FirstContactName(int customer) {
  serial_walk::SelectContacts("Select PA_D_ANSPRECHPARTNER from PA_DATEI Where PA_D_SCHLUESSEL = :key",
                              std::to_string(customer) + "/1Z");
  std::string name;
  if (!SQL_Suchdatei.BoolProperty("eof")) name = serial_walk::ContactColumn("PA_D_ANSPRECHPARTNER");
  SQL_Suchdatei.SetBoolProperty("active", false);
  return name;
}

CustomersContacts::CustomersContacts() {
  // The customers' index keys end in "KU"; other owners' contacts share the table.
  serial_walk::SelectContacts("Select PA_D_INDEXSCHLUESSEL, PA_D_ANSPRECHPARTNER, PA_D_BRIEFANREDE, PA_D_PARTNERTELEFON, "
                              "PA_D_PARTNERFAX, PA_D_GEBURTSTAG_ALPHA, PA_D_MAILING_JN, PA_D_FAXMAILING_JN from PA_DATEI "
                              "Where PA_D_INDEXSCHLUESSEL LIKE :key order by PA_D_PARTNERNR ASC",
                              "%KU");
  for (SQL_Suchdatei.Order("Erster"); !SQL_Suchdatei.BoolProperty("eof"); SQL_Suchdatei.Order("N\xE4" "chster"))
    m_byKey[serial_walk::ContactColumn("PA_D_INDEXSCHLUESSEL")].push_back(serial_walk::CurrentContact());
  SQL_Suchdatei.SetBoolProperty("active", false);
}

const std::vector<ContactRow>& CustomersContacts::Of(int customer) const {
  // The key compares exactly, as the select per customer does.
  const auto found = m_byKey.find(std::to_string(customer) + "KU");
  return found == m_byKey.end() ? m_none : found->second;
}

std::vector<ContactRow> AllContacts() { return AllContacts(Number()); }

std::vector<ContactRow> AllContacts(int customer) {
  serial_walk::SelectContacts("Select PA_D_ANSPRECHPARTNER, PA_D_BRIEFANREDE, PA_D_PARTNERTELEFON, PA_D_PARTNERFAX, "
                              "PA_D_GEBURTSTAG_ALPHA, PA_D_MAILING_JN, PA_D_FAXMAILING_JN from PA_DATEI Where "
                              "PA_D_INDEXSCHLUESSEL = :key order by PA_D_PARTNERNR ASC",
                              std::to_string(customer) + "KU");
  std::vector<ContactRow> rows;
  for (SQL_Suchdatei.Order("Erster"); !SQL_Suchdatei.BoolProperty("eof"); SQL_Suchdatei.Order("N\xE4" "chster"))
    rows.push_back(serial_walk::CurrentContact());
  SQL_Suchdatei.SetBoolProperty("active", false);
  return rows;
}

}  // namespace kunden
