// The card's commands that send documents out in bulk or to the word processor: the batch
// print of every waiting document (or of the waiting delivery notes), the production sheet of
// the shown order, the letter, the fax and the short message to the shown document's address
// and the serial letters and faxes over a selection. The mail-merge lines are the letters'
// (MergeFile.h) with the card's fifteen fields; the reprint and preview of the shown document
// are in Print.cpp.
#include <array>
#include <cstdint>
#include <iterator>
#include <map>
#include <string>

#include "Print.h"
#include "Rovazad.h"
#include "kvjet/Rovazad.h"
#include "library/LibraryHandles.h"
#include "library/Notices.h"
#include "library/Procedures.h"
#include "library/Transaction.h"
#include "library/docprint/PrintProcedures.h"
#include "library/exports/ExportFile.h"
#include "library/letters/LetterRules.h"
#include "library/letters/MergeFile.h"
#include "library/letters/ShortMessage.h"
#include "sdk/Globals.h"
#include "sdk/Sql.h"

using namespace kvmod;
using rovazad::Text;

namespace document_output {

const Record& Head = Rovazad_Satz;

std::string HeadText(const char* field) { return Text(Head[field].Text()); }

void Notice(const char* text) {
  kvlib::GL_NA_Fenster.GL_NA_Text.SetCaption(text);
  Call(gl_na_fenster_zeigen);
}

bool Asked(const char* question, const char* kind = "mdBestätigung") {
  Haupt_Dialog1.SetProperty("dialogkind", "Meldungsdialog");
  Haupt_Dialog1.SetProperty("messagedialogtype", kind);
  Haupt_Dialog1.SetProperty("buttons", "mbJa mbNein");
  Haupt_Dialog1.SetCaption(question);
  Haupt_Dialog1.Order("StarteDialog");
  return !SameText(Haupt_Dialog1.Property("messagereturn"), "daNein");
}

// ---- batch print ----

struct Batch {
  const char* question;
  const char* select;
  const char* none;
  bool emptyAfter;  // the delivery notes leave the work table empty
};

const Batch kEverything{
    "Sollen nun alle zum Druck anstehenden Vorgänge (AB's, Rechnungen, etc.) ausgedruckt werden ?",
    "Select FA_D_NUMMER from FA_DATEI where FA_D_AUSDRUCKSTATUS = 'J' order by FA_D_NUMMER ASC",
    "Es wurden keine zum Druck anstehenden Vorgänge gefunden !!", false};
const Batch kDeliveryNotes{
    "Sollen nun alle zum Druck anstehenden Lieferscheine ausgedruckt werden ?",
    "Select FA_D_NUMMER from FA_DATEI where (FA_D_AUSDRUCKSTATUS = 'J' and (FA_D_FormularNr = 9 or "
    "FA_D_FormularNr = 20)) order by FA_D_NUMMER ASC",
    "Es wurden keine zum Druck anstehenden Lieferscheine gefunden !!", true};

void SelectOrders(const std::string& select) {
  SQL_Suchdatei.SetBoolProperty("active", false);
  SQL_Suchdatei.SetProperty("databasename", Rovazad_Datei.Property("databasename"));
  SQL_Suchdatei.SetProperty("sqlselect", select.c_str());
}

// The waiting numbers into the statistics table first: the prints change the print status the
// selection asked for.
int ListWaiting() {
  Call(gl_selekting);
  Statistik_Datei.DeleteAll();
  Statistik_Datei.SetIndexName("ST_D_IndexZahl");
  Statistik_Satz.Order("löscheFeldinhalte");
  int count = 0;
  SQL_Suchdatei.Order("Erster");
  while (!SQL_Suchdatei.BoolProperty("eof")) {
    SQL_Suchdatei.SetProperty("field", "FA_D_NUMMER");
    Statistik_Satz["st_d_indexzahl"].SetFloat(SQL_Suchdatei.FloatProperty("fieldvalue"));
    Statistik_Datei.Order("SchreibeNeuAus Statistik_Satz");
    ++count;
    SQL_Suchdatei.Order("Nächster");
  }
  return count;
}

// Each listed document read again and printed by its kind; one deleted meanwhile is skipped.
void PrintListed() {
  Statistik_Datei.Order("Erster");
  while (!Statistik_Datei.BoolProperty("eof")) {
    Statistik_Datei.SetProperty("field", "ST_D_IndexZahl");
    const auto number = static_cast<std::int64_t>(Statistik_Datei.FloatProperty("fieldvalue"));
    Head["fa_d_nummer"].SetFloat(static_cast<double>(number));
    sql::Statement select("Select * from FA_DATEI Where FA_D_NUMMER = ");
    select.Value(number);
    SelectOrders(select.c_str());
    if (!SQL_Suchdatei.BoolProperty("eof")) {
      SQL_Suchdatei.Order("Lesein Rovazad_Satz");
      Notice(" erstelle Ausdrucke, bitte warten.... ");
      Call(fa_reportdrucken);
    }
    Statistik_Datei.Order("Nächster");
  }
}

void BatchPrint(const Batch& batch) {
  Call(fa_erlaubt);
  if (!v_erlaubt) return;
  if (!Asked(batch.question)) return;
  Notice(" Suche zu druckende Vorgänge, bitte warten.... ");
  SelectOrders(batch.select);
  if (SQL_Suchdatei.BoolProperty("eof")) {
    kvlib::GL_NA_Fenster.SetVisible(false);
    Haupt_Dialog1.SetProperty("messagedialogtype", "mdBestätigung");
    Haupt_Dialog1.SetProperty("buttons", "mbOK");
    Haupt_Dialog1.SetCaption(batch.none);
    Haupt_Dialog1.Order("StarteDialog");
    fa_kartei.SetEnabled(true);
    Call(fa_neuesblatt);
    return;
  }
  ListWaiting();
  RovazadPOS_Satz.Order("BedienelementeAbschalten");
  Head.Order("BedienelementeAbschalten");
  PrintListed();
  RovazadPOS_Satz.Order("BedienelementeAnschalten");
  Head.Order("BedienelementeAnschalten");
  kvlib::GL_NA_Fenster.SetVisible(false);
  if (batch.emptyAfter) Statistik_Datei.DeleteAll();
  fa_kartei.SetEnabled(true);
  Call(fa_neuesblatt);
}

// ---- production sheet ----

void ProductionSheet() {
  const auto number = static_cast<std::int64_t>(Head["fa_d_nummer"].Float());
  SQL_Selektdatei.SetBoolProperty("active", false);
  SQL_Selektdatei.SetProperty("databasename", RovazadPOS_Datei.Property("databasename"));
  sql::Statement select("Select * from FA_POS where FA_D_POSAUFTRAGSNUMMER = ");
  select.Value(number).Sql(" order by FA_D_POSAUFTRAGSNUMMER ASC");
  SQL_Selektdatei.SetProperty("sqlselect", select.c_str());
  kvlib::GL_NA_Fenster.SetVisible(false);
  if (SQL_Selektdatei.BoolProperty("eof")) {
    v_ergebniss = "LEER";
    kvlib::Message("Keine Auftragspositionen gefunden, bitte erst den Auftrag eingeben, bzw. einen bestehenden "
                   "aufrufen.");
    return;
  }
  v_drucker = "Vorschau";
  kvsystem.Order("Lade FA_Stuecklistenjournal");
  FA_Stuecklistenjournal.t_kopf.SetCaption(("Fertigungsliste Auftrag " + rovazad::Number(number)).c_str());
  Call(fa_stuecklistenjournal);
  kvsystem.Order("Lösche FA_Stuecklistenjournal");
  kvsystem.SetProperty("activeform", "FA_Kartei");
  kvsystem.SetProperty("cursor", "crStandard");
  kvsystem.Order("NachrichtenAbarbeiten");
}

// ---- letters and faxes ----

// The card's mail-merge fields: the letters' seventeen without Feld1 and Feld2.
using CardMergeRow = std::array<std::string, 15>;
constexpr const char* kCardMergeHeader =
    "Name;Abteilung;zuHänden;Strasse;PLZ;Ort;Briefanrede;Telefax-Nummer;Telefon-Nummer;Datum;Kundennummer;"
    "Sachbearbeiter;Sachbearbeiter e-mail;Geburtstag;Umsatz";

struct Address {
  std::string name, department, contact, street, postcode, town, salutation, fax;
};

std::string Clerk() { return Text(v_username.Get()) + ", " + Text(v_usertelefon.Get()); }

// A line break inside a value would split its record over two lines of the data file.
std::string OneLine(std::string value) {
  for (char& c : value)
    if (c == '\r' || c == '\n') c = ' ';
  return value;
}

std::string MergeLine(const Address& a, const std::string& customerText) {
  CardMergeRow row{a.name,     a.department,  a.contact,  a.street,
                         a.postcode, a.town,        a.salutation, a.fax,
                         "",         Text(v_systemdatum.Get()), customerText, Clerk(),
                         Text(v_useremail.Get()), "", " "};
  for (std::string& value : row) value = OneLine(value);
  return kvlib::letters::MergeLine(row);
}

struct Letter {
  const char* file;      // the data file in the local directory
  const char* template_;  // the word processor's template, before the extension
};
const Letter kLetter{"Brief.STD", "Brief."};
const Letter kFax{"FAX.STD", "FAX."};

std::string Local(const char* name) { return Text(v_aliaslokal.Get()) + name; }

void OpenTemplate(const Letter& letter) {
  kvlib::letters::OpenInWordProcessor(Local(letter.template_) + Text(v_dokumentext.Get()));
}

Address HeadAddress() {
  return {HeadText("fa_d_name"), HeadText("fa_d_abteilung"), HeadText("fa_d_zuhaenden"), HeadText("fa_d_strasse"),
          HeadText("fa_d_plz"),  HeadText("fa_d_ort"),       HeadText("fa_d_anrede"),    HeadText("fa_d_telefax")};
}

void SingleLetter(const Letter& letter, const char* noAddress) {
  if (HeadText("fa_d_name").empty() && HeadText("fa_d_ort").empty()) {
    rovazad::Hint(noAddress);
    return;
  }
  v_zahltext = Head["fa_d_sachbearbeiter"].Text();
  Call(gl_sucheuser_ueberkurzzeichen);
  kvsystem.SetProperty("clipboard", Head["fa_d_telefax"].Text());
  const auto customer = static_cast<std::int64_t>(Head["fa_d_kundennummer"].Float());
  v_alpha1 = ("Ihre Kundennummer: " + std::to_string(customer)).c_str();
  v_alpha2 = Clerk().c_str();
  kvlib::exports::LineFile lines;
  lines.Add(kCardMergeHeader);
  lines.Add(MergeLine(HeadAddress(), Text(v_alpha1.Get())));
  lines.Save(Local(letter.file));
  OpenTemplate(letter);
}

// The short message to the shown document's address through the letters' procedure.
void ShortMessage() {
  if (HeadText("fa_d_name").empty() && HeadText("fa_d_ort").empty()) {
    rovazad::Hint(" Keine Adresse angezeigt, Kurznachrichtendruck abgebrochen....");
    return;
  }
  v_zahltext = Head["fa_d_sachbearbeiter"].Text();
  Call(gl_sucheuser_ueberkurzzeichen);
  const auto customer = static_cast<std::int64_t>(Head["fa_d_kundennummer"].Float());
  kvlib::letters::SendShortMessage({HeadText("fa_d_telefax"), HeadText("fa_d_email"), HeadText("fa_d_anrede"),
                                    "Ihre Kundennummer: " + std::to_string(customer)},
                                   fa_adresse_strasse);
}

// One row per customer in the print-field table, the later document's address replacing the
// earlier one's as a write by key would; faxes only for documents with a fax number. The rows
// are gathered first and each written once: a write by key searches the table at every
// document.
struct WorkRow {
  Address address;
  std::string language;
};

std::map<double, WorkRow> CollectRows(bool faxes) {
  std::map<double, WorkRow> rows;
  SQL_Selektdatei.Order("Erster");
  while (!SQL_Selektdatei.BoolProperty("eof")) {
    fa_kartei.gauge1.SetIntProperty("progress", fa_kartei.gauge1.IntProperty("progress") + 1);
    SQL_Selektdatei.Order("LeseIn Rovazad_Satz");
    if (!faxes || !HeadText("fa_d_telefax").empty())
      rows[Head["fa_d_kundennummer"].Float()] = {HeadAddress(), HeadText("fa_d_sprache")};
    SQL_Selektdatei.Order("Nächster");
  }
  return rows;
}

void CollectInto(bool faxes) {
  DruckFeld_Datei.DeleteAll();
  DruckFeld_Datei.SetIndexName("PR_Feldindex");
  for (const auto& [customer, row] : CollectRows(faxes)) {
    DruckFeld_Satz.Order("LöscheFeldInhalte");
    const Address& a = row.address;
    DruckFeld_Satz["pr_feldindex"].SetFloat(customer);
    DruckFeld_Satz["pr_alphaindex"].SetText(a.fax.c_str());
    const std::string* fields[] = {&a.name, &a.department, &a.contact, &a.street, &a.postcode, &a.town,
                                   &a.salutation, &row.language};
    static constexpr const char* kFields[] = {"pr_alpha1", "pr_alpha2", "pr_alpha3", "pr_alpha4",
                                              "pr_alpha5", "pr_alpha6", "pr_alpha7", "pr_alpha8"};
    for (std::size_t i = 0; i < std::size(kFields); ++i) DruckFeld_Satz[kFields[i]].SetText(fields[i]->c_str());
    DruckFeld_Datei.Order("SchreibeNeuAus DruckFeld_Satz");
  }
}

void CollectAddresses(bool faxes) {
  Head.Order("BedienelementeAbschalten");
  // The work table's rows in one transaction: one write to the disk instead of one a document.
  kvlib::InTransaction(Text(DruckFeld_Datei.Property("databasename")), [&] { CollectInto(faxes); });
}

std::string Field(const char* name) { return Text(DruckFeld_Satz[name].Text()); }

void WriteSerialFile(const Letter& letter) {
  kvlib::exports::LineFile lines;
  lines.Add(kCardMergeHeader);
  DruckFeld_Datei.SetIndexName("PR_Feldindex");
  DruckFeld_Datei.Order("Erster");
  while (!DruckFeld_Datei.BoolProperty("eof")) {
    fa_kartei.gauge1.SetIntProperty("progress", fa_kartei.gauge1.IntProperty("progress") + 1);
    DruckFeld_Datei.Order("LeseIn DruckFeld_Satz");
    const auto customer = static_cast<std::int64_t>(DruckFeld_Satz["pr_feldindex"].Float());
    v_alpha1 = kvlib::letters::CustomerNumberText(Field("pr_alpha8"), customer).c_str();
    v_alpha2 = Clerk().c_str();
    const Address a{Field("pr_alpha1"), Field("pr_alpha2"), Field("pr_alpha3"), Field("pr_alpha4"),
                    Field("pr_alpha5"), Field("pr_alpha6"), Field("pr_alpha7"), Field("pr_alphaindex")};
    lines.Add(MergeLine(a, Text(v_alpha1.Get())));
    DruckFeld_Datei.Order("Nächster");
  }
  lines.Save(Local(letter.file));
}

void SerialLetters(const Letter& letter, bool faxes) {
  Call(fa_erlaubt);
  if (!v_erlaubt) return;
  kvlib::GL_SQLSelektion.SetCaption(faxes ? "Adress-Selektion für Serien-Telefaxe" : "Adress-Selektion für Serienbriefe");
  v_suchdatei = "Rovazad_Datei";
  kvlib::GL_SQLSelektion.TV_Sortfeld1.SetCaption("FA_D_NUMMER");
  kvlib::GL_SQLSelektion.GL_CB1_Reihenfolge.SetIntProperty("itemindex", 0);
  Call(gl_start_selektion);
  if (SameText(v_ergebniss, "ABBRUCH") || SameText(v_ergebniss, "LEER")) return;
  Notice(faxes ? " Einen Moment bitte, erstelle Fax-Steuerdatei der Vorgänge.... "
               : " Einen Moment bitte, erstelle Brief-Steuerdatei der Vorgänge.");
  CollectAddresses(faxes);
  if (!faxes) {
    fa_kartei.gauge1.SetVisible(true);
    fa_kartei.gauge1.SetIntProperty("maxvalue", DruckFeld_Datei.IntProperty("recordcount"));
    fa_kartei.gauge1.SetIntProperty("progress", 0);
  }
  Notice(faxes ? " Fax-Steuerdatei erstellt, übergabe der Ausgangsdatei.... "
               : " Serienbrief-Steuerdatei erstellt, übergabe der Ausgangsdatei.");
  WriteSerialFile(letter);
  Head.Order("BedienelementeAnschalten");
  kvlib::GL_NA_Fenster.SetVisible(false);
  fa_kartei.gauge1.SetVisible(false);
  // The last selected document's head would stay on the card, ready to be saved over.
  Call(fa_neuesblatt);
  OpenTemplate(letter);
}

}  // namespace document_output

using namespace document_output;

KV_ON(fa_kartei, fa_ml_stapeldruck, Klick) {
  BatchPrint(kEverything);
  return 0;
}

KV_ON(fa_kartei, fa_ml_stapeldrucklieferschein, Klick) {
  BatchPrint(kDeliveryNotes);
  return 0;
}

// The card keeps its order.
KV_ON(fa_kartei, fa_ml_fertigungsblatt, Klick) {
  ProductionSheet();
  return 0;
}

KV_ON(fa_kartei, fa_ml_briefdruck, Klick) {
  SingleLetter(kLetter, " Keine Adresse angegeben, Briefdruck abgebrochen....");
  return 0;
}

KV_ON(fa_kartei, fa_ml_faxdruck, Klick) {
  SingleLetter(kFax, " Keine Adresse angegeben, Telefaxdruck abgebrochen....");
  return 0;
}

KV_ON(fa_kartei, fa_ml_kndruck, Klick) {
  ShortMessage();
  return 0;
}

KV_ON(fa_kartei, fa_ml_serienbriefe, Klick) {
  SerialLetters(kLetter, false);
  return 0;
}

KV_ON(fa_kartei, fa_ml_serienfaxe, Klick) {
  SerialLetters(kFax, true);
  return 0;
}
