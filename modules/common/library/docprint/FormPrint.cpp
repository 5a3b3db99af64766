// The document report forms' shared steps (FormPrint.h) and the signature switch gl_sign_jn.
#include "library/docprint/FormPrint.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "library/ProtabRow.h"
#include "library/TextRules.h"
#include "library/lists/JournalSteps.h"
#include "library/docprint/DocPrintRules.h"
#include "library/docprint/PrintProcedures.h"

using namespace kvmod;

namespace text = kvmod::text;

namespace kvlib::docprint {

namespace {

// The longest text v_zahltext holds: longer number texts go through the procedures, which
// read them back from it.
constexpr std::size_t kNumberTextWidth = 30;

// The number and its text travel together, so a caller takes the one it needs without reading
// v_rundung or v_zahltext back.
struct RoundedAmount {
  double value;
  std::string text;
};

// gl_zahlrunden's rule worked here, its two results left in v_rundung and v_zahltext as the
// procedure leaves them: a position's line rounds five amounts per record, and each call of
// the procedure read and wrote its variables by name four times over.
RoundedAmount RoundAmount(double value) {
  std::string zahltext;
  const double rounded = lists::Rounded(value, &zahltext);
  // A text of up to 30 characters is used as computed. A longer one is discarded and the procedure
  // starts again from the unrounded value, so the result is what v_zahltext really holds.
  if (zahltext.size() > kNumberTextWidth) {
    SetFloatField("v_rundung", value);
    Call(gl_zahlrunden);
    return {GetFloatField("v_rundung"), TextOf(GetCharField("v_zahltext"))};
  }
  SetFloatField("v_rundung", rounded);
  SetCharField("v_zahltext", zahltext.c_str());
  return {rounded, std::move(zahltext)};
}

// The same for a caller that writes the variables' last state itself: nothing written where
// the texts fit them.
RoundedAmount RoundQuietly(double value) {
  // Only the overlong case touches the variables, through RoundAmount; a caller that relies on
  // v_rundung or v_zahltext afterwards must set them itself, as PositionLine does.
  std::string zahltext;
  const double rounded = lists::Rounded(value, &zahltext);
  if (zahltext.size() > kNumberTextWidth) return RoundAmount(value);
  return {rounded, std::move(zahltext)};
}

using Cut = std::string (*)(std::string_view);

// gl_zahltext or gl_zahltext1 (cut) on the run-time's float text, the result left in
// v_zahltext as the procedure leaves it (with quiet, left unwritten where it fits).
std::string Decimals(double value, Cut cut, kv4::Procedure procedure, bool quiet = false) {
  const std::string number = TextOf(FloatToStr(value));
  // The width test looks at the uncut number, since that is what the procedure would have to read
  // from v_zahltext.
  if (number.size() > kNumberTextWidth) {
    SetCharField("v_zahltext", number.c_str());
    Call(procedure);
    return TextOf(GetCharField("v_zahltext"));
  }
  std::string result = cut(number);
  if (!quiet) SetCharField("v_zahltext", result.c_str());
  return result;
}

std::string OneDecimalQuietly(double value) { return Decimals(value, text::ZahlText1, gl_zahltext1, true); }

}  // namespace

// Beyond returning the text, this overwrites v_rundung and v_zahltext, so anything a caller still
// needs from them must be read first.
std::string Rounded(double value) { return RoundAmount(value).text; }

double RoundedValue(double value) { return RoundAmount(value).value; }

namespace {

// The loaded form's controls by name, each looked up once while the form prints (a form
// exists only then: the list is emptied when a form starts and when it returns).
std::unordered_map<std::string, kv4::Component*>& Looked() {
  static std::unordered_map<std::string, kv4::Component*> looked;
  return looked;
}

// A control that is not found is remembered as null as well, and is not looked up again before
// RecordsKept empties the list.
kv4::Component* Named(const char* control) {
  const auto [at, fresh] = Looked().try_emplace(control, nullptr);
  if (fresh) at->second = GetCompPointer(control);
  return at->second;
}

std::string Whole(long long n) { return std::to_string(n); }

}  // namespace

std::string TwoDecimals(double value) { return Decimals(value, text::ZahlText, gl_zahltext); }
std::string OneDecimal(double value) { return Decimals(value, text::ZahlText1, gl_zahltext1); }

std::string FieldText(const char* name) { return TextOf(GetCharField(name)); }
bool Letter(int p) { return SettingsLetter(p); }
// Positions count from 1: with the settings "JN", position 2 is true, while 0 and 3 lie outside
// the text and give false.
bool LetterNo(int p) {
  const std::string letters = FieldText("protab_einstellungen");
  return p >= 1 && static_cast<std::size_t>(p) <= letters.size() && letters[static_cast<std::size_t>(p) - 1] == 'N';
}

void Caption(const char* control, const std::string& text) { SetProperty("caption", Named(control), text.c_str()); }
std::string CaptionOf(const char* control) { return TextOf(GetProperty("caption", Named(control))); }
void Show(const char* control, bool visible) { SetBoolProperty("visible", Named(control), visible ? 1 : 0); }
void Top(const char* control, int top) { SetIntProperty("top", Named(control), top); }
void PageText(const std::string& prefix) { SetProperty("text", Named("sys_seite"), prefix.c_str()); }

// Both current records go on their stacks here and come back in the destructor, so the object has
// to live for as long as the form may move or change them. The control list is emptied at both
// ends because its pointers belong to one loaded form.
RecordsKept::RecordsKept() {
  Looked().clear();
  kvlib::Rovazad_Satz.Order("SchreibeStack");
  kvlib::RovazadPOS_Satz.Order("SchreibeStack");
}

// The records return in the reverse order of their saving, positions before the header.
RecordsKept::~RecordsKept() {
  Looked().clear();
  kvlib::RovazadPOS_Satz.Order("LeseStack");
  kvlib::Rovazad_Satz.Order("LeseStack");
}

void MarginAndClerk(kv4::Component* report) {
  SetFloatProperty("leftmarginmm", report, GetIntField("v_linkerrand"));
  // The procedure takes the clerk's sign from v_zahltext, so nothing that rounds or cuts a number
  // may come between these two lines.
  SetCharField("v_zahltext", GetCharField("fa_d_sachbearbeiter"));
  Call(gl_sucheuser_ueberkurzzeichen);
}

// The text in v_datendatei serves twice: here as the data file of the report and its bound texts,
// and in DiscountHeading and SkipMarkedPositions as the name of the component that is read.
void BindPositions(kv4::Component* report, std::initializer_list<kv4::Component*> boundTexts) {
  const std::string file = FieldText("v_datendatei");
  SetProperty("datafilename", report, file.c_str());
  for (kv4::Component* bound : boundTexts) SetProperty("datafilename", bound, file.c_str());
}

// Walks the positions before printing to decide whether the discount heading is shown. With
// stopAtFirst the walk ends at the first discounted position, so the callback does not see the
// ones after it; a callback that must see them all needs stopAtFirst false.
void DiscountHeading(bool stopAtFirst, const std::function<void(kv4::Component*)>& each) {
  Show("t_rabattwort", false);
  kv4::Component* positions = Named(GetCharField("v_datendatei"));
  if (positions == nullptr) return;
  // The component hands out one column at a time: the field is selected first, then its value
  // read.
  const auto value = [&](const char* field) {
    SetProperty("field", positions, field);
    return GetFloatProperty("fieldvalue", positions);
  };
  SetProperty("order", positions, "Erster");
  while (GetBoolProperty("eof", positions) != 1) {
    SetFloatField("fa_d_posrabatt", value("FA_D_POSRABATT"));
    SetFloatField("fa_d_pospreis", value("FA_D_POSPREIS"));
    if (each) each(positions);
    // Both fields are read again after the callback, so a change it makes to them counts. A
    // discount of 5 on a price of 0 does not bring up the heading, nor does a discount of 0.01 or
    // less.
    if (GetFloatField("fa_d_posrabatt") > 0.01 && GetFloatField("fa_d_pospreis") != 0) {
      Show("t_rabattwort", true);
      if (stopAtFirst) break;
    }
    SetProperty("order", positions, "Nächster");
  }
  // The walk has moved the data, so it is set back to the first position for whatever reads it
  // next.
  SetProperty("order", positions, "Erster");
}

std::string DateLine() {
  const std::string clerk = FieldText("fa_d_sachbearbeiter");
  return FieldText("fa_d_datum") + (clerk.empty() ? "" : " / " + clerk);
}

std::string Suffixed(const std::string& title) {
  return kvmod::docprint::WithSuffixes(title, {Letter(5), GetIntField("fa_d_kundennummer"), Letter(4),
                                               GetIntField("fa_d_vertreternr"), Letter(57),
                                               GetIntField("fa_d_tourennummer")});
}

// With no field name the caption stays as it is and only the height procedure runs.
void PageFoot(const char* footField) {
  const std::string foot = footField != nullptr ? FieldText(footField) : std::string();
  if (footField != nullptr) Caption("t_bankverbindung", foot);
  Call(gl_hoehe_seitenfuss);
  if (foot.empty()) return;
  kv4::Component* band = Named("band_seitenende");
  // The 30 is added to the height found after gl_hoehe_seitenfuss has run, so the order matters;
  // an empty foot text gets no extra room.
  SetFloatProperty("height", band, GetFloatProperty("height", band) + 30);
}

// A missing file changes nothing: the control keeps the picture it had. The callers rely on this
// by loading a default first and the special picture over it.
void LoadPicture(const char* control, const std::string& file) {
  const std::string path = FieldText("v_alias") + file;
  if (!FileExists(path)) return;
  // A damaged file stays the run-time's message, not the user's: the picture keeps its own.
  const int handling = GetBoolProperty("handleexceptions", kvlib::kvsystem);
  SetBoolProperty("handleexceptions", kvlib::kvsystem, 1);
  SetProperty("order", Named(control), ("LadeDatei " + path).c_str());
  SetBoolProperty("handleexceptions", kvlib::kvsystem, handling);
}

// LEER.BMP goes in first, so a letter, or a kind whose picture file is missing, ends with that one
// instead of an earlier picture.
void LetterheadPicture(bool byKind) {
  LoadPicture("fax_grafik", "LEER.BMP");
  if (!byKind) return;
  const std::string kind = FieldText("fa_d_brieffax");
  if (kind == "Fax") LoadPicture("fax_grafik", "FAX.BMP");
  if (kind == "eMail") LoadPicture("fax_grafik", "NEUTRAL.BMP");
}

// Only the five listed codes load a picture; any other code leaves the one that LetterheadPicture
// or an earlier step put there.
void CustomerGroupPicture() {
  const std::string code = FieldText("fa_d_code2");
  for (const char* group : {"KUG1", "KUG2", "KUG3", "KUG4", "KUG5"})
    if (code == group) LoadPicture("fax_grafik", code + ".BMP");
}

// User 12 gets SIGN-12.BMP if it exists, else LEER.BMP stays. gl_sign_jn answers through v_wahl,
// which is therefore read right after the call and overwritten by it.
void SignaturePicture() {
  LoadPicture("unterschrift_grafik", "LEER.BMP");
  LoadPicture("unterschrift_grafik", "SIGN-" + Whole(GetIntField("v_usernummer")) + ".BMP");
  Call(gl_sign_jn);
  if (FieldText("fa_d_brieffax") == "Brief" && GetBoolField("v_wahl") == 1) LoadPicture("unterschrift_grafik", "LEER.BMP");
}

// The number or address is handed over in the report title and on the clipboard. A kind other than
// "Fax" or "eMail" leaves both untouched. The mark before the title is optional, while the
// clipboard text for an e-mail has it before the address and again before the subject.
void PrepareSending(kv4::Component* report, const std::string& address, const std::string& subject,
                    bool titleMarked) {
  const std::string kind = FieldText("fa_d_brieffax");
  if (kind == "Fax") {
    const std::string fax = FieldText("fa_d_telefax");
    kvlib::kvsystem.SetProperty("clipboard", fax.c_str());
    SetProperty("reporttitle", report, fax.c_str());
  } else if (kind == "eMail") {
    SetCharField("pr_alpha_lang1", address.c_str());
    SetProperty("reporttitle", report, ((titleMarked ? "µ" : "") + address).c_str());
    kvlib::kvsystem.SetProperty("clipboard", ("µ" + address + "µ" + subject).c_str());
  }
}

namespace {

// An empty variable leaves the dialog and device as they were, so in a row of calls the last
// variable with a name decides.
void Fixed(kv4::Component* report, const char* variable) {
  const std::string printer = FieldText(variable);
  if (printer.empty()) return;
  SetBoolProperty("displayprintdialog", report, 0);
  SetProperty("device", report, printer.c_str());
}

// The representative's number in the page number's place, or at the clerk line's height.
void Representative(bool atClerkLine) {
  const int representative = GetIntField("fa_d_vertreternr");
  // Leaving here keeps the label hidden, as RunPrints set it before the first print.
  if (!Letter(35) || representative == 0) return;
  kv4::Component* label = Named("ta_vertreter");
  kv4::Component* page = Named("sys_seite");
  SetBoolProperty("visible", label, 1);
  SetIntProperty("top", label, GetIntProperty("top", page));
  SetIntProperty("left", label, GetIntProperty("left", page));
  SetProperty("caption", label, ("Vertreter-Nr.: " + Whole(representative)).c_str());
  // Only the height is replaced; the left edge stays that of the page number.
  if (atClerkLine) SetIntProperty("top", label, GetIntProperty("top", Named("ta_kopie")));
}

}  // namespace

// Prints the original and then its copies: a setting of 3 gives one original, "1. Kopie" and "2.
// Kopie" where copy lines are wanted. The count and the position in it live in v_druckzaehler and
// v_druckanzahl, which are read afresh before each pass, so code that changes them during a print
// changes the loop.
void RunPrints(const Prints& p) {
  kv4::Component* report = p.report;
  const std::string kind = FieldText("fa_d_brieffax");
  const bool once = p.sends && (kind == "Fax" || kind == "eMail");
  SetIntField("v_druckzaehler", 0);
  SetIntField("v_druckanzahl", kvmod::docprint::CopiesOf(p.copiesField ? GetFloatField(p.copiesField) : 1, once));
  SetBoolProperty("displayprintdialog", report, 1);
  if (p.sends) SetBoolProperty("showprogress", report, 1);
  Fixed(report, "v_druckerkanal");
  // These calls come after the general printer so that a printer named for letterhead or fax paper
  // takes its place; with neither named, the general one stands.
  if (p.printer == Prints::Printer::Letterhead || kind == "Brief") Fixed(report, "v_druckkanal_briefbogen");
  if (p.printer == Prints::Printer::ByKind && kind == "Fax") Fixed(report, "v_druckkanal_faxbogen");
  Show("ta_vertreter", false);
  // Kept before the loop because the first print may blank this caption, and the copies need the
  // number back.
  const std::string fax = CaptionOf("ta_faxnummer");
  const bool flag9 = p.invoiceFirstPage && Letter(9);
  while (GetIntField("v_druckzaehler") < GetIntField("v_druckanzahl")) {
    const int made = GetIntField("v_druckzaehler");
    if (p.copyLines) {
      Caption("ta_kopie", made == 0 ? FieldText("v_username") + ", " + FieldText("v_usertelefon") : Whole(made) + ". Kopie");
      // This has to follow the line above, which has just written the user's name and telephone;
      // copies keep their number line in every case.
      if (made == 0 && (Letter(34) || flag9 || p.neutral)) Caption("ta_kopie", "");
      Caption("ta_faxnummer", made == 0 && flag9 ? std::string() : fax);
      if (!p.hideRepresentative) Representative(Letter(34) || flag9);
    }
    if (p.beforeEach) p.beforeEach();
    // The page number starts hidden so that the representative's number can stand in its place;
    // PositionLine swaps the two.
    Show("sys_seite", false);
    // The counter moves on before the output starts, so code that runs during the original already
    // reads 1, not 0.
    SetIntField("v_druckzaehler", made + 1);
    // Copies ask nothing and go to the printer that the report named after the original, which the
    // last line of the loop stored in v_druckerkanal.
    if (made > 0) {
      SetBoolProperty("displayprintdialog", report, 0);
      SetProperty("device", report, GetCharField("v_druckerkanal"));
    }
    SetProperty("state", report, GetCharField("v_ausgabe"));
    if (made == 0) SetCharField("v_druckerkanal", GetProperty("device", report));
  }
}

void ArticleLabels() {
  if (GetBoolField("v_wahl4") != 1) return;
  // The procedure is looked up by name and skipped if there is none. The switch is cleared either
  // way, so a second call does nothing until v_wahl4 is set again.
  if (kv4::Procedure labels = GetFuncPointer("fa_artikeletikett")) Call(labels);
  SetBoolField("v_wahl4", 0);
}

// Prepares one position for printing. It rounds the record's own fields in place, so everything
// after it, including the discount tests below, works with rounded values.
void PositionLine() {
  Show("sys_seite", true);
  Show("ta_vertreter", false);
  const std::string group = FieldText("fa_d_pospreisgruppe");
  // Price group "H" shows a percent sign and "T" a per mille sign; every other group clears the
  // caption left by the position before.
  Caption("t_einheit", group == "H" ? "%" : group == "T" ? "‰" : "");
  // The roundings and cuts leave v_rundung and v_zahltext as the last of them did, written
  // once: the price's text is the last.
  double rounded = 0;
  for (const char* field : {"fa_d_posrabatt", "fa_d_posrabatt2", "fa_d_posrabatt3", "fa_d_pospreis", "fa_d_possumme"}) {
    rounded = RoundQuietly(GetFloatField(field)).value;
    SetFloatField(field, rounded);
  }
  SetFloatField("v_rundung", rounded);
  // Read after the rounding, so a discount that rounds to zero counts as not set and takes no line
  // of its own.
  const double second = GetFloatField("fa_d_posrabatt2"), third = GetFloatField("fa_d_posrabatt3");
  const kvmod::docprint::DiscountLines lines =
      kvmod::docprint::DiscountLinesOf(OneDecimalQuietly(GetFloatField("fa_d_posrabatt")), OneDecimalQuietly(second),
                                       OneDecimalQuietly(third), second != 0, third != 0);
  Caption("t_rabatt", lines.upper);
  Caption("t_rabatt2", lines.lower);
  Show("t_rabatt2", lines.lowerShown);
  Top("t_rabatt", lines.upperTop);
  // Unlike the discount texts, this call writes v_zahltext, which is why it comes after them.
  std::string price = TwoDecimals(GetFloatField("fa_d_pospreis"));
  if (price == "0,00") price.clear();
  Caption("t_pospreis", price);
  // A position without a price shows no discounts either, so the captions set above are emptied
  // again.
  if (price.empty()) {
    Caption("t_rabatt", "");
    Caption("t_rabatt2", "");
  }
  Caption("t_posartikelnummer", FieldText(Letter(13) ? "fa_d_posselektionskode1" : "fa_d_posartikelnummer"));
}

// A sum of zero gives an empty text, but v_zahltext still holds "0,00" afterwards.
std::string LineSum(double sum) {
  const std::string text = TwoDecimals(sum);
  return text == "0,00" ? std::string() : text;
}

// Starts with the record already loaded and reads on while it is marked "N", so a run of marked
// positions is passed over in one call.
void SkipMarkedPositions(kv4::Component* report) {
  kv4::Component* positions = Named(GetCharField("v_datendatei"));
  if (positions == nullptr) return;
  while (FieldText("fa_d_poslieferschein") == "N" && GetBoolProperty("eof", positions) != 1) {
    KVRead(positions, kvlib::RovazadPOS_Satz.Get(), "N");
    if (GetBoolProperty("eof", positions) == 1) break;
  }
  // The mark is still "N" here only if the positions ended before an unmarked one was found; the
  // report is then told not to accept the record.
  if (FieldText("fa_d_poslieferschein") == "N") SetBoolProperty("accept", report, 0);
}

}  // namespace kvlib::docprint

// NUR_FAX_SIGN= of the local TOV.INI: "WAHR" puts the signature on faxes only.
KV_PROCEDURE(gl_sign_jn) {
  // The answer starts as 0, so a missing file or a file without the entry means that letters are
  // signed too.
  SetBoolField("v_wahl", 0);
  const std::string file = kvlib::TextOf(GetCharField("v_aliaslokal")) + "TOV.INI";
  if (!kvlib::FileExists(file)) return 0;
  SetProperty("order", kvlib::V_Memo2, ("LadeDatei " + file).c_str());
  const int count = GetIntProperty("itemcount", kvlib::V_Memo2);
  for (int i = 0; i < count; ++i) {
    SetIntProperty("itemindex", kvlib::V_Memo2, i);
    SetProperty("text", kvlib::TextManager, GetProperty("item", kvlib::V_Memo2));
    SetProperty("order", kvlib::TextManager, "SchreibeGross");
    const std::string line = kvlib::TextOf(GetProperty("text", kvlib::TextManager));
    if (line.rfind("NUR_FAX_SIGN=", 0) != 0) continue;
    // The key is 13 characters long, so the value starts at index 13; a line that ends there gives
    // an empty value and 0. Only four characters are compared, and the first line with the key
    // decides.
    SetBoolField("v_wahl", line.substr(13, 4) == "WAHR" ? 1 : 0);
    break;
  }
  return 0;
}
