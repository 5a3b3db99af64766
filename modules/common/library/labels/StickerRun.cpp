// The sticker, envelope and label runs (StickerRun.h).
#include "library/labels/StickerRun.h"

#include "library/LibraryHandles.h"
#include "library/docprint/PrintProcedures.h"
#include "library/labels/ReportControls.h"
#include "startup/Str.h"

using namespace kvmod;

namespace kvlib::labels {
namespace {

void SystemOrder(const std::string& order) { SetProperty("order", kvsystem, order.c_str()); }

// The count, and for a sticker with a P.O. box the choice to print it.
void AskCount(const RecipientAddress& address, bool offerPoBox) {
  SetIntField("v_druckzaehler", kvmod::labels::PrintCount(address.count));
  SystemOrder("Lade GL_DruckAnzahl");
  const bool poBox = offerPoBox && !address.poBoxPostcode.empty() && !address.poBoxNumber.empty();
  kv4::Component* choice = GetCompPointer("gl_druckanzahl___v_wahl2");
  if (poBox) {
    SetBoolProperty("visible", choice, 1);
    SetBoolField("v_wahl2", 0);
  }
  SetProperty("order", GL_DruckAnzahl, "ExklusivAnzeigen");
  SetBoolProperty("visible", choice, 0);
  SystemOrder("L\xF6sche GL_DruckAnzahl");
  if (!poBox) SetBoolField("v_wahl2", 0);
}

void WriteRows(const RecipientAddress& address, int count) {
  kvmod::labels::AddressLines lines = address.lines;
  if (GetBoolField("v_wahl2") == 1) {
    lines.street = kvmod::labels::PoBoxStreet(address.poBoxNumber, address.language);
    lines.town = address.poBoxPostcode + " " + address.town;
  }
  KVDelete(DruckFeld_Datei, nullptr, " ");
  SetProperty("indexname", DruckFeld_Datei, "PR_Feldindex");
  for (int n = 1; n <= count; ++n) {
    SetProperty("order", DruckFeld_Satz, "L\xF6scheFeldInhalte");
    SetIntField("pr_feldindex", n);
    SetCharField("pr_alpha1", lines.name.c_str());
    SetCharField("pr_alpha2", lines.department.c_str());
    SetCharField("pr_alpha3", lines.contact.c_str());
    SetCharField("pr_alpha4", lines.street.c_str());
    SetCharField("pr_alpha5", lines.town.c_str());
    SetProperty("order", DruckFeld_Datei, "SchreibeNeuAus Druckfeld_Satz");
  }
}

void Print(const char* report, const char* channelVariable) {
  kv4::Component* component = GetCompPointer(report);
  SetBoolProperty("displayprintdialog", component, 1);
  const std::string channel = TextOf(GetCharField(channelVariable));
  if (!channel.empty()) {
    SetBoolProperty("displayprintdialog", component, 0);
    SetProperty("device", component, channel.c_str());
  }
  SetProperty("state", component, GetCharField("v_ausgabe"));
}

void StickerRun(StickerKind kind, const RecipientAddress& address) {
  const bool envelope = kind == StickerKind::Envelope;
  SystemOrder("Lade GL_Paket");
  Call(gl_aufklebergrafik_jn);
  if (envelope) {
    SetIntField("v_druckzaehler", 1);
    SetBoolField("v_wahl2", 0);
  } else {
    AskCount(address, true);
  }
  Call(gl_paket_fremdunsichtbar);
  if (!envelope && GetBoolField("v_wahl3") == 1) {
    SystemOrder("Lade GL_Paket_Fremdabsender");
    SetProperty("order", GL_Paket_Fremdabsender, "ExklusivAnzeigen");
    SystemOrder("L\xF6sche GL_Paket_Fremdabsender");
    Call(gl_paket_fremdsichtbar);
  }
  WriteRows(address, GetIntField("v_druckzaehler"));
  Call(envelope ? gl_stand_adressequer : gl_stand_paketadresse);
  Print("gl_paketaufkleber", "v_druckkanal_aufkleber");
  LoadSharedPicture("paket_grafik", "Leer.BMP");
  SystemOrder("L\xF6sche GL_Paket");
}

void LabelRun(const RecipientAddress& address) {
  AskCount(address, false);
  WriteRows(address, GetIntField("v_druckzaehler"));
  SystemOrder("Lade GL_Etikett");
  Call(gl_stand_etikettadresse);
  Print("etiketten_report", "v_druckkanal_etiketten");
  SystemOrder("L\xF6sche GL_Etikett");
}

}  // namespace

const char* NoAddressNotice(StickerKind kind) {
  switch (kind) {
    case StickerKind::Parcel: return " Keine Adresse angezeigt, Paketaufkleberdruck abgebrochen....";
    case StickerKind::Envelope: return " Keine Adresse angezeigt, Briefumschlagsdruck abgebrochen....";
    case StickerKind::Label: return " Keine Adresse angegeben, Etikettendruck abgebrochen....";
  }
  return "";
}

bool PrintStickers(StickerKind kind, const RecipientAddress& address) {
  if (address.lines.name.empty() && address.town.empty()) return false;
  if (kind == StickerKind::Label) LabelRun(address);
  else StickerRun(kind, address);
  return true;
}

}  // namespace kvlib::labels
