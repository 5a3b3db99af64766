// The interfaces that copy their file to a target (Copied.h).
#include "Copied.h"

#include <cmath>

#include "Lines.h"
#include "kvjet/hauptmen.h"
#include "library/LibraryHandles.h"
#include "library/TextRules.h"
#include "sdk/Globals.h"

using namespace kvmod;

namespace hauptmen::fibu {

// The delimited line of a slot: DATEV 3.0 writes the date as DDMM, Lexware as it stands.
DelimitedFields DelimitedSlot(const Posting& p, const Slot& slot, std::string date) {
  DelimitedFields f;
  f.currency = Var("v_landeswaehrung");
  f.sign = SignOf(slot.amount, p.side, "+");
  // The sign travels in its own field, so the amount goes in without one.
  f.amount = FloatText(std::fabs(slot.amount));
  f.document = IntText(p.document);
  f.date = std::move(date);
  f.text = p.text;
  f.ident = p.ident;
  f.discount = p.kind == "EB" ? std::string("0,00") : text::ZahlText(FloatText(slot.discount));
  // "EB" swaps the two accounts. With posting account 10000 and slot account 8400, "EB" gives
  // field4 8400 and field8 10000, "ST" the reverse; "GB" with bank 1800 gives 10000 and 1800.
  if (p.kind == "EB") {
    f.field4 = IntText(slot.account);
    f.field8 = IntText(p.account);
  } else {
    f.field4 = IntText(p.account);
    f.field8 = IntText(p.kind == "GB" ? p.bank : slot.account);
  }
  return f;
}

// Has to be asked before DelimitedSlot, whose last branch would treat an unknown kind like "ST".
bool Booked(const Posting& p, const Slot& slot) {
  return slot.amount != 0 && (p.kind == "EB" || p.kind == "GB" || p.kind == "ST");
}

void ReadCopiedRow(const CopiedProfile& profile, const std::vector<std::pair<std::string, std::string>>& defaults) {
  ReadRowFields(profile.row, profile.texts, profile.numbers);
  // A value from the row wins; a missing row has left every field empty, so it takes all the
  // defaults.
  for (const auto& [field, value] : defaults)
    if (Var(field.c_str()).empty()) SetCharField(field.c_str(), value.c_str());
  profile.combo->SetProperty("item", GetCharField("protab_text3"));
  // Raised only in the variable: a stored 7 shows as 8, and the row keeps 7 unless a transfer
  // stores it.
  SetFloatField("protab_zahl3", GetFloatField("protab_zahl3") + 1);
  TakeYearOfWorkingDate();
}

void CopiedTransfer(const CopiedProfile& profile, LineBuilder build, bool disableButton) {
  SetCharField("protab_text3", profile.combo->Text());
  const auto keys = UntransferredKeys();
  if (!keys) return;
  if (disableButton) profile.button->SetEnabled(false);
  const std::string number = SettlementNumberNow();
  const std::string codePage = Var("protab_text3");
  // `read` holds just the keys whose posting was found, so a vanished posting is not counted
  // against the marks.
  std::vector<std::string> lines, read;
  for (const std::string& key : *keys) {
    const auto posting = ReadPosting(key);
    if (!posting) continue;
    read.push_back(key);
    // Converts only the lines this posting added: with 3 lines before and 2 new ones, indexes 3
    // and 4. Earlier lines are already in the code page and must not be converted twice.
    const std::size_t first = lines.size();
    build(*posting, lines);
    for (std::size_t i = first; i < lines.size(); ++i) lines[i] = InCodePage(lines[i], codePage);
  }
  SaveLines(lines, Var("v_alias") + profile.file);
  // On a refusal v_ende stays false, so the form remains open for another try.
  if (!MarkTransferred(read, number)) return;
  CopyToTarget(profile);
  kvlib::GL_NA_Fenster.SetVisible(false);
  StoreRowFields(profile.row, profile.stored);
  v_ende = true;
}

// Through the list control, as the file was saved: an existing target file is replaced, a
// target that cannot be written reports the file system's message.
void CopyToTarget(const CopiedProfile& profile) {
  // Touches no marks and builds no lines, so the repeat button can call it on the file saved
  // earlier. Target and file name are joined as they stand: "A:\" and "DATEV3.ASC" give
  // "A:\DATEV3.ASC", so the entry has to end in a backslash.
  const std::string target = Var("protab_text2");
  // Refused only shows the message here; its false is dropped and the copy goes on.
  if (IsDisketteRoot(target)) Refused(profile.disketteMessage);
  profile.list->Order(("LadeDatei " + Var("v_alias") + profile.file).c_str());
  profile.list->Order(("SichereDatei " + target + profile.file).c_str());
  Refused((profile.doneMessageStart + target + profile.file + profile.doneMessageEnd).c_str());
}

}  // namespace hauptmen::fibu
