// The HMD interface (PROTAB row 92): FBASC.HIA in the local directory, one fixed-width record
// per slot whatever the booking kind, copied by the program into the HMD program's directory.
// TEMP.BAT, which would make the same copy, is written for the HMD side but not started: a
// batch file started blind could not tell whether its copy succeeded.
#include <string>
#include <vector>

#include "Frame.h"
#include "Lines.h"
#include "kvjet/hauptmen.h"
#include "library/LibraryHandles.h"
#include "library/Protab.h"
#include "sdk/Globals.h"
#include "startup/Procedure.h"

using namespace kvmod;
using namespace hauptmen::fibu;

namespace hauptmen::fibu::hmd {

constexpr int kRow = 92;

void AddRecords(const Posting& p, char currency, std::vector<std::string>& records) {
  for (int n = 0; n < 4; ++n) {
    const Slot& slot = p.slots[static_cast<std::size_t>(n)];
    const long long cents = Cents(slot.amount);
    if (cents == 0) continue;
    HmdFields f;
    f.account = IntText(p.account);
    f.contra = IntText(p.kind == "GB" ? p.bank : slot.account);
    f.cents = IntText(cents);
    f.mark = HmdMark(p.kind, p.side);
    f.document = IntText(p.document);
    f.taxKey = FloatText(GetFloatField(("protab_zahl" + std::to_string(5 + n)).c_str()));
    f.costCentre = IntText(slot.costCentre);
    f.date = DayMonthYear2(p.date);
    f.due = DayMonthYear2(DueDate(p.date));
    f.text = p.text;
    f.name1 = p.name1;
    f.name2 = p.name2;
    f.street = p.street;
    f.postcodeTown = p.postcode + " " + p.town;
    f.searchCode = p.searchCode;
    f.creditorDebtor = p.creditorDebtor;
    f.ident = p.ident;
    f.discountCents = IntText(Cents(slot.discount));
    f.currency = currency;
    records.push_back(HmdRecord(f));
  }
}

// Through the text-file component, created anew; false when it could not be opened (its own
// error box has said why).
bool WriteRecords(const std::string& file, const std::vector<std::string>& records) {
  const Component& out = kvlib::PuffER_DATEI;
  out.SetBoolProperty("active", false);
  out.SetProperty("filemode", "dmKreieren");
  out.SetProperty("kvfilename", file.c_str());
  out.SetBoolProperty("active", true);
  if (!out.BoolProperty("active")) return false;
  for (const std::string& record : records) {
    out.SetProperty("buffer", (record + "\r\n").c_str());
    out.Order("Schreibe");
  }
  out.SetBoolProperty("active", false);
  return true;
}

// The copy, checked: the target must hold as many bytes as the file.
bool Copied(const std::string& from, const std::string& to) {
  const Component& files = kvlib::DateiManager;
  files.SetProperty("filespec", from.c_str());
  const int size = files.IntProperty("filesize");
  files.SetProperty("copyname", to.c_str());
  files.SetProperty("filespec", to.c_str());
  if (files.BoolProperty("exists") && files.IntProperty("filesize") == size) return true;
  return Refused(("Die Datei " + from + " konnte nicht nach " + to + " kopiert werden, bitte pr\xFC" "fen Sie das "
                  "Verzeichnis und wiederholen Sie die \xDC" "bergabe...").c_str());
}

void Transfer() {
  if (!DatesChecked()) return;
  const std::string target = Var("protab_text9");
  if (target.empty()) {
    Refused("Kein Laufwerk / Verzeichniss angegeben, bitte korrigieren...");
    return;
  }
  const char currency = HmdCurrency(Var("v_landeswaehrung"));
  const auto keys = UntransferredKeys();
  if (!keys) return;
  const std::string number = FloatText(GetFloatField("protab_zahl3"));
  std::vector<std::string> records, read;
  for (const std::string& key : *keys) {
    const auto posting = ReadPosting(key);
    if (!posting) continue;
    read.push_back(key);
    AddRecords(*posting, currency, records);
  }
  const std::string local = Var("v_aliaslokal");
  if (!WriteRecords(local + "FBASC.HIA", records)) return;
  if (!MarkTransferred(read, number)) return;
  SaveLines(HmdBatch(local, target), local + "\\TEMP.BAT");
  if (!Copied(local + "FBASC.HIA", target + "FBASC.HIA")) return;
  Refused(("Buchungsdaten wurden in die Datei " + target + "FBASC.HIA \xFC" "bergeben.").c_str());
  kvlib::GL_NA_Fenster.SetVisible(false);
  SetCharField("protab_bereichskennung", "HMD-Datensatz");
  StoreRowFields(kRow, {"PROTAB_TEXT9", "PROTAB_ZAHL3", "PROTAB_ZAHL5", "PROTAB_ZAHL6", "PROTAB_ZAHL7", "PROTAB_ZAHL8",
                        "PROTAB_DATUM1", "PROTAB_DATUM2", "PROTAB_BEREICHSKENNUNG"});
  v_ende = true;
}

}  // namespace hauptmen::fibu::hmd

KV_START(ZS_HMD_Fibu) {
  ShowTransferForm(ZS_HMD_Fibu, ZS_HMD_Fibu.zs_t_hmd_hinweistext, "Finanzbuchhaltung der Firma HMD");
  kvlib::Protab_Satz.Order("L\xF6scheFeldinhalte");
  kvlib::LibraryProtab().Read(hmd::kRow);  // a missing row leaves every entry empty
  SetFloatField("protab_zahl3", GetFloatField("protab_zahl3") + 1);
  ZS_HMD_Fibu.SetCaption(
      ("Fibu-\xDC" "bernahme f\xFCr die HMD-Finanzbuchhaltung  (" + FloatText(GetFloatField("protab_zahl3")) + ")").c_str());
  WaitUntilClosed();
  return 0;
}

KV_ON(ZS_HMD_Fibu, zs_b_hmd_uebernahme, Klick) {
  hmd::Transfer();
  return 0;
}

KV_ON(ZS_HMD_Fibu, zs_b_hmd_abbruch, Klick) {
  v_ende = true;
  return 0;
}

KV_ON(ZS_HMD_Fibu, ZS_HMD_Fibu, Schliessen) {
  v_ende = true;
  return 0;
}
