// The layout of the parcel sticker, the landscape envelope and the address label sheet from the
// system row and the local settings file, the sticker's picture and foreign sender, the resets
// of the address list and record card reports, and the record request of stickers and labels,
// which closes the empty lines of each address.
#include <vector>

#include "library/LibraryHandles.h"
#include "library/ProtabRow.h"
#include "library/docprint/PrintProcedures.h"
#include "library/labels/ReportControls.h"
#include "library/labels/StickerRun.h"
#include "startup/Procedure.h"
#include "startup/Str.h"

using namespace kvmod;
using namespace kvlib::labels;
using kvmod::labels::kLabelOffsets;
using kvmod::labels::kStickerOffsets;

namespace kvlib::labels {
namespace {

// Places the controls of the sticker, envelope and label sheets and fills their address lines
// while a report prints. The gl_stand_ procedures read the SystemRow and pass a left edge and a
// top to PlaceAddress, so their form must be loaded before they run. During the print the
// SatzNachfrage handlers call CloseEmptyLines, which packs pr_alpha1 to pr_alpha5 into the five
// address controls. PrintingSheet shares g_printedLines and g_linesTaken with it, so that the
// captions go straight to controls already found.
constexpr const char* kAddressControls[] = {"ta_name", "ta_abteilung", "ta_partner", "ta_strasse", "ta_ort"};
constexpr const char* kSenderControls[] = {"tabs_name", "tabs_strasse", "tabs_ort"};
constexpr const char* kFrames[] = {"gl_paketaufkleber_rahmen1", "gl_paketaufkleber_rahmen2"};

// kAddressControls and the offsets run in the same order. With top 100, kStickerOffsets puts the
// lines at 100, 122, 144, 166 and 200, the widest gap lying above the town.
void PlaceAddress(int left, int top, const kvmod::labels::Offsets& offsets) {
  for (std::size_t i = 0; i < 5; ++i) {
    SetLeft(kAddressControls[i], left);
    SetTop(kAddressControls[i], top + offsets.lines[i]);
  }
}

// The lines of the local TOV.INI; none when it is missing.
std::vector<std::string> LocalSettingsLines() {
  const std::string file = TextOf(GetCharField("v_aliaslokal")) + "TOV.INI";
  // No lines means StickerLandscape returns false, so a workstation without the file prints in
  // portrait.
  if (!FileExists(file)) return {};
  SetProperty("order", V_Memo, ("LadeDatei " + file).c_str());
  std::vector<std::string> lines;
  const int count = GetIntProperty("itemcount", V_Memo);
  for (int i = 0; i < count; ++i) {
    // V_Memo hands out one line at a time: itemindex selects it, and only then does item read it.
    SetIntProperty("itemindex", V_Memo, i);
    lines.push_back(TextOf(GetProperty("item", V_Memo)));
  }
  return lines;
}

void ShowSenderBlock(bool visible) {
  for (const char* control : kSenderControls) SetVisible(control, visible);
  for (const char* control : kFrames) SetVisible(control, visible);
}

// The address controls of the sheet whose print is running, taken by PrintingSheet; none
// outside a print, when the record request finds them by name.
kv4::Component* g_printedLines[5] = {};
// Decides in CloseEmptyLines between the stored pointers and the lookup by name.
bool g_linesTaken = false;

// The five lines of the print-field row the report stands on.
void CloseEmptyLines() {
  const auto field = [](const char* name) { return TextOf(GetCharField(name)); };
  // A row with a name but neither department nor contact comes back as two blanks, then name,
  // street and town, so the name stands directly above the street.
  const kvmod::labels::Block block = kvmod::labels::PackedToBottom(
      {field("pr_alpha1"), field("pr_alpha2"), field("pr_alpha3"), field("pr_alpha4"), field("pr_alpha5")});
  if (!g_linesTaken) {
    ShowBlock("ta_", block);
    return;
  }
  // g_printedLines was filled in the order of kAddressControls, which is also the order of the
  // block.
  for (std::size_t i = 0; i < block.size(); ++i) SetProperty("caption", g_printedLines[i], block[i].c_str());
}

}  // namespace

// The flag goes up only after the five pointers are taken, so the sheet must already be loaded
// here. Two of these objects must not overlap, since the end of the inner one would clear the
// pointers of the outer.
PrintingSheet::PrintingSheet() {
  for (std::size_t i = 0; i < 5; ++i) g_printedLines[i] = GetCompPointer(kAddressControls[i]);
  g_linesTaken = true;
}

PrintingSheet::~PrintingSheet() {
  // The flag falls before the pointers are cleared, so a later record request goes back to finding
  // the controls by name.
  g_linesTaken = false;
  for (kv4::Component*& control : g_printedLines) control = nullptr;
}

namespace {

void ClearBinding(const char* control) {
  SetProperty("datafilename", GetCompPointer(control), "");
  SetProperty("datafield", GetCompPointer(control), "");
}

}  // namespace
}  // namespace kvlib::labels

using namespace kvlib::labels;
using kvlib::TextOf;

KV_PROCEDURE(gl_stand_paketadresse) {
  // Orientation is the one setting taken from the workstation's own file; the rest of this layout
  // comes from the system row.
  const bool landscape = kvmod::labels::StickerLandscape(LocalSettingsLines());
  SetProperty("orientation", GetCompPointer("gl_paketaufkleber"), landscape ? "poLandscape" : "poPortrait");
  const SystemRow row = ReadSystemRow();
  // Whole() drops the fraction before the test, so 0.7 counts as 0 and the band keeps the height
  // it was loaded with.
  if (row.Whole(37) != 0) SetControlInt("paket_detailband", "height", row.Whole(37));
  if (row.Letter(7)) SetControlBool("paket_detailband", "forcenewpage", false);
  // Runs after the foreign sender question in a sticker run, so letter 8 hides the frames even
  // when ShowSenderBlock has just shown them.
  if (row.Letter(8))
    for (const char* frame : kFrames) SetVisible(frame, false);
  // The three sender lines share one left edge; 0 leaves them where the form has them.
  if (row.Whole(38) != 0)
    for (const char* control : kSenderControls) SetLeft(control, row.Whole(38));
  PlaceAddress(row.Whole(5), row.Whole(6), kStickerOffsets);
  return 0;
}

// The envelope uses the sticker's form, turned to landscape without asking the local file. If
// ZAHL19 is 0 and ZAHL20 is 600, the block starts at left 425 and top 600.
KV_PROCEDURE(gl_stand_adressequer) {
  SetProperty("orientation", GetCompPointer("gl_paketaufkleber"), "poLandscape");
  const SystemRow row = ReadSystemRow();
  PlaceAddress(kvmod::labels::EnvelopeEdge(row.Whole(19), kvmod::labels::kEnvelopeLeft),
               kvmod::labels::EnvelopeEdge(row.Whole(20), kvmod::labels::kEnvelopeTop), kStickerOffsets);
  return 0;
}

KV_PROCEDURE(gl_stand_etikettadresse) {
  const SystemRow row = ReadSystemRow();
  // ZAHL11 is in millimetres: 5 gives 18.9 and so 18 pixels, while 0 or less gives a band one
  // pixel high.
  SetControlInt("et_band_kopf", "height", row.zahl[11] > 0 ? kvmod::labels::MillimetresToPixels(row.zahl[11]) : 1);
  SetControlInt("et_band_detail", "height", kvmod::labels::MillimetresToPixels(row.zahl[9]));
  SetControlInt("etiketten_report", "columns", row.Whole(10));
  SetCaption("ta_et_absadresse", row.text7);
  SetLeft("ta_et_absadresse", row.Whole(7));
  // The sender offset is negative: with ZAHL8 at 50 the sender line lies at 33, the name at 50 and
  // the town at 120.
  SetTop("ta_et_absadresse", row.Whole(8) + kLabelOffsets.sender);
  PlaceAddress(row.Whole(7), row.Whole(8), kLabelOffsets);
  return 0;
}

KV_PROCEDURE(gl_aufklebergrafik_jn) {
  // With any value but 1 no question is asked and the picture control stays as it was loaded.
  if (GetBoolField("v_aufklebergrafik_jn") != 1) return 0;
  // Kind, type, buttons and text have to be set before StarteDialog, and the answer is read from
  // the same control afterwards.
  SetProperty("dialogkind", kvlib::Haupt_Dialog1, "Meldungsdialog");
  SetProperty("messagedialogtype", kvlib::Haupt_Dialog1, "mdBest\xE4tigung");
  SetProperty("buttons", kvlib::Haupt_Dialog1, "mbJa mbNein");
  SetProperty("caption", kvlib::Haupt_Dialog1, "Soll der Paketaufkleber mit Grafik ausgedruckt werden ?");
  SetProperty("order", kvlib::Haupt_Dialog1, "StarteDialog");
  // Only the yes button loads the picture; any other return leaves the control untouched.
  if (TextOf(GetProperty("messagereturn", kvlib::Haupt_Dialog1)) == "daJa")
    LoadSharedPicture("paket_grafik", "Paket.BMP");
  SetProperty("order", kvlib::kvsystem, "NachrichtenAbarbeiten");
  return 0;
}

// A foreign sender replaces the picture that gl_aufklebergrafik_jn may have loaded earlier in the
// run. The v_abs_ fields must be filled by then, as they are copied into the captions here.
KV_PROCEDURE(gl_paket_fremdsichtbar) {
  LoadSharedPicture("paket_grafik", "Leer.BMP");
  ShowSenderBlock(true);
  SetCaption("tabs_name", TextOf(GetCharField("v_abs_name")));
  SetCaption("tabs_strasse", TextOf(GetCharField("v_abs_strasse")));
  SetCaption("tabs_ort", TextOf(GetCharField("v_abs_plz_ort")));
  return 0;
}

KV_PROCEDURE(gl_paket_fremdunsichtbar) {
  ShowSenderBlock(false);
  return 0;
}

KV_PROCEDURE(gl_reset_adressliste) {
  SetProperty("datafilename", GetCompPointer("aliste_report"), "");
  for (const char* field : {"aliste_nummer", "aliste_name", "aliste_strasse", "aliste_plz", "aliste_ort"})
    ClearBinding(field);
  return 0;
}

KV_PROCEDURE(gl_reset_karteiblatt) {
  SetProperty("datafilename", GetCompPointer("blatt_report"), "");
  for (const char* field :
       {"blatt_nummer", "blatt_name", "blatt_strasse", "blatt_abteilung", "blatt_plz", "blatt_ort", "blatt_telefon",
        "blatt_telefax", "blatt_ltzauftrag", "blatt_umsatz", "blatt_branche", "blatt_info", "blatt_anfahrt"})
    ClearBinding(field);
  return 0;
}

// Runs for the record the report is asking for. The sticker sheet names its address controls the
// same way, so one CloseEmptyLines serves both handlers.
KV_ON(GL_Etikett, Etiketten_Report, SatzNachfrage) {
  CloseEmptyLines();
  return 0;
}

KV_ON(GL_Paket, gl_paketaufkleber, SatzNachfrage) {
  CloseEmptyLines();
  return 0;
}
