// Writing the card: the preparation every write shares, the insert with its barcode, the
// change (the stored row replaced in one transaction, so that a failed append keeps the
// article) and the delete behind its right and question, which keeps a picture file another
// article's number shares.
#include <cmath>
#include <string>

#include "Artikel.h"
#include "kvjet/Artikel.h"
#include "library/LibraryHandles.h"
#include "library/Notices.h"
#include "library/Procedures.h"
#include "library/ProtabRow.h"
#include "library/Transaction.h"
#include "library/article/ArticleIndex.h"
#include "library/article/BillOfMaterials.h"
#include "library/pricing/PriceRows.h"
#include "sdk/Globals.h"
#include "sdk/Sql.h"
#include "startup/Str.h"

using namespace kvmod;

namespace {

constexpr int kDeleteRight = 45;
constexpr long long kFirstBarcode = 100000;

std::string Number() { return kvlib::TextOf(Artikel_Satz["ak_d_nummer"].Text()); }
bool Empty(const char* field) { return SameText(Artikel_Satz[field].Text(), ""); }

// Copies what stands in the two edit fields into Artikel_Satz, so that the empty checks and the
// key work on the text as typed. The procedures call it before their first check, and Prepare
// calls it again, which just copies the same text once more.
void TakeTypedTexts() {
  Artikel_Satz["ak_d_suchkode"].SetText(ak_kartei.ak_d_suchkode.Property("edittext"));
  Artikel_Satz["ak_d_nummer"].SetText(ak_kartei.ak_d_nummer.Property("edittext"));
}

// The storage code comes straight from its combo. The currencies depend on the article type: for
// type "S" each currency field ends up with v_landeswaehrung whatever its combo shows, for other
// types only a field whose combo is empty does.
void TakeCombos() {
  Artikel_Satz["ak_d_lagercode"].SetText(ak_kartei.ak_cb_lagercode.Text());
  const bool subsidy = SameText(Artikel_Satz["ak_d_typ"].Text(), "S");
  for (const artikel::CurrencyCombo& p : artikel::CurrencyCombos()) {
    Artikel_Satz[p.field].SetText(p.combo.Text());
    if (subsidy || Empty(p.field)) Artikel_Satz[p.field].SetText(v_landeswaehrung.Get());
  }
}

// The description the card shows first, up to its first line break.
void DescriptionFromText() {
  // A description already present is kept. Otherwise "Schraube M4\r\nverzinkt" gives "Schraube
  // M4". Text without a line break is taken whole, because find_first_of then returns npos. Text
  // that begins with a line break leaves the description empty, and the write is refused by the
  // caller's check.
  if (!Empty("ak_d_artikelbezeichnung")) return;
  const std::string field = kvlib::TextOf(ak_kartei.ak_d_bezeichnung.Property("datafield"));
  const std::string text = kvlib::TextOf(Artikel_Satz[field.c_str()].Text());
  Artikel_Satz["ak_d_artikelbezeichnung"].SetText(text.substr(0, text.find_first_of("\r\n")).c_str());
}

// The order matters: the typed number must be in the record before gl_artikelindexgross is called,
// and the currency combos are taken before the defaults. Only Artikel_Satz is prepared here; the
// calling procedure does the storing or deleting.
void Prepare() {
  TakeTypedTexts();
  Call(gl_artikelindexgross);
  // The date stays only when flag 4 is set and the price sum equals ka_d_betrag exactly. With the
  // flag set, 12.5 against 12.5 keeps it and 13.0 against 12.5 renews it. With the flag clear, the
  // sum is not even computed and the date is renewed.
  if (!artikel::Flag(4) || kvlib::pricing::PriceSum() != Kassen_Satz["ka_d_betrag"].Float())
    Artikel_Satz["ak_d_standvom"].SetText(kvsystem.Property("datetime"));
  TakeCombos();
  DescriptionFromText();
  // Defaults fill only empty fields, so an "N" that was set on purpose survives.
  for (const char* flag : {"ak_d_skonto", "ak_d_lieferschein", "ak_d_provision"})
    if (Empty(flag)) Artikel_Satz[flag].SetText("J");
  if (Empty("ak_d_preisgruppe")) Artikel_Satz["ak_d_preisgruppe"].SetText("E");
  // gl_reinezahl takes no argument, so the number travels through the global v_zahltext: set
  // before the call, read back after it. Nothing may write v_zahltext in between.
  v_zahltext = Artikel_Satz["ak_d_nummer"].Text();
  Call(gl_reinezahl);
  Artikel_Satz["ak_d_artikelnummerisch"].SetInt(std::stoi(kvlib::TextOf(v_zahltext.Get())));
  if (artikel::Flag(3)) kvlib::article::RollUpPurchasePrices();
}

std::string Alias() { return kvlib::TextOf(Artikel_Datei.Property("databasename")); }

// The highest barcode plus one, and at least the first barcode.
void DrawBarcode() {
  kvsystem.SetProperty("cursor", "crWarteSQL");
  SQL_Datei.SetBoolProperty("active", false);
  SQL_Datei.SetProperty("databasename", Alias().c_str());
  // The descending order puts the highest barcode into the first row, so one read is enough and no
  // loop follows.
  SQL_Datei.SetProperty("sqlselect", "Select AK_D_BARCODE from AK_DATEI Where AK_D_BARCODE > 0 order by AK_D_BARCODE desc");
  SQL_Datei.SetProperty("field", "AK_D_BARCODE");
  long long next = SQL_Datei.BoolProperty("eof") ? 0 : std::llround(SQL_Datei.FloatProperty("fieldvalue")) + 1;
  SQL_Datei.SetBoolProperty("active", false);
  // With a highest barcode of 100041 the next is 100042. With 57 the result 58 is raised to
  // 100000, and with no barcode at all the 0 is raised to 100000 as well.
  if (next < kFirstBarcode) next = kFirstBarcode;
  Artikel_Satz["ak_d_barcode"].SetInt(static_cast<int>(next));
  kvsystem.SetProperty("cursor", "crStandard");
}

// The rows of the key, whatever the letter case their numbers were typed in.
void DeleteStoredRows() {
  // The key must already be in ak_d_artikelindex, so callers run gl_artikelindexgross first. The
  // delete uses the alias of Artikel_Datei, the same one ak_aendern opens its transaction on.
  sql::Statement remove("Delete from AK_DATEI Where AK_D_ARTIKELINDEX = ");
  remove.Value(kvlib::TextOf(Artikel_Satz["ak_d_artikelindex"].Text()));
  SQL_Suchdatei.SetBoolProperty("active", false);
  SQL_Suchdatei.SetProperty("databasename", Alias().c_str());
  SQL_Suchdatei.SetProperty("sqlexec", remove.c_str());
}

// Being positioned on a row is not taken as proof of a match: the key of that row is read back,
// upper-cased and compared with the one searched for. As a side effect Artikel_Datei is left on
// the AK_D_ARTIKELINDEX index and on the row found.
bool KeyExists() {
  Artikel_Datei.SetIndexName("AK_D_ARTIKELINDEX");
  Call(gl_artikelindexgross);
  Artikel_Datei.Order("FindePassenden Artikel_Satz");
  Artikel_Datei.SetProperty("field", "AK_D_ARTIKELINDEX");
  return SameText(kvlib::article::UpperCased(kvlib::TextOf(Artikel_Datei.Property("fieldtext"))).c_str(),
                  Artikel_Satz["ak_d_artikelindex"].Text());
}

// The card's picture goes into the article's file when the card holds one to save.
void SavePicture() {
  if (!SameText(Kassen_Satz["ka_d_belegtyp"].Text(), "J")) return;
  kvlib::GL_NA_Fenster.GL_NA_Text.SetCaption(" Einen Moment, Artikelbild wird gespeichert.... ");
  Call(gl_na_fenster_zeigen);
  const std::string file = kvlib::article::PictureFile(kvlib::article::PictureName(Number()));
  ak_kartei.artikel_grafik.Order(("SichereDatei " + file).c_str());
}

// Does nothing when the article has no picture file. Setting "exists" to false is what deletes the
// file named in "filespec", so the test for sharing has to come before it.
void DeletePicture() {
  const std::string name = kvlib::article::PictureName(Number());
  const std::string file = kvlib::article::PictureFile(name);
  if (!kvlib::FileExists(file)) return;
  if (kvlib::article::PictureSharedWithAnother(name)) {
    kvlib::Message("Das Bild wird noch von einem anderen Artikel verwendet und bleibt erhalten.");
    return;
  }
  DateiManager.SetProperty("filespec", file.c_str());
  DateiManager.SetBoolProperty("exists", false);
}

// The common end of insert and change. The caption takes the key from Artikel_Satz before
// ak_neuesblatt runs, so the order of these calls should stay.
void Written(const char* hint) {
  kvlib::GL_NA_Fenster.TV_LTZ_Artikel.SetCaption(Artikel_Satz["ak_d_artikelindex"].Text());
  kvlib::GL_NA_Fenster.SetVisible(false);
  artikel::Hint(hint);
  Call(ak_neuesblatt);
}

}  // namespace

// Makes the shared preparation callable as a procedure of its own, without any write.
KV_PROCEDURE(ak_vorschreiben) {
  Prepare();
  return 0;
}

KV_PROCEDURE(ak_einfuegen) {
  TakeTypedTexts();
  // Checked before Prepare, because Prepare turns the number into an integer.
  if (Empty("ak_d_nummer")) {
    kvlib::Message("Sie haben keine Artikelnummer angegeben, daher kann dieser Artikel nicht gespeichert werden....");
    return 0;
  }
  Prepare();
  // This check has to follow Prepare, which may have filled an empty description from the card's
  // text.
  if (Empty("ak_d_artikelbezeichnung")) {
    kvlib::Message(
        "Sie haben keine Artikelbezeichnung angegeben, sicherheitshalber wird die Speicherung daher abgelehnt....");
    return 0;
  }
  // The duplicate test stands before DrawBarcode, so a refused insert neither searches for a
  // barcode nor puts one into the record.
  if (KeyExists()) {
    kvlib::Message("Es existiert schon ein Artikel unter der Nummer " + Number() + ". Die Speicherung wird daher abgelehnt....");
    return 0;
  }
  DrawBarcode();
  Call(gl_artikelindexgross);
  // A new article starts with zero in all three figures, whatever the card showed before.
  for (const char* figure : {"ak_d_lagerbestand", "ak_d_bestellbestand", "ak_d_auftragsbestand"})
    Artikel_Satz[figure].SetInt(0);
  Artikel_Datei.Order("SchreibeNeuAus Artikel_Satz");
  // The picture is saved after the row, so an insert refused above leaves no picture file behind.
  SavePicture();
  Written("Artikel neu in Artikelkartei eingefügt....  ");
  return 0;
}

KV_PROCEDURE(ak_aendern) {
  TakeTypedTexts();
  Call(gl_artikelindexgross);
  // ka_d_belegtext is the number the typed one must still match. As this test comes before the
  // empty check, clearing the number of a displayed article brings the "changed" message; the "no
  // number" message appears only when both are empty.
  if (!SameText(Kassen_Satz["ka_d_belegtext"].Text(), Artikel_Satz["ak_d_nummer"].Text())) {
    kvlib::Message("Die Artikelnummer wurde geändert, der angezeigte Artikel kann nicht geändert werden, evtl. bitte einfügen.");
    return 0;
  }
  if (Empty("ak_d_nummer")) {
    kvlib::Message("Sie haben keine Artikelnummer angegeben, daher kann dieser Artikel nicht geändert werden....");
    return 0;
  }
  Prepare();
  if (Empty("ak_d_artikelbezeichnung")) {
    kvlib::Message("Sie haben keinen Artikeltext angegeben, daher kann dieser Artikel nicht gespeichert werden....");
    return 0;
  }
  // Called before the replacement, because the append writes Artikel_Satz as it stands at that
  // moment.
  Call(ak_lagerdaten_lesen);
  Artikel_Datei.SetIndexName("AK_D_ARTIKELINDEX");
  kvlib::GL_NA_Fenster.TV_LTZ_Artikel.SetCaption(Artikel_Satz["ak_d_artikelindex"].Text());
  // The delete must come before the append: both work with the same ak_d_artikelindex, so a delete
  // afterwards would remove the new row too.
  kvlib::InTransaction(Alias(), [] {
    DeleteStoredRows();
    Artikel_Datei.Order("SchreibeNeuAus Artikel_Satz");
  });
  SavePicture();
  Written("Artikel in der Artikelkartei geändert....  ");
  return 0;
}

KV_PROCEDURE(ak_loeschen) {
  // The right is tested before the record is touched, so a user without it leaves the card
  // unchanged.
  if (!kvlib::Permitted(kDeleteRight)) return 0;
  TakeTypedTexts();
  Call(gl_artikelindexgross);
  if (Empty("ak_d_nummer")) {
    kvlib::Message("Sie haben keine Artikelnummer angegeben, daher kann dieser Artikel nicht gelöscht werden....");
    return 0;
  }
  Prepare();
  if (Empty("ak_d_artikelbezeichnung")) {
    kvlib::Message("Sie haben keinen Artikeltext angegeben, daher kann dieser Artikel nicht gelöscht werden....");
    return 0;
  }
  // The last way out: up to here only Artikel_Satz has been prepared, and no stored row has been
  // deleted.
  if (!kvlib::Confirmed("Sind Sie sicher, daß der Artikel Nr. " + Number() + " wirklich gelöscht werden soll ? ")) return 0;
  DeleteStoredRows();
  // The rows were deleted through SQL_Suchdatei, so Artikel_Datei is closed and reopened to show
  // the table without them.
  Artikel_Datei.SetBoolProperty("active", false);
  Artikel_Datei.SetBoolProperty("active", true);
  // Runs before ak_neuesblatt, because the picture's name is derived from the number still held in
  // Artikel_Satz.
  DeletePicture();
  Call(ak_neuesblatt);
  kvlib::Message("Artikel in der Artikelkartei gelöscht....  ");
  return 0;
}

// Two controls of the form lead to the same procedure for each action, so the checks belong in the
// procedures and not in these handlers.
KV_ON(ak_kartei, ak_b_einfuegen, Klick) {
  Call(ak_einfuegen);
  return 0;
}

KV_ON(ak_kartei, ak_ml_einfuegen, Klick) {
  Call(ak_einfuegen);
  return 0;
}

KV_ON(ak_kartei, ak_b_aendern, Klick) {
  Call(ak_aendern);
  return 0;
}

KV_ON(ak_kartei, ak_ml_aendern, Klick) {
  Call(ak_aendern);
  return 0;
}

KV_ON(ak_kartei, ak_b_loeschen, Klick) {
  Call(ak_loeschen);
  return 0;
}

KV_ON(ak_kartei, ak_ml_loeschen, Klick) {
  Call(ak_loeschen);
  return 0;
}
