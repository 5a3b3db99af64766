// gm_bonitaet: the customer's open documents of Rovazad_Datei added up against the credit
// limit (CreditRules.h); the current document blocked when the limit is exceeded, blocked
// documents released, with a mail to their clerks, when the customer has room again. A
// document that comes within the limit again is stored unblocked at once, as a block is.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "library/ProtabRow.h"
#include "library/credit/CreditCheck.h"
#include "library/credit/CreditRules.h"
#include "library/search/SearchServices.h"
#include "startup/Str.h"

using namespace kvmod;
using kvlib::search::TextField;
using kvlib::search::TextProperty;

namespace kvlib::credit {
namespace {

// Reads a customer's open documents through the shared SQL_Datei, weighs them against
// ku_d_bonitaet and keeps the block state in step between FA_DATEI and the field fa_d_code3.
// CheckOrderDocument fills the fields that gm_bonitaet then works from, so limit, mode and label
// travel through global fields and not as arguments. Every statement takes over SQL_Datei, so the
// rows of a select are collected in a vector before anything else runs. The progress component is
// set at the start of gm_bonitaet and stays in place for the helpers.
kv4::Component* g_progress = nullptr;

// A null colour or caption leaves that property as it is; without a component the call does
// nothing.
void Progress(const char* colour, const char* caption = nullptr) {
  if (g_progress == nullptr) return;
  if (colour != nullptr) SetProperty("font_farbe", g_progress, colour);
  if (caption != nullptr) SetProperty("caption", g_progress, caption);
}

// A statement through SQL_Datei on the documents' database: "sqlselect" or "sqlexec".
void OnDocuments(const char* property, const std::string& statement) {
  // The query is closed before its database and statement change, as SQL_Datei may still hold the
  // rows of the previous select.
  SetBoolProperty("active", kvlib::SQL_Datei, 0);
  SetProperty("databasename", kvlib::SQL_Datei, GetProperty("databasename", kvlib::Rovazad_Datei));
  SetProperty(property, kvlib::SQL_Datei, statement.c_str());
}
void Select(const std::string& statement) { OnDocuments("sqlselect", statement); }
void Execute(const std::string& statement) { OnDocuments("sqlexec", statement); }

double Number(const char* field) {
  SetProperty("field", kvlib::SQL_Datei, field);
  return GetFloatProperty("fieldvalue", kvlib::SQL_Datei);
}

std::string Text(const char* field) {
  SetProperty("field", kvlib::SQL_Datei, field);
  return TextProperty("fieldtext", kvlib::SQL_Datei);
}

// The text manager converts its own text in place, so the three steps have to stay in this order.
std::string UpperCased(const std::string& text) {
  SetProperty("text", kvlib::TextManager, text.c_str());
  SetProperty("order", kvlib::TextManager, "SchreibeGross");
  return TextProperty("text", kvlib::TextManager);
}

bool RowsAtEnd() { return GetBoolProperty("eof", kvlib::SQL_Datei) != 0; }
void NextDocumentRow() { SetProperty("order", kvlib::SQL_Datei, "N\xE4" "chster"); }

// The terms are upper-cased here because ExemptTerms looks for upper-case words and compares case.
OpenDocument RowDocument() {
  return {Number("FA_D_SUMME"), Number("FA_D_AKontozahlung"), UpperCased(Text("FA_D_ZAHLUNGSBEDINGUNGEN")),
          Text("FA_D_STATUSVORGANG"), Number("FA_D_Code3")};
}

// Number fields are read as floating point; the cut gives the statements a whole number.
std::int64_t WholeField(const char* name) { return static_cast<std::int64_t>(std::trunc(GetFloatField(name))); }

// Every blocked document of the customer released; the clerks of those that count get a mail.
void ReleaseBlocked(std::int64_t customer) {
  kvlib::search::ShowNotice(" Gebe gesperrte Auftr\xE4ge frei.... ");
  struct Mail {
    std::string clerk;
    std::string text;
  };
  std::vector<Mail> mails;
  Select(BlockedDocumentsStatement(customer));
  for (SetProperty("order", kvlib::SQL_Datei, "Erster"); !RowsAtEnd(); NextDocumentRow()) {
    const OpenDocument document = RowDocument();
    // Exempt documents only miss the mail: the update below releases them with the others.
    if (ExemptStatus(document.status) || ExemptTerms(document.upperTerms)) continue;
    mails.push_back({Text("FA_D_Sachbearbeiter"), ReleaseMail(Text("FA_D_Nummer"), Text("FA_D_Name"))});
  }
  // The mails use the search file of their own; the rows were read to the end first.
  for (const Mail& mail : mails) {
    SetCharField("v_zahltext", mail.clerk.c_str());
    SetCharField("v_universal_alpha", mail.text.c_str());
    Call(gl_tovmail_senden);
  }
  // The select above finds its rows by code 55, which this update replaces, so it must not run
  // before the rows are read.
  Execute(ReleaseStatement(customer));
  Progress(nullptr, " Bonit\xE4t o.k., alle Vorg\xE4nge freigegeben....");
  kvlib::search::HideNotice();
}

}  // namespace
}  // namespace kvlib::credit

using namespace kvlib::credit;

KV_PROCEDURE(gm_bonitaet) {
  // The label's name is read first, since ReleaseBlocked later puts a clerk into the same field
  // v_zahltext.
  g_progress = kvlib::ProgramComponent(TextField("v_zahltext").c_str());
  Progress("faRot", " Pr\xFC" "fe Kundenbonit\xE4t, einen Moment bitte....");
  kvlib::search::SystemOrder("NachrichtenAbarbeiten");
  // The mode has to be taken before any branch below overwrites fa_d_code3 with the result.
  const Mode mode = ModeOf(GetIntField("fa_d_code3"));
  const std::int64_t customer = WholeField("fa_d_kundennummer");
  const std::string statement = OpenDocumentsStatement(customer);
  SetCharField("v_universal_alpha", statement.c_str());
  Select(statement);
  // Without open documents there is nothing to add up or release in any mode; only the field is
  // reset, no row is updated.
  if (RowsAtEnd()) {
    Progress("faHellblau", " Bonit\xE4t o.k. da keine offenen Auftr\xE4ge vorhanden...");
    SetIntField("fa_d_code3", 0);
    return 0;
  }
  std::vector<OpenDocument> documents;
  for (SetProperty("order", kvlib::SQL_Datei, "Erster"); !RowsAtEnd(); NextDocumentRow()) documents.push_back(RowDocument());
  const Burden burden = AddUp(documents, mode);
  Progress("faHellblau");
  // A limit of 5000 with 6200 open leaves -1200 and blocks; a leeway of exactly 0 still passes.
  const double leeway = GetFloatField("ku_d_bonitaet") - burden.open;
  const std::string currency = TextField("v_landeswaehrung");
  if (mode != Mode::Release) {
    if (leeway < 0) {
      SetProperty("caption", kvlib::Haupt_Dialog1, ExceededMessage(kvlib::TextOf(FloatToStr(leeway)), currency).c_str());
      Call(gl_okmeldung);
      // The block goes to the table and to the field, so that the document in memory agrees with
      // its stored row.
      Execute(BlockStatement(WholeField("fa_d_nummer")));
      SetIntField("fa_d_code3", kBlocked);
      SetCharField("v_alpha5", "SOD\xC4");
      return 0;
    }
    Progress(nullptr, LeewayCaption(kvlib::TextOf(FloatToStr(leeway)), currency).c_str());
    // A document that was blocked before is only unblocked itself; the customer's other blocked
    // documents are not touched in this run.
    if (mode == Mode::Blocked) {
      Execute(UnblockStatement(WholeField("fa_d_nummer")));
      SetIntField("fa_d_code3", 0);
      SetCharField("v_fa_statuspositionen", "GE\xC4NDERT");
      return 0;
    }
  }
  // A negative leeway gets here in release mode only, as the other modes have returned above.
  if (leeway < 0) {
    Progress(nullptr, " Keine ausreichende Bonit\xE4t, keine Freigabe ....");
  } else if (SomethingToRelease(burden.codes)) {
    // One blocked document alone gives the sum 55. In a normal check AddUp has already taken those
    // codes out.
    ReleaseBlocked(customer);
  } else {
    Progress(nullptr, " Bonit\xE4t o.k., keine gesperrten Auftr\xE4ge vorhanden ....");
  }
  return 0;
}

namespace kvlib::credit {

void CheckOrderDocument(const char* progressLabel) {
  // The limit starts at 0, so a customer who is not found leaves the check not applicable.
  SetFloatField("ku_d_bonitaet", 0);
  const int mode = GetIntField("fa_d_code3");
  // The field is cleared for the early return below; the saved mode goes back into it just before
  // the check runs.
  SetIntField("fa_d_code3", 0);
  const double customer = GetFloatField("fa_d_kundennummer");
  SetFloatField("ku_d_nummer", customer);
  SetProperty("indexname", Kunden_Datei, "KU_D_NUMMER");
  SetProperty("order", Kunden_Datei, "FindePassenden Kunden_Satz");
  SetProperty("field", Kunden_Datei, "KU_D_NUMMER");
  // The row the search stops at counts only if its number is exactly the customer's; otherwise
  // another customer's limit could be taken.
  if (GetBoolProperty("eof", Kunden_Datei) == 0 && GetFloatProperty("fieldvalue", Kunden_Datei) == customer) {
    SetProperty("field", Kunden_Datei, "KU_D_BONITAET");
    SetFloatField("ku_d_bonitaet", GetFloatProperty("fieldvalue", Kunden_Datei));
  }
  if (!CheckApplies(GetFloatField("ku_d_bonitaet"), GetIntField("fa_d_formularnr"), TextField("fa_d_statusvorgang"),
                    UpperCased(TextField("fa_d_zahlungsbedingungen")))) {
    // The document leaves unblocked, and is stored so.
    Execute(UnblockStatement(WholeField("fa_d_nummer")));
    return;
  }
  SetIntField("fa_d_code3", mode);
  // gm_bonitaet takes no arguments and finds the label through this field.
  SetCharField("v_zahltext", progressLabel);
  Call(gm_bonitaet);
}

}  // namespace kvlib::credit
