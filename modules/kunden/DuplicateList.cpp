// The duplicate list of the model KU_DoublettenListe: customers not blocked, with a postcode,
// sorted by postcode and street; each neighbouring pair with equal postcode and street (or its
// first 12 characters, padded) gives three print rows: the later customer, the earlier one and
// an empty separator. The list previews or prints over PR_Feld.db.
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "CustomerLists.h"
#include "Kunden.h"
#include "kvjet/Kunden.h"
#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "library/lists/ListRun.h"
#include "sdk/Globals.h"
#include "startup/Str.h"

using namespace kvmod;

namespace kulists {

struct DuplicateAddress {
  std::string postcode, street, name, town, number;
};

// The street as compared: in full, or exactly 12 characters from the first (a shorter street
// padded with blanks, as the string manager's SubStr gives it).
std::string ComparedStreet(const std::string& street, bool twelve) {
  if (!twelve) return street;
  std::string cut = street.substr(0, 12);
  cut.resize(12, ' ');
  return cut;
}

// The current row's address as a print row takes it.
DuplicateAddress AddressAt(const DataFile& rows) {
  return {Column(rows, "KU_D_PLZ"), Column(rows, "KU_D_STRASSE"), Column(rows, "KU_D_NAME"), Column(rows, "KU_D_ORT"),
          Whole(ColumnValue(rows, "KU_D_NUMMER"))};
}

void WriteDuplicateRow(kvlib::lists::PrintTable& table, const DuplicateAddress& a) {
  DruckFeld_Satz["pr_alphaindex"].SetText(a.postcode.c_str());
  DruckFeld_Satz["pr_alpha1"].SetText(a.name.c_str());
  DruckFeld_Satz["pr_alpha3"].SetText(a.number.c_str());
  DruckFeld_Satz["pr_alpha4"].SetText(a.street.c_str());
  DruckFeld_Satz["pr_alpha5"].SetText(a.town.c_str());
  table.Append();
}

// "daJa" compares 12 characters, "daNein" full streets; false for "daAbbrechen".
bool AskDuplicateMode(bool& twelve) {
  kvlib::Haupt_Dialog1.SetProperty("dialogkind", "Meldungsdialog");
  kvlib::Haupt_Dialog1.SetProperty("messagedialogtype", "mdInformation");
  kvlib::Haupt_Dialog1.SetProperty("buttons", "mbJa mbNein mbAbbrechen");
  kvlib::Haupt_Dialog1.SetCaption(
      "Sie können mit diesem Hilfsprogramm einen Doublettenabgleich durchführen, dabei werden alle Adressen bei denen "
      "die Postleitzahl und die Straße gleich lautet als vermutliche Doppeleinträge angezeigt. Sie haben die "
      "Möglichkeit zusätzlich nur die ersten 12 Zeichen einer Straße vergleichen zu lassen, dadurch werden mehr "
      "vermutliche Doppelgänger ausgegeben, jedoch wird sicherer gesucht, da Abkürzungen wie STRASSE und STR. am Ende "
      "nicht mehr relevant sind. Möchten Sie die Straße auf die ersten 12 Stellen vergleichen ? ");
  kvlib::Haupt_Dialog1.Order("StarteDialog");
  const std::string answer = kvlib::TextOf(kvlib::Haupt_Dialog1.Property("messagereturn"));
  if (answer != "daJa" && answer != "daNein") return false;
  twelve = answer == "daJa";
  return true;
}

void DuplicateList() {
  bool twelve = false;
  if (!AskDuplicateMode(twelve)) return;
  Notice(" Lesen und sortieren der Adressen, bitte warten.... ");
  const DataFile& rows = SQL_Datei;
  rows.SetBoolProperty("active", false);
  rows.SetProperty("databasename", Kunden_Datei.Property("databasename"));
  rows.SetProperty("sqlselect", "Select Count(KU_D_NUMMER) as VL_Anzahl from KU_DATEI where (KU_D_GESPERRT <> 'J') and "
                                "(KU_D_PLZ <> '')");
  const int counted = std::atoi(kvlib::TextOf(rows.Property("_vl_anzahl")).c_str());
  ku_kartei.gauge1.SetIntProperty("maxvalue", counted);
  ku_kartei.gauge1.SetIntProperty("progress", 0);
  ku_kartei.gauge1.SetVisible(true);
  rows.SetBoolProperty("active", false);
  rows.SetProperty("sqlselect", "Select KU_D_NUMMER, KU_D_NAME, KU_D_STRASSE, KU_D_PLZ, KU_D_ORT from KU_DATEI where "
                                "(KU_D_GESPERRT <> 'J') and (KU_D_PLZ <> '') order by KU_D_PLZ, KU_D_STRASSE");
  if (rows.BoolProperty("eof")) {
    ku_kartei.gauge1.SetVisible(false);
    HideNotice();
    return;
  }
  kvlib::lists::PrintTable table;
  v_schleifenzaehler = 0;
  Notice(" Suche nach Doubletten, bitte warten.... ");
  // Each row gives only its street, and the file stays on that field: neighbours in postcode
  // order rarely share a street unless they share the postcode too, so the postcodes are read
  // only then, the earlier row's a step back unless it was read already. A row of a pair is
  // kept, so the middle of equal addresses is read once.
  struct Walked {
    std::string street;
    std::optional<std::string> postcode;
    std::optional<DuplicateAddress> address;
  } previous;
  int walked = 0;
  // A step of the gauge repaints it, dearer than a hundred rows: twenty steps at most.
  const int gaugeStep = std::max(100, counted / 20);
  kvlib::lists::InPrintRows([&] {
    rows.SetProperty("field", "KU_D_STRASSE");
    for (rows.Order("Erster"); !rows.BoolProperty("eof"); rows.Order("Nächster")) {
      if (++walked % gaugeStep == 0) ku_kartei.gauge1.SetIntProperty("progress", walked);
      Walked row{ComparedStreet(kvlib::TextOf(rows.Property("fieldtext")), twelve), std::nullopt, std::nullopt};
      if (walked > 1 && row.street == previous.street) {
        row.postcode = Column(rows, "KU_D_PLZ");
        std::optional<DuplicateAddress> earlier = std::move(previous.address);
        if (earlier) previous.postcode = earlier->postcode;
        if (!previous.postcode) {
          rows.Order("Vorheriger");
          previous.postcode = Column(rows, "KU_D_PLZ");
          if (*previous.postcode == *row.postcode) earlier = AddressAt(rows);
          rows.Order("Nächster");
        }
        if (*previous.postcode == *row.postcode) {
          if (!earlier) {
            rows.Order("Vorheriger");
            earlier = AddressAt(rows);
            rows.Order("Nächster");
          }
          row.address = AddressAt(rows);
          WriteDuplicateRow(table, *row.address);
          WriteDuplicateRow(table, *earlier);
          WriteDuplicateRow(table, DuplicateAddress{});
        }
        rows.SetProperty("field", "KU_D_STRASSE");
      }
      previous = std::move(row);
    }
    v_schleifenzaehler = table.Rows();
  });
  ku_kartei.gauge1.SetIntProperty("progress", walked);
  // The card's fields hold the last row, as a walk through them would leave them; the new
  // sheet at the end empties them.
  rows.Order("Letzter");
  const DuplicateAddress last = AddressAt(rows);
  rows.SetBoolProperty("active", false);
  Kunden_Satz["ku_d_plz"].SetText(last.postcode.c_str());
  Kunden_Satz["ku_d_strasse"].SetText(last.street.c_str());
  Kunden_Satz["ku_d_name"].SetText(last.name.c_str());
  Kunden_Satz["ku_d_ort"].SetText(last.town.c_str());
  Kunden_Satz["ku_d_nummer"].SetText(last.number.c_str());
  ku_kartei.gauge1.SetVisible(false);
  DruckFeld_Datei.SetIndexName("PR_Feldindex");
  InfoLine(KU_DoublettenListe.td_infozeile);
  Call(gl_selekting);
  kvlib::lists::Print(KU_DoublettenListe.ku_doublettenreport.Get(), Kunden_Satz);
  Call(ku_neuesblatt);
}

}  // namespace kulists

KV_START(KU_DoublettenListe) {
  kulists::DuplicateList();
  return 0;
}

KV_ON(ku_kartei, ku_ml_doublettenabgleich, Klick) {
  kulists::RunListModel(0, nullptr, "Vorschau", "KU_DoublettenListe", false);
  return 0;
}
