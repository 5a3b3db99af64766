// The DATEV interface (PROTAB row 91): DATEV.ASC and the converter's two control files in the
// shared data directory, the converter's old output deleted in the target, the converter
// started there and its protocol shown.
#include <cstdlib>
#include <string>
#include <vector>

#include "Frame.h"
#include "Lines.h"
#include "kvjet/hauptmen.h"
#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "library/Protab.h"
#include "sdk/Globals.h"
#include "startup/Procedure.h"

using namespace kvmod;
using namespace hauptmen::fibu;

namespace hauptmen::fibu::datev {

constexpr int kRow = 91;

// Stops at the first wrong entry, so the user gets one message at a time. The limits themselves
// are allowed: 1 and 9999, 1995 and 2050. The date check comes last because it empties a wrong
// entry.
bool Checked() {
  const double running = GetFloatField("protab_zahl3"), year = GetFloatField("protab_zahl4");
  if (running < 1 || running > 9999) return Refused("laufende Abrechnungsnummer falsch, bitte korrigieren...");
  if (year < 1995 || year > 2050) return Refused("Abrechnungsjahr falsch, bitte korrigieren...");
  if (GetFloatField("protab_zahl2") < 1) return Refused("Mandantennummer falsch, bitte korrigieren...");
  if (GetFloatField("protab_zahl1") < 1) return Refused("Steuerberaternummer falsch, bitte korrigieren...");
  return TargetChecked() && DatesChecked();
}

// The lines of one posting, slot 0 first; the booking kind picks the two accounts.
void AddLines(const Posting& p, std::vector<std::string>& lines) {
  // The slot's index matters beyond the array, as it also picks the tax key below, so skipped
  // slots must not shift the count.
  for (int n = 0; n < 4; ++n) {
    const Slot& slot = p.slots[static_cast<std::size_t>(n)];
    // Tested in whole cents, the unit the line carries, so a slot that comes to 0 there gives no
    // line.
    const long long cents = Cents(slot.amount);
    if (cents == 0) continue;
    DatevFields f;
    f.sign = SignOf(slot.amount, p.side, "+");
    // The sign has its own field: if Cents gives -1250, the text here is "1250".
    f.cents = IntText(std::llabs(cents));
    // Slot 0 takes its key from protab_zahl5, slot 3 from protab_zahl8. The cast cuts off
    // decimals, so 9.7 becomes "9".
    f.taxKey = IntText(static_cast<long long>(GetFloatField(("protab_zahl" + std::to_string(5 + n)).c_str())));
    f.document = IntText(p.document);
    f.date = p.date;
    f.costCentre = IntText(slot.costCentre);
    f.text = p.text;
    f.ident = p.ident;
    // With posting account 10000, slot account 8400 and bank 1800, "ST" gives contra 10000 and
    // account 8400, "GB" contra 10000 and account 1800, "EB" contra 8400 and account 10000.
    if (p.kind == "ST") {
      f.contra = IntText(p.account);
      f.account = IntText(slot.account);
    } else if (p.kind == "GB") {
      f.contra = IntText(p.account);
      f.account = IntText(p.bank);
    } else if (p.kind == "EB") {
      f.contra = IntText(slot.account);
      f.account = IntText(p.account);
    } else {
      // Any other kind has no account pair, so the slot is left before a line is added.
      continue;
    }
    lines.push_back(DatevLine(f));
  }
}

DatevHeader Header() {
  // Filled by position, so the values must keep the order of DatevHeader's members. Transfer has
  // already put protab_text1 through Initials when this runs.
  return {FloatText(GetFloatField("protab_zahl1")), FloatText(GetFloatField("protab_zahl2")), Var("protab_text1"),
          FloatText(GetFloatField("protab_zahl3")), YearCode(FloatText(GetFloatField("protab_zahl4")))};
}

// The file manager's working directory is the process's: it goes back to what it was once
// the converter has been started there.
void StartConverter() {
  // Kept before the change, because both ways out below have to put it back.
  const std::string previous = Text(kvlib::DateiManager.Property("workdir"));
  const std::string alias = Var("v_alias");
  kvlib::DateiManager.SetProperty("workdir", alias.c_str());
  try {
    // The alias is put before the program name without a separator, so it has to end in one
    // itself.
    KVStart((alias + "DAMO FBOP-BW").c_str());
  } catch (const kv4::ServiceError&) {
    // A failed start must restore the directory too before the error goes on, or later file work
    // would run in the data directory.
    kvlib::DateiManager.SetProperty("workdir", previous.c_str());
    throw;
  }
  kvlib::DateiManager.SetProperty("workdir", previous.c_str());
}

// Runs at the end of a transfer and alone from the repeat button. It selects and marks nothing and
// relies on the files that Transfer saved in the data directory.
void DiskTransfer() {
  const std::string target = Var("protab_text2");
  if (IsDisketteRoot(target)) Refused("Legen Sie bitte jetzt die DATEV-DISKETTE ein...");
  const std::string previous = Text(kvlib::DateiManager.Property("workdir"));
  // The file names below have no path, so the target becomes the working directory while they are
  // looked up.
  kvlib::DateiManager.SetProperty("workdir", target.c_str());
  for (const char* old : {"DE001", "DE002", "DE003", "DV01"}) {
    kvlib::DateiManager.SetProperty("filespec", old);
    // Setting "exists" to false deletes the file named in "filespec", hence the test first and the
    // order of the two properties.
    if (kvlib::DateiManager.BoolProperty("exists")) kvlib::DateiManager.SetBoolProperty("exists", false);
  }
  // Must come before StartConverter, which remembers the directory it finds and returns to it;
  // otherwise the process would be left in the target.
  kvlib::DateiManager.SetProperty("workdir", previous.c_str());
  StartConverter();
  Refused("Buchungsdaten im DATEV-Format \xFC" "bergeben...");
  kvlib::V_Memo.Order(("LadeDatei " + target + "DAMO.PRT").c_str());
  Call(gl_memofensternews);
  kvsystem.Order("NachrichtenAbarbeiten");
}

void Transfer() {
  if (!Checked()) return;
  // Done before Header and StoreRowFields read the field, so the control file and the stored row
  // carry the same initials.
  SetCharField("protab_text1", Initials(Var("protab_text1")).c_str());
  const auto keys = UntransferredKeys();
  if (!keys) return;
  const std::string number = SettlementNumberNow();
  // Keys of vanished postings stay out of `read`, since MarkTransferred expects each key it gets
  // to be still open.
  std::vector<std::string> lines, read;
  for (const std::string& key : *keys) {
    const auto posting = ReadPosting(key);
    if (!posting) continue;
    read.push_back(key);
    AddLines(*posting, lines);
  }
  const std::string alias = Var("v_alias");
  SaveLines(lines, alias + "DATEV.ASC");
  SaveLines(EingabeIni(alias, Header()), alias + "EINGABE.INI");
  SaveLines(AusgabeIni(Var("protab_text2")), alias + "AUSGABE.INI");
  // All three files are saved by now; on a refusal they remain, but the converter is not started
  // and the row is not stored.
  if (!MarkTransferred(read, number)) return;
  DiskTransfer();
  kvlib::GL_NA_Fenster.SetVisible(false);
  // Set in the record just before the store, which writes it along with the entries.
  SetCharField("protab_bereichskennung", "DATEV-Datensatz");
  StoreRowFields(kRow, {"PROTAB_ZAHL1", "PROTAB_ZAHL2", "PROTAB_ZAHL3", "PROTAB_ZAHL4", "PROTAB_ZAHL5", "PROTAB_ZAHL6",
                        "PROTAB_ZAHL7", "PROTAB_ZAHL8", "PROTAB_TEXT1", "PROTAB_TEXT2", "PROTAB_DATUM1",
                        "PROTAB_DATUM2", "PROTAB_BEREICHSKENNUNG"});
  v_ende = true;
}

}  // namespace hauptmen::fibu::datev

using namespace hauptmen::fibu::datev;

KV_START(ZS_DATEV_Fibu) {
  ShowTransferForm(ZS_DATEV_Fibu, ZS_DATEV_Fibu.zs_t_datev_hinweistext, "Finanzbuchhaltung der Firma DATEV");
  // Clears what an earlier read, such as row 3 of the menu's choice, left in the shared record. It
  // has to come before the read, or it would wipe the row's own values.
  kvlib::Protab_Satz.Order("L\xF6scheFeldinhalte");
  kvlib::LibraryProtab().Read(kRow);  // a missing row leaves every entry empty
  // After the read, because it replaces the year that came with the row.
  TakeYearOfWorkingDate();
  WaitUntilClosed();
  return 0;
}

KV_ON(ZS_DATEV_Fibu, zs_b_datev_uebernahme, Klick) {
  Transfer();
  return 0;
}

// Hands the saved files over again without the entry checks, a new selection or new marks.
KV_ON(ZS_DATEV_Fibu, zs_b_datev_wiederholung, Klick) {
  DiskTransfer();
  return 0;
}

// Only ends the form's loop; the entries are not stored, so the row keeps its old values.
KV_ON(ZS_DATEV_Fibu, zs_b_datev_abbruch, Klick) {
  v_ende = true;
  return 0;
}

// Closing the window has to set the flag as well, or WaitUntilClosed would go on looping.
KV_ON(ZS_DATEV_Fibu, ZS_DATEV_Fibu, Schliessen) {
  v_ende = true;
  return 0;
}
