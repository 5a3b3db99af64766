// The document kind on the card: its number and group and what the kind rewrites (the table
// and its rules are the document core's), the output channel, the F1 help of the kind list and
// the handlers of the kind list and the channel group.
#include <algorithm>
#include <cctype>

#include "Rovazad.h"
#include "kvjet/Rovazad.h"
#include "library/Notices.h"
#include "library/Procedures.h"
#include "library/document/HeadRules.h"
#include "library/document/KindRules.h"
#include "sdk/Globals.h"

using namespace kvmod;
using rovazad::Text;

namespace {

std::string Header(const char* field) { return Text(Rovazad_Satz[field].Text()); }

// Selects the text in the list, adding it first when the list lacks it.
bool ForeignDocument() {
  if (rovazad::Letter(69)) return false;
  v_zahltext = Rovazad_Satz["fa_d_plz"].Text();
  Call(gl_reinebuchstaben);
  return document::ForeignRecipient(true, Text(v_zahltext.Get()));
}

// The wording rules take the rest of a line as 150 characters, blanks filling it up; the field
// keeps the text without them, so that they do not count against its width on the save.
std::string WithoutTrailingBlanks(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

void DateShippingTerms(int number) {
  if (!document::DatesShippingTerms(number, ForeignDocument(), rovazad::Letter(67))) return;
  const std::string shown = Text(fa_kartei.fa_cb_versandbedingungen.Text());
  v_universal_alpha = shown.c_str();
  Call(gl_suche_datum_in_string);
  if (!SameText(v_zahltext, "000")) return;
  const auto dated =
      document::DatedShippingTerms(shown, Header("fa_d_versandbedingungen"), Text(v_systemdatum.Get()));
  if (!dated) return;
  const std::string terms = WithoutTrailingBlanks(*dated);
  Rovazad_Satz["fa_d_versandbedingungen"].SetText(terms.c_str());
  rovazad::SelectOrAdd(fa_kartei.fa_cb_versandbedingungen, terms);
}

bool SameNameNoCase(std::string a, std::string b) {
  const auto lower = [](std::string& s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  };
  lower(a);
  lower(b);
  return a == b;
}

// Revenue accounts from the order settings while the document has none.
void DefaultAccounts() {
  const Record& h = Rovazad_Satz;
  const document::Accounts current{h["fa_d_fibukonto0"].Int(), h["fa_d_fibukonto1"].Int(), h["fa_d_fibukonto2"].Int(),
                                   h["fa_d_fibukonto3"].Int()};
  const auto accounts = document::DefaultAccounts(h["fa_d_formularnr"].Int(), current, [](int n) {
    return Protab_Satz[("protab_zahl" + std::to_string(n)).c_str()].Float();
  });
  if (!accounts) return;
  for (int i = 0; i < 4; ++i)
    h[("fa_d_fibukonto" + std::to_string(i)).c_str()].SetInt(static_cast<int>((*accounts)[static_cast<std::size_t>(i)]));
}

// The previous kind selected again after a refusal.
void KeepKind() { fa_kartei.fa_cb_formulartyp.SetProperty("item", Rovazad_Satz["fa_d_formulartyp"].Text()); }

}  // namespace

KV_PROCEDURE(fa_formulartypkodieren) {
  const std::string kind = Header("fa_d_formulartyp");
  const document::KindCode code = document::CodeKind(kind, Rovazad_Satz["fa_d_formularnr"].Int());
  Rovazad_Satz["fa_d_formulargruppe"].SetInt(code.group);
  Rovazad_Satz["fa_d_formularnr"].SetInt(code.number);
  if (document::ClearsStatus(kind)) Rovazad_Satz["fa_d_statusvorgang"].SetText("");
  Rovazad_Satz["fa_d_auftragvom"].SetText(document::QuotationReference(code.number, Header("fa_d_auftragvom")).c_str());
  DateShippingTerms(code.number);
  const std::string line =
      WithoutTrailingBlanks(document::AdaptReferenceLine(code.number, code.group, Header("fa_d_auftragvom")));
  Rovazad_Satz["fa_d_auftragvom"].SetText(line.c_str());
  rovazad::SelectOrAdd(fa_kartei.fa_cb_auftragvom, line);
  return 0;
}

KV_PROCEDURE(fa_druckartkodieren) {
  const Control& group = fa_kartei.fa_rg_druckart;
  const document::Channel channel = document::CodeChannel(
      {group.IntProperty("itemindex"), Rovazad_Satz["fa_d_formularnr"].Int(), !Header("fa_d_telefax").empty(),
       !Header("fa_d_email").empty(), !Text(v_emaildevice.Get()).empty()});
  Rovazad_Satz["fa_d_brieffax"].SetText(channel.brieffax.c_str());
  if (group.IntProperty("itemindex") != channel.itemIndex) group.SetProperty("item", "Brief");
  for (const std::string& message : channel.messages) kvlib::Message(message);
  return 0;
}

KV_PROCEDURE(fa_f1_hilfe) {
  V_Memo.Order("leeren");
  if (SameNameNoCase(Text(fa_kartei.Property("activecontrol")), "FA_CB_Formulartyp")) {
    for (const std::string& line : document::KindHelpLines()) V_Memo.SetProperty("newitem", line.c_str());
    Call(gl_memofensterhilfe);
  }
  kvsystem.SetProperty("activeform", "FA_Kartei");
  kvsystem.Order("NachrichtenAbarbeiten");
  return 0;
}

// Paid and cancelled need right 120; quotations may be left to the quotation program.
KV_ON(fa_kartei, fa_cb_formulartyp, Klick) {
  const std::string kind = Text(fa_kartei.fa_cb_formulartyp.Text());
  if (kind == "Rechnung bezahlt" || kind == "Storniert") {
    v_druckzaehler = 120;
    v_alpha1 = "";
    Call(gl_berechtigung);
    if (v_druckzaehler < 0) {
      KeepKind();
      return 0;
    }
  }
  if (rovazad::Letter(41) && kind == "Angebot") {
    kvlib::Message(
        "Das Erstellen von Angeboten im Auftragswesen wurde deaktiviert, Sie können Angebote nur im Angebotswesen "
        "erstellen, bitte dorthin wechseln.");
    KeepKind();
    return 0;
  }
  Rovazad_Satz["fa_d_formulartyp"].SetText(kind.c_str());
  Call(fa_formulartypkodieren);
  Call(fa_druckartkodieren);
  DefaultAccounts();
  rovazad::ChoiceBoxes();
  Call(fa_kassenbuchung);
  return 0;
}

KV_ON(fa_kartei, fa_rg_druckart, Klick) {
  Call(fa_druckartkodieren);
  return 0;
}
