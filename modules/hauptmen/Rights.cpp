// Program rights: the update that makes PROTAB rows 1 to 300 and completes the program rows
// (name, area and required level of each guarded program part), and the form that lists the
// program rows for their levels. The update only adds and completes rows: it never widens a
// user's rights, so it asks for none.
#include <cmath>
#include <string>

#include "CardRows.h"
#include "Hauptmen.h"
#include "kvjet/hauptmen.h"
#include "library/LibraryHandles.h"
#include "library/Notices.h"
#include "library/Procedures.h"
#include "sdk/Globals.h"

using namespace kvmod;

namespace {

constexpr int kRowsMade = 300;
constexpr int kStandardLevel = 2;

struct ProgramRow {
  int number;
  const char* name;
  const char* area;
};

// Every guarded program part with the number its module passes to the rights check.
constexpr ProgramRow kProgramRows[] = {
    {10, "Kunden-Programmtabelle", "KU"},
    {11, "Kunden-Auftragsblatt", "KU"},
    {12, "Kunden-Adressliste", "KU"},
    {13, "Kunden-Telefonliste", "KU"},
    {14, "Kunden-Umsatzhitliste", "KU"},
    {15, "Kundenblatt-Seriendruck", "KU"},
    {16, "Kunden-Budgetliste", "KU"},
    {17, "Kunden-Postleitzahlliste", "KU"},
    {18, "Kunden-Geburtstagsliste", "KU"},
    {19, "Kundenadressen l\xF6schen", "KU"},
    {20, "Lieferanten-Programmtabelle", "LI"},
    {21, "Lieferanten-Adressliste", "LI"},
    {22, "Lieferanten-Telefonliste", "LI"},
    {23, "Lieferantenblatt-Seriendruck", "LI"},
    {24, "Lieferanten-Branchenliste", "LI"},
    {25, "Lieferanten l\xF6schen", "LI"},
    {30, "Interessenten-Programmtabelle", "SE"},
    {31, "Interessenten-Adressliste", "SE"},
    {32, "Interessenten-Telefonliste", "SE"},
    {33, "Interessenten-Seriendruck", "SE"},
    {34, "Interessenten l\xF6schen", "SE"},
    {40, "Artikel-Programmtabelle", "AK"},
    {41, "Artikel-VK-Liste", "AK"},
    {42, "Artikel-EK-Liste", "AK"},
    {43, "Artikel-Gro\xDFhandelsliste", "AK"},
    {44, "Artikelstatistik-Summenliste", "AK"},
    {45, "Artikel l\xF6schen", "AK"},
    {46, "Lagerbuchungsleichen l\xF6schen", "AK"},
    {47, "prozentuale Art.-Preiserh\xF6hung", "AK"},
    {48, "Artikelnummern austauschen", "AK"},
    {50, "Artikel-Lagerkarte", "LA"},
    {51, "Lagerbestandsliste VK-Werte", "LA"},
    {52, "Lagerbestandsliste EK-Werte", "LA"},
    {53, "Lagergesamtbestandsliste", "LA"},
    {54, "Kunden-Lagerkarte", "LA"},
    {55, "Lager-Monatssaldenlisten", "LA"},
    {56, "Bestellbestand manuell \xE4ndern", "LA"},
    {57, "Lagerbewertungsliste VK-Werte", "LA"},
    {58, "Lagerbewertungsliste EK-Werte", "LA"},
    {60, "Vertreterkartei", "SYS"},
    {61, "W\xE4hrungstabelle-Export", "SYS"},
    {62, "W\xE4hrungstabelle-Import", "SYS"},
    {63, "Fibu-\xDC" "bernahme", "SYS"},
    {64, "Eingangsrechnungswesen", "SYS"},
    {65, "Kassenbuch", "SYS"},
    {70, "Angebotswesen-Programmtabelle", "AN"},
    {71, "Wer hat Artikel X angefragt", "AN"},
    {80, "Bestellwesen-Programmtabelle", "BE"},
    {81, "Bestellwesen Auftragsjournal", "BE"},
    {82, "Bestellwesen Auftragsbuch", "BE"},
    {83, "Bestellwesen Rohgewinnjournal", "BE"},
    {84, "offene Bestellungen", "BE"},
    {85, "Wer hat Artikel X geliefert", "BE"},
    {86, "Bestellwesen Umsatzhitliste", "BE"},
    {87, "nichtbest\xE4tigte Bestellungen", "BE"},
    {88, "Bestellwesen Auftrags-KW-Liste", "BE"},
    {89, "Bestellwesen Bildschirmjournal", "BE"},
    {90, "Bestellungen mahnen", "BE"},
    {100, "Auftragswesen-Programmtabelle", "FA"},
    {101, "Auftragswesen Auftragsjournal", "FA"},
    {102, "Auftragswesen Rechnungsausgang", "FA"},
    {103, "Auftragswesen Rohgewinnjournal", "FA"},
    {104, "offene Rechnungen", "FA"},
    {105, "Wer hat Artikel X erhalten", "FA"},
    {106, "Umsatzhitliste mit Rohgewinn", "FA"},
    {107, "Kunden 2-Jahresvergleich", "FA"},
    {108, "Kundenauftrags-KW-Liste", "FA"},
    {109, "Auftragswesen Statusjournal", "FA"},
    {110, "Auftragswesen Buchungsjournal", "FA"},
    {111, "Bildschirmjournal-Summen", "FA"},
    {112, "Provisionsjournale", "FA"},
    {113, "Vertretungsjournale", "FA"},
    {114, "Vertreterabrechungen", "FA"},
    {115, "Vertreterstatistiken", "FA"},
    {116, "Ausgangsrechnungen mahnen", "FA"},
    {117, "Lastschriften erstellen", "FA"},
    {118, "VK-EK Infojournal", "FA"},
    {119, "Subventionsauswertung", "FA"},
    {120, "Rechnung austragen/stornieren", "FA"},
    {121, "abweichende Provision \xE4ndern", "FA"},
    {150, "Kundenliste: letzter Auftrag am", "KU"},
    {151, "\xC4nderung des Bonit\xE4tswertes", "KU"},
    {152, "Kundennummern austauschen", "KU"},
};
static_assert(std::size(kProgramRows) == 83);

constexpr const char* kUpdateQuestion =
    "Dieser Programmteil \xFC" "berpr\xFC" "ft, erg\xE4nzt und erweitert das Programmsystem auf die "
    "Benutzerberechtigungen. Es kann beliebig oft ausgef\xFChrt werden, es sollte nach jedem Update einmal aufgrufen "
    "werden um die neuesten Berechtigungen einzutragen. Standardeintrag f\xFCr jeden neuen Programmteil ist die "
    "Berechtigungshirachienummer 2. Fortfahren ?";

const DataFile& Table() { return kvlib::PROTAB_Datei; }

std::string RowText(const char* field) {
  Table().SetProperty("field", field);
  return kvlib::TextOf(Table().Property("fieldtext"));
}

int RowInt(const char* field) {
  Table().SetProperty("field", field);
  return static_cast<int>(std::trunc(Table().FloatProperty("fieldvalue")));
}

// The table on row n (protab_nummer is n afterwards); false when the row reached is another.
bool PositionOn(int n) {
  SetIntField("protab_nummer", n);
  Table().Order("FindePassenden PROTAB_Satz");
  return !Table().BoolProperty("eof") && RowInt("PROTAB_NUMMER") == n;
}

// The column list written into the file's visible fields, and the open file opened again: the
// run-time takes the lines into an open file's columns only when it opens.
void ShowColumns(const kvmod::Control& columns) {
  columns.Order("schreibeIn SichtbareFelder von PROTAB_Datei");
  Table().SetBoolProperty("active", false);
  Table().SetBoolProperty("active", true);
}

void ShowProgress(const char* text) {
  kvlib::GL_NA_Fenster.GL_NA_Text.SetCaption(text);
  Call(gl_na_fenster_zeigen);
}

}  // namespace

// One program row (v_zahl1, name v_alpha1, area v_alpha2): a row that lacks its name, its
// area or a level of 1 or more gets all three anew; a complete row keeps what the
// administrator set.
KV_PROCEDURE(zs_bupdate) {
  const int n = v_zahl1;
  Table().SetProperty("indexname", "PROTAB_NUMMER");
  if (!PositionOn(n)) return 0;
  if (!RowText("PROTAB_PROGRAMMNAME").empty() && !RowText("PROTAB_PROGRAMMBEREICH").empty() &&
      RowInt("PROTAB_PROGRAMMHIRACHIE") >= 1)
    return 0;
  // A name longer than the field ("Kundenliste: letzter Auftrag am") keeps what fits.
  hauptmen::WriteCardText("PROTAB_PROGRAMMNAME", v_alpha1.Get());
  hauptmen::WriteCardText("PROTAB_PROGRAMMBEREICH", v_alpha2.Get());
  Table().SetProperty("field", "PROTAB_PROGRAMMHIRACHIE");
  Table().SetFloatProperty("fieldvalue", kStandardLevel);
  return 0;
}

// Rows 1 to 300 are made when missing (every other field empty), then the program rows are
// completed; the wait window stays for the caller to hide.
KV_PROCEDURE(zs_berechtigungsupdate) {
  if (!kvlib::Confirmed(kUpdateQuestion)) return 0;
  ShowProgress(" \xDC" "berpr\xFC" "fe und erg\xE4nze Programmdatei, bitte warten.... ");
  kvlib::Protab_Satz.Order("L\xF6scheFeldInhalte");
  Table().SetProperty("indexname", "PROTAB_NUMMER");
  for (int n = 1; n <= kRowsMade; ++n)
    if (!PositionOn(n)) Table().Order("SchreibeNeuAus PROTAB_Satz");
  ShowProgress(" Integriere Programmberechtigungen, bitte warten.... ");
  for (const ProgramRow& row : kProgramRows) {
    v_zahl1 = row.number;
    v_alpha1 = row.name;
    v_alpha2 = row.area;
    Call(zs_bupdate);
  }
  return 0;
}

KV_ON(hauptmenue, haupt_ml_programm_berechtigungsupdate, Klick) {
  Call(zs_berechtigungsupdate);
  kvlib::GL_NA_Fenster.SetVisible(false);
  return 0;
}

// The program rows alone in the browser, with their two columns, while the form is open.
KV_ON(hauptmenue, haupt_ml_berechtigungskartei, Klick) {
  if (!kvlib::Permitted(1)) return 0;
  kvsystem.Order("Lade SYS_Programmberechtigungen");
  Table().SetProperty("filtertext", "PROTAB_PROGRAMMNAME <> ''");
  // A filter text acts only on a filtered file: without it the users' rows would be listed
  // among the program rows.
  Table().SetBoolProperty("filtered", true);
  ShowColumns(kvlib::PR_MSBF_Programme);
  SYS_Programmberechtigungen.SYS_BR_Programmberechtigungen.SetProperty("datafilename", "PROTAB_Datei");
  Table().Order("erster");
  SYS_Programmberechtigungen.Order("ExklusivAnzeigen");
  kvsystem.Order("L\xF6sche SYS_Programmberechtigungen");
  return 0;
}

// The form is prepared by its menu entry.
KV_START(SYS_Programmberechtigungen) { return 0; }

KV_ON(SYS_Programmberechtigungen, SYS_Programmberechtigungen, Aktivierung) {
  SYS_Programmberechtigungen.SetProperty("activecontrol", "SYS_BR_Programmberechtigungen");
  return 0;
}

namespace {

void CloseProgramRights() {
  SYS_Programmberechtigungen.SYS_BR_Programmberechtigungen.SetProperty("datafilename", "");
  Table().SetProperty("filtertext", "");
  Table().SetBoolProperty("filtered", false);
  ShowColumns(kvlib::PR_MSBF_Normal);
  SYS_Programmberechtigungen.Order("Schliessen");
}

}  // namespace

KV_ON(SYS_Programmberechtigungen, sys_b_berechtigung_ok, Klick) {
  CloseProgramRights();
  return 0;
}

KV_ON(SYS_Programmberechtigungen, SYS_Programmberechtigungen, Schliessen) {
  CloseProgramRights();
  return 0;
}
