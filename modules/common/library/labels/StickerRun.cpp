// The sticker, envelope and label runs (StickerRun.h).
#include "library/labels/StickerRun.h"

#include "library/LibraryHandles.h"
#include "library/ProtabRow.h"
#include "library/docprint/PrintProcedures.h"
#include "library/labels/ReportControls.h"
#include "startup/Str.h"

using namespace kvmod;

namespace kvlib::labels {
namespace {

// Carries one address, or a series of them, from the questions to the printed sheet. PrintStickers
// sends it to LabelRun or StickerRun, which ask for the count, write print-field rows, set the
// layout and print. The steps pass their results on in program fields: v_druckzaehler takes the
// count from AskCount to WriteRows, and v_wahl2 the P.O. box choice to LinesChosen. A series goes
// through ClearRows, then AppendRows for each address, then PrintLabels, with v_zahl2 holding the
// last row number. g_held remembers the record's texts between AppendRows calls and is invalidated
// by the steps that begin or end a run.
void SystemOrder(const std::string& order) { SetProperty("order", kvsystem, order.c_str()); }

// The texts a run's record holds since its last AppendRows: a serial run's neighbours share
// postcode, town and often department and street, and a field that keeps its text is not set
// again. Unknown outside a run of ClearRows and AppendRows, when every field is set.
struct HeldRowTexts {
  bool known = false;
  // Slot 0 is the postcode, slots 1 to 5 are pr_alpha1 to pr_alpha5.
  std::string texts[6];
};
HeldRowTexts g_held;

// Slot and field name must stay paired as AppendRows passes them, or a text would be compared with
// that of another field.
void SetRowText(int field, const char* name, const std::string& text) {
  std::string& held = g_held.texts[field];
  // Skipping is right only while nothing else writes these fields between two AppendRows calls.
  // Code that does so has to set known to false, as WriteRows does.
  if (g_held.known && held == text) return;
  SetCharField(name, text.c_str());
  held = text;
}

void Print(const char* report, const char* channelVariable) {
  kv4::Component* component = GetCompPointer(report);
  // Set on each print, because a run with a fixed channel turns the dialog off on the same
  // component.
  SetBoolProperty("displayprintdialog", component, 1);
  const std::string channel = TextOf(GetCharField(channelVariable));
  if (!channel.empty()) {
    SetBoolProperty("displayprintdialog", component, 0);
    SetProperty("device", component, channel.c_str());
  }
  // Has to stand after the form is loaded and before the state is set. It ends with this function,
  // before the callers unload the form.
  const PrintingSheet sheet;
  SetProperty("state", component, GetCharField("v_ausgabe"));
}

// The address's lines, or with the P.O. box chosen its box and box postcode.
kvmod::labels::AddressLines LinesChosen(const RecipientAddress& address) {
  kvmod::labels::AddressLines lines = address.lines;
  // Reads the choice AskCount left behind, so it must run after it.
  if (GetBoolField("v_wahl2") == 1) {
    lines.street = kvmod::labels::PoBoxStreet(address.poBoxNumber, address.language);
    // Built from the town alone because lines.town already begins with the street address's
    // postcode.
    lines.town = address.poBoxPostcode + " " + address.town;
  }
  return lines;
}

void StickerRun(StickerKind kind, const RecipientAddress& address) {
  BeginSticker();
  if (kind == StickerKind::Envelope) {
    // An envelope asks no count, but WriteRows takes its number of rows from this field, so it is
    // set to 1 here.
    SetIntField("v_druckzaehler", 1);
    SetBoolField("v_wahl2", 0);
    Call(gl_paket_fremdunsichtbar);
    WriteRows(address.lines);
    Call(gl_stand_adressequer);
    Print("gl_paketaufkleber", "v_druckkanal_aufkleber");
    LoadSharedPicture("paket_grafik", "Leer.BMP");
    SystemOrder("L\xF6sche GL_Paket");
    return;
  }
  // The choice is offered only when both parts are there, since LinesChosen needs the number for
  // the street line and the postcode for the town line.
  const bool poBox = !address.poBoxPostcode.empty() && !address.poBoxNumber.empty();
  AskCount(address.count, poBox, false);
  AskForeignSender();
  WriteRows(LinesChosen(address));
  FinishSticker();
}

void LabelRun(const RecipientAddress& address) {
  AskCount(address.count, false, false);
  WriteRows(address.lines);
  PrintLabels();
}

}  // namespace

void BeginSticker() {
  // The form comes first: the picture question loads its picture into a control of this form.
  SystemOrder("Lade GL_Paket");
  Call(gl_aufklebergrafik_jn);
}

void AskCount(int preset, bool offerPoBox, bool hidePersonFirst) {
  // The preset is put in range before the dialog form is loaded; a record asking for 120 starts at
  // 1.
  SetIntField("v_druckzaehler", kvmod::labels::PrintCount(preset));
  SystemOrder("Lade GL_DruckAnzahl");
  kv4::Component* poBox = GetCompPointer("gl_druckanzahl___v_wahl2");
  kv4::Component* personFirst = GetCompPointer("gl_druckanzahl___v_wahl1");
  if (offerPoBox) {
    SetBoolProperty("visible", poBox, 1);
    // Cleared before the dialog shows, so that the choice made for an earlier address does not
    // carry over.
    SetBoolField("v_wahl2", 0);
  }
  if (hidePersonFirst) SetBoolProperty("visible", personFirst, 0);
  SetProperty("order", GL_DruckAnzahl, "ExklusivAnzeigen");
  // Both controls go back to their usual state, P.O. box hidden and person first visible, before
  // the form is unloaded.
  SetBoolProperty("visible", poBox, 0);
  if (hidePersonFirst) SetBoolProperty("visible", personFirst, 1);
  SystemOrder("L\xF6sche GL_DruckAnzahl");
  // Without the offer a leftover 1 would make LinesChosen write a P.O. box line for an address
  // that may have none.
  if (!offerPoBox) SetBoolField("v_wahl2", 0);
}

void AskForeignSender() {
  // Hidden first, so the early return below leaves the sheet without a sender block.
  Call(gl_paket_fremdunsichtbar);
  if (GetBoolField("v_wahl3") != 1) return;
  SystemOrder("Lade GL_Paket_Fremdabsender");
  SetProperty("order", GL_Paket_Fremdabsender, "ExklusivAnzeigen");
  SystemOrder("L\xF6sche GL_Paket_Fremdabsender");
  Call(gl_paket_fremdsichtbar);
}

void WriteRows(const kvmod::labels::AddressLines& lines) {
  // The fields are written directly below, so the texts in g_held would no longer match the
  // record.
  g_held.known = false;
  const int count = GetIntField("v_druckzaehler");
  // Rows of the previous run go first; otherwise they would be printed along with these.
  KVDelete(DruckFeld_Datei, nullptr, " ");
  SetProperty("indexname", DruckFeld_Datei, "PR_Feldindex");
  // Every copy sets the same fields: one clear serves them all.
  SetProperty("order", DruckFeld_Satz, "L\xF6scheFeldInhalte");
  for (int n = 1; n <= count; ++n) {
    // Copies are numbered from 1 to the count; with a count of 0 the table stays empty.
    SetIntField("pr_feldindex", n);
    SetCharField("pr_alpha1", lines.name.c_str());
    SetCharField("pr_alpha2", lines.department.c_str());
    SetCharField("pr_alpha3", lines.contact.c_str());
    SetCharField("pr_alpha4", lines.street.c_str());
    SetCharField("pr_alpha5", lines.town.c_str());
    SetProperty("order", DruckFeld_Datei, "SchreibeNeuAus Druckfeld_Satz");
  }
}

void FinishSticker() {
  g_held.known = false;
  // The layout is set after the rows are written but before Print, which takes the controls and
  // starts the output.
  Call(gl_stand_paketadresse);
  Print("gl_paketaufkleber", "v_druckkanal_aufkleber");
  LoadSharedPicture("paket_grafik", "Leer.BMP");
  SystemOrder("L\xF6sche GL_Paket");
}

// The buffer is cleared once for the run: every row sets the same fields.
void ClearRows() {
  g_held.known = false;
  SetIntField("v_zahl2", 0);
  KVDelete(DruckFeld_Datei, nullptr, " ");
  SetProperty("indexname", DruckFeld_Datei, "PR_Feldindex");
  SetProperty("order", DruckFeld_Satz, "L\xF6scheFeldInhalte");
}

// The copies of one address differ in their number alone: the row is made once, and each
// copy writes it with its number.
void AppendRows(const kvmod::labels::AddressLines& lines, const std::string& postcode, int copies) {
  // Leaves the record, g_held and v_zahl2 untouched, so an address without copies makes no gap in
  // the numbering.
  if (copies <= 0) return;
  SetRowText(0, "pr_alphaindex", postcode);
  SetRowText(1, "pr_alpha1", lines.name);
  SetRowText(2, "pr_alpha2", lines.department);
  SetRowText(3, "pr_alpha3", lines.contact);
  SetRowText(4, "pr_alpha4", lines.street);
  SetRowText(5, "pr_alpha5", lines.town);
  // Raised only after the six fields are written, so the next address can rely on each held text.
  g_held.known = true;
  int index = GetIntField("v_zahl2");
  for (int n = 0; n < copies; ++n) {
    // Counts on from the stored number: with v_zahl2 at 3 and two copies the rows get 4 and 5, and
    // 5 is stored for the next address.
    SetIntField("pr_feldindex", ++index);
    SetProperty("order", DruckFeld_Datei, "SchreibeNeuAus Druckfeld_Satz");
  }
  SetIntField("v_zahl2", index);
}

void PrintLabels() {
  g_held.known = false;
  SystemOrder("Lade GL_Etikett");
  Call(gl_stand_etikettadresse);
  Print("etiketten_report", "v_druckkanal_etiketten");
  SystemOrder("L\xF6sche GL_Etikett");
}

const char* NoAddressNotice(StickerKind kind) {
  switch (kind) {
    case StickerKind::Parcel:
      return " Keine Adresse angezeigt, Paketaufkleberdruck abgebrochen....";
    case StickerKind::Envelope:
      return " Keine Adresse angezeigt, Briefumschlagsdruck abgebrochen....";
    case StickerKind::Label:
      return " Keine Adresse angegeben, Etikettendruck abgebrochen....";
  }
  // Reached only by a value outside the three kinds.
  return "";
}

bool PrintStickers(StickerKind kind, const RecipientAddress& address) {
  // Either one is enough to print. The town alone is tested because lines.town also holds the
  // postcode and a blank.
  if (address.lines.name.empty() && address.town.empty()) return false;
  if (kind == StickerKind::Label)
    LabelRun(address);
  else
    StickerRun(kind, address);
  return true;
}

}  // namespace kvlib::labels
