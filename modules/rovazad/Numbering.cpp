// The document number: taken from the order row's counter the moment the first header is
// written, and refused when FA_DATEI already holds it.
#include "Rovazad.h"
#include "kvjet/Rovazad.h"
#include "library/Notices.h"
#include "library/Procedures.h"
#include "library/Protab.h"
#include "sdk/Globals.h"
#include "sdk/Sql.h"

using namespace kvmod;
using rovazad::Text;

namespace {


// The proposal shown on the sheet stays a proposal: the counter goes up on the server in one
// transaction, so no two workstations get the same number.
bool TakeNumber() {
  const Protab protab(PROTAB_Datei, Protab_Satz, SQL_Datei, SQL_Query, kvsystem);
  if (!protab.Read(rovazad::kOrderRow)) {
    kvlib::Message("Die Programm-Steuerdatei enthält keinen Auftragszähler (Zeile 3), daher kann dieser Vorgang "
                     "nicht gespeichert werden....");
    return false;
  }
  Rovazad_Satz["fa_d_nummer"].SetInt(protab.NextNumber(rovazad::kOrderRow));
  return true;
}

}  // namespace

KV_PROCEDURE(fa_protab_schreiben) {
  if (!TakeNumber()) v_zahltext = "ERROR";
  return 0;
}

KV_PROCEDURE(fa_test_vorhanden) {
  const int number = Rovazad_Satz["fa_d_nummer"].Int();
  SQL_Suchdatei.SetBoolProperty("active", false);
  SQL_Suchdatei.SetProperty("databasename", Rovazad_Datei.Property("databasename"));
  sql::Statement select("Select FA_D_NUMMER from FA_DATEI Where FA_D_NUMMER= ");
  select.Value(number);
  SQL_Suchdatei.SetProperty("sqlselect", select.c_str());
  const bool exists = !SQL_Suchdatei.BoolProperty("eof");
  SQL_Suchdatei.SetBoolProperty("active", false);
  if (!exists) return 0;
  kvlib::Message("Es exsitiert schon ein Vorgang unter der Nummer " + rovazad::Number(number) +
                   ". Die Speicherung wird daher abgelehnt....  ");
  v_zahltext = "ERROR";
  return 0;
}

// A refused number is gone: the counter has moved on. The caller knows success by the state
// "ERSTANLAGE".
KV_PROCEDURE(fa_neuanlage) {
  if (Text(Rovazad_Satz["fa_d_name"].Text()).empty()) {
    kvlib::Message("Sie haben keinen Kundennamen angegeben, sicherheitshalber wird die Speicherung daher abgelehnt....");
    return 0;
  }
  if (Rovazad_Satz["fa_d_nummer"].Int() < 1) {
    kvlib::Message(
        "Sie haben keine Auftragsnummer angegeben, daher kann dieser Vorgang nicht gespeichert werden....");
    return 0;
  }
  v_weiterlesen = false;
  v_zahltext = "";
  Call(fa_protab_schreiben);
  if (SameText(v_zahltext, "ERROR")) return 0;
  Call(fa_test_vorhanden);
  if (SameText(v_zahltext, "ERROR")) return 0;
  v_fa_statusvorgang = "AUTOANLAGE";
  Call(fa_vorschreiben);
  Rovazad_Datei.SetIndexName("FA_D_NUMMER");
  Rovazad_Datei.Order("SchreibeNeuAus Rovazad_Satz");
  v_fa_statusvorgang = "ERSTANLAGE";
  rovazad::SetDocumentIdentity(Rovazad_Satz["fa_d_nummer"].Int());
  fa_kartei.fa_ml_tabelle.SetEnabled(false);
  fa_kartei.fa_d_nummer.SetEnabled(false);
  return 0;
}
