// The works order FA_DruckWerksauftrag1 for the workshop: asked first, the customer's address
// and telephone, order and customer numbers, the clerk, the positions numbered one after
// another without prices; one print, to the lists printer when there is one. The card's menu
// entry admits running orders only and starts a new sheet afterwards.
#include "Print.h"
#include "Rovazad.h"
#include "kvjet/Rovazad.h"
#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "library/docprint/DocPrintRules.h"
#include "library/docprint/FormPrint.h"
#include "library/docprint/PrintProcedures.h"
#include "sdk/Globals.h"
#include "sdk/Sql.h"

using namespace kvmod;

namespace worksorder {

using namespace kvlib::docprint;
using namespace kvmod::docprint;

std::string Number(const char* field) { return rovazad::Number(Rovazad_Satz[field].Int()); }

bool Confirmed() {
  Haupt_Dialog1.SetProperty("dialogkind", "Meldungsdialog");
  Haupt_Dialog1.SetProperty("messagedialogtype", "mdBestätigung");
  Haupt_Dialog1.SetProperty("buttons", "mbJa mbNein");
  Haupt_Dialog1.SetCaption(WorksOrderQuestion(Rovazad_Satz["fa_d_nummer"].Int()).c_str());
  Haupt_Dialog1.Order("StarteDialog");
  return rovazad::Text(Haupt_Dialog1.Property("messagereturn")) == "daJa";
}

// The document's customer into the customer record; a number without a record leaves it as
// the card had it.
void ReadCustomer() {
  SQL_Suchdatei.SetBoolProperty("active", false);
  SQL_Suchdatei.SetProperty("databasename", Kunden_Datei.Property("databasename"));
  SQL_Suchdatei.SetProperty(
      "sqlselect", ("Select * from KU_DATEI Where KU_D_NUMMER = " + sql::Quote(Rovazad_Satz["fa_d_kundennummer"].Int()))
                       .c_str());
  if (!SQL_Suchdatei.BoolProperty("eof")) SQL_Suchdatei.Order("LeseIn Kunden_Satz");
}

void Print() {
  RecordsKept kept;
  Call(fa_erlaubt);
  if (!v_erlaubt) return;
  v_zahltext = Rovazad_Satz["fa_d_sachbearbeiter"].Text();
  Call(gl_sucheuser_ueberkurzzeichen);
  if (!Confirmed()) return;
  kv4::Component* report = FA_DruckWerksauftrag1.fa_report_werksauftrag1;
  Call(fa_database_posbereich);
  BindPositions(report, {FA_DruckWerksauftrag1.fa_d_posbezeichnung, FA_DruckWerksauftrag1.fa_d_posstueckzahl});
  ReadCustomer();
  Call(fa_adresse_strasse);
  Caption("ta_datum", "Auftragsdatum  " + FieldText("fa_d_datum"));
  Caption("ta_nummer", "Kundennummer   " + Number("fa_d_kundennummer"));
  Caption("ta_kopie", "Sachbearbeiter " + rovazad::Text(v_username.Get()));
  Caption("t_kopf", "Auftrag Nr. " + Number("fa_d_nummer"));
  Caption("ta_faxnummer", "Telefax " + FieldText("fa_d_telefax"));
  Caption("ta_telefon", "Telefon " + rovazad::Text(Kunden_Satz["ku_d_telefon"].Text()));
  PageText("Seite: ");
  SetBoolProperty("displayprintdialog", report, 1);
  const std::string lists = rovazad::Text(v_druckkanal_listen.Get());
  if (!lists.empty()) {
    SetBoolProperty("displayprintdialog", report, 0);
    SetProperty("device", report, lists.c_str());
  }
  v_zahl5 = 0;
  v_druckzaehler = 0;
  v_druckanzahl = 1;
  v_druckzaehler = 1;
  SetProperty("state", report, v_ausgabe.Get());
  v_druckerkanal = GetProperty("device", report);
}

void Position() {
  SkipMarkedPositions(FA_DruckWerksauftrag1.fa_report_werksauftrag1);
  v_zahl5 = v_zahl5 + 1;
  Caption("t_position", "Position " + rovazad::Number(v_zahl5));
}

}  // namespace worksorder

KV_START(FA_DruckWerksauftrag1) {
  worksorder::Print();
  return 0;
}

KV_ON(FA_DruckWerksauftrag1, fa_report_werksauftrag1, SatzNachfrage) {
  worksorder::Position();
  return 0;
}

KV_ON(fa_kartei, fa_ml_werksauftrag1, Klick) {
  if (Rovazad_Satz["fa_d_formulargruppe"].Int() != 1) {
    rovazad::Hint(" Montageaufträge nur von AB´s (laufende Aufträge), sonst unsinnig....");
    return 0;
  }
  v_modellname = "FA_DruckWerksauftrag1";
  Call(gl_reportmodell);
  Call(fa_neuesblatt);
  kvsystem.SetProperty("activeform", "FA_Kartei");
  kvsystem.Order("NachrichtenAbarbeiten");
  return 0;
}
