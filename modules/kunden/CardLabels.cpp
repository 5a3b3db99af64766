// Labels, parcel stickers and the envelope of the customer card: the card address (the person
// of the letter head first when the copies dialog asks for it), the dispatch address, and the
// serial runs over selected customers with their first or every contact person. The person-first
// arrangement is made on the printed lines only: the card keeps its record and letter head.
#include <charconv>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "CustomerOutput.h"
#include "Kunden.h"
#include "kvjet/Kunden.h"
#include "library/LibraryHandles.h"
#include "library/lists/ListRun.h"
#include "library/labels/StickerRun.h"
#include "sdk/Globals.h"
#include "sdk/Sql.h"
#include "startup/Str.h"

using namespace kvmod;

KV_EXTERN_PROCEDURE(ku_mailingjn);

namespace kunden {

kvmod::labels::AddressLines CardLines(const std::string& contact) {
  return {Text("ku_d_name"), Text("ku_d_abteilung"), contact, Text("ku_d_strasse"),
          Text("ku_d_plz") + " " + Text("ku_d_ort")};
}

}  // namespace kunden

namespace card_labels {

using kunden::Text;
using kvmod::labels::AddressLines;
using kvmod::labels::PersonFirst;

std::string LetterHead() { return kvlib::TextOf(ku_kartei.ku_cb_briefkopf.Text()); }
AddressLines AsChosen(const AddressLines& lines) { return v_wahl1 ? PersonFirst(lines) : lines; }
int Copies() { return GetIntField("v_druckzaehler"); }

AddressLines DispatchLines() {
  return {Text("ku_d_versandname"), Text("ku_d_versandabteilung"), Text("ku_d_versandzuhaenden"),
          Text("ku_d_versandstrasse"), Text("ku_d_versandplz") + " " + Text("ku_d_versandort")};
}

// The sender not entered yet is the card's own address.
void PresetSender() {
  if (!v_wahl3 || !kvlib::TextOf(v_abs_name.Get()).empty()) return;
  v_abs_name = Text("ku_d_name").c_str();
  v_abs_strasse = Text("ku_d_strasse").c_str();
  v_abs_plz_ort = (Text("ku_d_plz") + " " + Text("ku_d_ort")).c_str();
}

void CardLabels() {
  if (kunden::NoAddress("ku_d_name", "ku_d_ort", " Keine Adresse angezeigt, Etikettendruck abgebrochen....")) return;
  kvlib::labels::AskCount(1, false, false);
  kvlib::labels::ClearRows();
  kvlib::labels::AppendRows(AsChosen(kunden::CardLines(LetterHead())), "", Copies());
  kvlib::labels::PrintLabels();
}

// The P.O. box is offered only when the customer has both its number and its postcode.
void CardSticker() {
  if (kunden::NoAddress("ku_d_name", "ku_d_ort", " Keine Adresse angezeigt, Paketaufkleberdruck abgebrochen...."))
    return;
  kvlib::labels::BeginSticker();
  const bool poBox = !kunden::Empty("ku_d_plzpostfach") && !kunden::Empty("ku_d_postfachnr");
  kvlib::labels::AskCount(1, poBox, false);
  kvlib::labels::AskForeignSender();
  AddressLines lines = AsChosen(kunden::CardLines(LetterHead()));
  if (v_wahl2) {
    lines.street = kvmod::labels::PoBoxStreet(Text("ku_d_postfachnr"), Text("ku_d_sprache"));
    lines.town = Text("ku_d_plzpostfach") + " " + Text("ku_d_ort");
  }
  kvlib::labels::ClearRows();
  kvlib::labels::AppendRows(lines, "", Copies());
  kvlib::labels::FinishSticker();
}

void DispatchSticker() {
  if (kunden::NoAddress("ku_d_versandname", "ku_d_versandort",
                        " Keine Versand-Adresse vorhanden, Paketaufkleberdruck abgebrochen...."))
    return;
  kvlib::labels::BeginSticker();
  kvlib::labels::AskCount(1, false, true);
  PresetSender();
  kvlib::labels::AskForeignSender();
  kvlib::labels::ClearRows();
  kvlib::labels::AppendRows(DispatchLines(), "", Copies());
  kvlib::labels::FinishSticker();
}

// Always the street address; the person first as the copies dialog last chose.
void Envelope() {
  if (kunden::NoAddress("ku_d_name", "ku_d_ort", kvlib::labels::NoAddressNotice(kvlib::labels::StickerKind::Envelope))) return;
  kvlib::labels::RecipientAddress address;
  address.lines = AsChosen(kunden::CardLines(LetterHead()));
  address.town = Text("ku_d_ort");
  address.town = address.town.empty() ? " " : address.town;  // checked above on the record
  kvlib::labels::PrintStickers(kvlib::labels::StickerKind::Envelope, address);
}

enum class Output { Labels, Stickers };
enum class Contacts { First, Every };

// What a serial run asks once: the copies and the person-first choice of the copies dialog.
struct SerialChoice {
  int copies;
  bool personFirst;
};

SerialChoice AskedOnce() { return {Copies(), v_wahl1}; }

void Append(const SerialChoice& choice, const AddressLines& lines, const std::string& postcode) {
  kvlib::labels::AppendRows(choice.personFirst ? PersonFirst(lines) : lines, postcode, choice.copies);
}

// The first contacts' names (key number + "/1Z") of a serial run's customers. A run over many
// customers reads them in one walk of the contacts instead of a query for each. A key the walk
// cannot place for sure (a "/1z" or other letter a collation may fold to "Z", a key held
// twice) is left to the customer's own query: how the key compares is the engine's, by driver
// and column (SQLite: case kept; the server: without case where an index says so; both
// without trailing blanks), and the query asks the engine itself.
class FirstContactNames {
public:
  // The selection's size is not known before its end: the queries go on until they have cost
  // what the walk would (the candidate rows counted once), then the walk answers the rest.
  std::string Of(int customer) {
    if (!m_walked) {
      if (++m_asked == kCountAt) m_walkAt = CandidateCount() / kRowsPerQuery;
      if (m_asked < kCountAt || m_asked < m_walkAt) return kunden::FirstContactName(customer);
      Walk();
      m_walked = true;
    }
    if (m_doubtful.count(customer) != 0) return kunden::FirstContactName(customer);
    const auto found = m_names.find(customer);
    return found == m_names.end() ? std::string() : found->second;
  }

private:
  // Below this many customers the queries cost less than counting the contacts.
  static constexpr long kCountAt = 20;
  // A query for one customer costs about as much as walking this many rows. Measured on
  // 2,000 customers: five rows in instructions, seven to eight in wall time (the engine's read
  // lock taken and given back at each open); ten asks fewer queries of a large selection and
  // was as fast there as eight, five a third slower.
  static constexpr long kRowsPerQuery = 10;
  static constexpr const char* kCandidates = " from PA_DATEI Where PA_D_SCHLUESSEL like '%/1%'";

  enum class Match { None, Exact, Doubtful };

  static void Select(const std::string& select) {
    SQL_Suchdatei.SetBoolProperty("active", false);
    SQL_Suchdatei.SetProperty("databasename", PartnER_DATEI.Property("databasename"));
    SQL_Suchdatei.SetProperty("sqlselect", select.c_str());
  }
  static std::string Column(const char* field) {
    SQL_Suchdatei.SetProperty("field", field);
    return kvlib::TextOf(SQL_Suchdatei.Property("fieldtext"));
  }

  static long CandidateCount() {
    Select(std::string("Select count(*) as ANZAHL") + kCandidates);
    long count = 0;
    if (!SQL_Suchdatei.BoolProperty("eof")) {
      SQL_Suchdatei.SetProperty("field", "ANZAHL");
      count = static_cast<long>(SQL_Suchdatei.FloatProperty("fieldvalue"));
    }
    SQL_Suchdatei.SetBoolProperty("active", false);
    return count;
  }

  void Walk() {
    Select(std::string("Select PA_D_SCHLUESSEL, PA_D_ANSPRECHPARTNER") + kCandidates);
    for (SQL_Suchdatei.Order("Erster"); !SQL_Suchdatei.BoolProperty("eof"); SQL_Suchdatei.Order("N\xE4" "chster")) {
      int customer = 0;
      const Match match = KeyOf(Column("PA_D_SCHLUESSEL"), customer);
      if (match == Match::None || m_doubtful.count(customer) != 0) continue;
      if (match == Match::Doubtful || !m_names.emplace(customer, Column("PA_D_ANSPRECHPARTNER")).second) {
        m_names.erase(customer);
        m_doubtful.insert(customer);
      }
    }
    SQL_Suchdatei.SetBoolProperty("active", false);
  }

  // The customer whose first-contact key this is: the number as the run spells it, "/1" and
  // "Z", trailing blanks left out as both drivers compare.
  static Match KeyOf(std::string_view key, int& customer) {
    while (!key.empty() && key.back() == ' ') key.remove_suffix(1);
    if (key.size() < 4 || key.substr(key.size() - 3, 2) != "/1") return Match::None;
    const std::string_view number = key.substr(0, key.size() - 3);
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), customer);
    if (error != std::errc() || end != number.data() + number.size() || std::to_string(customer) != number)
      return Match::None;
    const unsigned char last = static_cast<unsigned char>(key.back());
    if (last == 'Z') return Match::Exact;
    return last == 'z' || last >= 0x80 ? Match::Doubtful : Match::None;
  }

  long m_asked = 0;
  long m_walkAt = 0;
  bool m_walked = false;
  std::unordered_map<int, std::string> m_names;
  std::set<int> m_doubtful;
};

// The lines come from the selection's row, not from the card's buffer: copying every field of
// a customer costs more than its labels.
void SerialCustomer(Contacts which, const std::string& mark, const SerialChoice& choice,
                    FirstContactNames& firstContacts) {
  using kunden::SelectedText;
  const int number = kunden::SelectedNumber();
  const std::string postcode = SelectedText("KU_D_PLZ");
  AddressLines lines{SelectedText("KU_D_NAME"), SelectedText("KU_D_ABTEILUNG"), "", SelectedText("KU_D_STRASSE"),
                     postcode + " " + SelectedText("KU_D_ORT")};
  if (which == Contacts::First) {
    lines.contact = firstContacts.Of(number);
    Append(choice, lines, postcode);
    return;
  }
  const std::vector<kunden::ContactRow> contacts = kunden::AllContacts(number);
  if (contacts.empty()) Append(choice, lines, postcode);
  for (const kunden::ContactRow& row : contacts) {
    if (!mark.empty() && mark != row.mailing) continue;
    lines.contact = row.name;
    Append(choice, lines, postcode);
  }
}

bool SelectForSerial(Output output, Contacts which) {
  constexpr const char* kNotBlocked = "(KU_D_GESPERRT <> 'J' or KU_D_GESPERRT = '')";
  if (output == Output::Stickers) return kunden::SelectCustomers("Adress-Selektion f\xFCr Paketaufkleber DIN-C6", kNotBlocked);
  return kunden::SelectCustomers(which == Contacts::First
                                     ? "Adress-Selektion f\xFCr Etikettendruck (1.Partner)"
                                     : "Adress-Selektion f\xFCr Etikettendruck  (alle Ansprechpartner)",
                                 kNotBlocked);
}

void SerialRun(Output output, Contacts which) {
  if (!SelectForSerial(output, which)) return;
  std::string mark;
  if (which == Contacts::Every) {
    Call(ku_mailingjn);
    mark = kvlib::TextOf(v_alpha5.Get());
  }
  if (output == Output::Stickers) kvlib::labels::BeginSticker();
  kvlib::labels::AskCount(1, false, false);
  if (output == Output::Stickers) {
    PresetSender();
    kvlib::labels::AskForeignSender();
  }
  kunden::ShowNotice(" Einen Moment bitte, erstelle Druckdatei.... ");
  const SerialChoice choice = AskedOnce();
  FirstContactNames firstContacts;
  kvlib::lists::InPrintRows([&] {
    kvlib::labels::ClearRows();
    kunden::ForEachSelectedRow([&] { SerialCustomer(which, mark, choice, firstContacts); });
  });
  Kunden_Satz.Order("L\xF6scheFeldInhalte");
  kvlib::GL_NA_Fenster.SetVisible(false);
  if (output == Output::Labels)
    kvlib::labels::PrintLabels();
  else
    kvlib::labels::FinishSticker();
  Call(ku_neuesblatt);
}

// Labels of the dispatch addresses of selected customers with one.
void ShippingLabels() {
  if (!kunden::SelectCustomers("Adress-Selektion f\xFCr Etikettendruck - Versandadresse",
                               "(KU_D_GESPERRT <> 'J' or KU_D_GESPERRT = '') and (KU_D_VERSANDNAME <> '')"))
    return;
  kvlib::labels::AskCount(1, false, false);
  kunden::ShowNotice(" Einen Moment bitte, erstelle Druckdatei.... ");
  const SerialChoice choice = AskedOnce();
  kvlib::lists::InPrintRows([&] {
    kvlib::labels::ClearRows();
    kunden::ForEachSelectedRow([&] {
      using kunden::SelectedText;
      const std::string postcode = SelectedText("KU_D_VERSANDPLZ");
      Append(choice,
             {SelectedText("KU_D_VERSANDNAME"), SelectedText("KU_D_VERSANDABTEILUNG"),
              SelectedText("KU_D_VERSANDZUHAENDEN"), SelectedText("KU_D_VERSANDSTRASSE"),
              postcode + " " + SelectedText("KU_D_VERSANDORT")},
             postcode);
    });
  });
  Kunden_Satz.Order("L\xF6scheFeldInhalte");
  kvlib::GL_NA_Fenster.SetVisible(false);
  kvlib::labels::PrintLabels();
  Call(ku_neuesblatt);
}

}  // namespace card_labels

KV_ON(ku_kartei, ku_ml_etikettendruck, Klick) {
  card_labels::CardLabels();
  return 0;
}

KV_ON(ku_kartei, ku_b_paket, Klick) {
  card_labels::CardSticker();
  return 0;
}

KV_ON(ku_kartei, ku_ml_paketaufkleber, Klick) {
  card_labels::CardSticker();
  return 0;
}

KV_ON(ku_kartei, ku_b_versandpaketaufkleber, Klick) {
  card_labels::DispatchSticker();
  return 0;
}

KV_ON(ku_kartei, ku_ml_briefadresse_quer, Klick) {
  card_labels::Envelope();
  return 0;
}

KV_ON(ku_kartei, ku_ml_etikettenseriendruck, Klick) {
  card_labels::SerialRun(card_labels::Output::Labels, card_labels::Contacts::First);
  return 0;
}

KV_ON(ku_kartei, ku_ml_etikettenseriendruck_alle, Klick) {
  card_labels::SerialRun(card_labels::Output::Labels, card_labels::Contacts::Every);
  return 0;
}

KV_ON(ku_kartei, ku_ml_paketaufkleber_serien, Klick) {
  card_labels::SerialRun(card_labels::Output::Stickers, card_labels::Contacts::First);
  return 0;
}

KV_ON(ku_kartei, ku_ml_paketaufkleber_serien_alle, Klick) {
  card_labels::SerialRun(card_labels::Output::Stickers, card_labels::Contacts::Every);
  return 0;
}

KV_ON(ku_kartei, ku_ml_etikettendruck_versand, Klick) {
  card_labels::ShippingLabels();
  return 0;
}
