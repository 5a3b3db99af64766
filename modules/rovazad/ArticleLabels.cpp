// The price-marking labels of the shown document's positions after it was printed: the
// layout of the system row's setting, the skip dialog for a partly used sheet (layouts 1 and
// 2, the card disabled meanwhile), the print-field rows packed by the labels area's rules
// (library/labels/ArticleLabelRules.h), and the print of the label sheet on the labels'
// channel. The table is emptied and the rows of one run written in one transaction of the
// local alias, after the dialog.
#include <cmath>
#include <string>
#include <vector>

#include "Rovazad.h"
#include "kvjet/Rovazad.h"
#include "library/LibraryHandles.h"
#include "library/ProtabRow.h"
#include "library/Transaction.h"
#include "library/labels/ArticleLabelRules.h"
#include "sdk/Globals.h"

using namespace kvmod;
using kvmod::labels::LabelPosition;

KV_EXTERN_PROCEDURE(gl_stand_etikettartikel);
KV_EXTERN_PROCEDURE(gl_stand_artikeletikett_2);
KV_EXTERN_PROCEDURE(gl_stand_artikeletikett_3);
KV_EXTERN_PROCEDURE(gl_etikettensprung);
KV_EXTERN_PROCEDURE(fa_artikeletikett_1);
KV_EXTERN_PROCEDURE(fa_artikeletikett_2);
KV_EXTERN_PROCEDURE(fa_artikeletikett_3);

namespace articlelabels {

void SystemOrder(const std::string& order) { SetProperty("order", kvlib::kvsystem, order.c_str()); }

// A value of the system row; 0 when the row is missing.
double SystemValue(const char* field) {
  kvlib::ProtabVisit visit;
  return visit.Position(5) ? visit.Value(field) : 0;
}

struct OrderPosition {
  LabelPosition label;
  int number = 0;
  std::string date;
};

// The fields of the data file's current row, read there: a read into the card's position
// record would lay the card's bound memo and edits out again for every position.
std::string RowText(kv4::Component* file, const char* field) {
  SetProperty("field", file, field);
  return rovazad::Text(GetProperty("fieldtext", file));
}
double RowValue(kv4::Component* file, const char* field) {
  SetProperty("field", file, field);
  return GetFloatProperty("fieldvalue", file);
}

// The document's positions from the first to the last. The card's position record holds the
// last of them afterwards, as a walk reading each one into it leaves it.
std::vector<OrderPosition> Positions() {
  std::vector<OrderPosition> positions;
  Call(fa_database_posbereich);
  kv4::Component* file = GetCompPointer(v_datendatei.Get());
  SetProperty("order", file, "Erster");
  while (GetBoolProperty("eof", file) != 1) {
    OrderPosition p;
    p.label = {RowText(file, "FA_D_POSARTIKELNUMMER"), RowText(file, "FA_D_POSBEZEICHNUNG"),
               RowValue(file, "FA_D_POSPREIS"), RowValue(file, "FA_D_POSSTUECKZAHL")};
    p.number = static_cast<int>(RowValue(file, "FA_D_POSNUMMER"));
    p.date = RowText(file, "FA_D_POSDATUM");
    positions.push_back(std::move(p));
    SetProperty("order", file, "Nächster");
  }
  // The walk's last step leaves the file on the last row with eof set, where a move to the
  // last row and on past it would leave it too.
  if (!positions.empty()) SetProperty("order", file, "LeseIn RovazadPOS_Satz");
  if (rovazad::NoSql()) RovazadPOS_Datei.SetProperty("range", "");
  return positions;
}

std::vector<LabelPosition> Labels(const std::vector<OrderPosition>& positions) {
  std::vector<LabelPosition> labels;
  for (const OrderPosition& p : positions) labels.push_back(p.label);
  return labels;
}

void NewRow(int index) {
  SetProperty("order", kvlib::DruckFeld_Satz, "LöscheFeldInhalte");
  SetIntField("pr_feldindex", index);
}
void WriteRow() { SetProperty("order", kvlib::DruckFeld_Datei, "SchreibeNeuAus Druckfeld_Satz"); }
void SetField(const std::string& field, const std::string& value) { SetCharField(field.c_str(), value.c_str()); }
void SetValue(const std::string& field, double value) { SetFloatField(field.c_str(), value); }

// Steps 1 and 2 of a run: the sheet loaded and laid out. The print-field table is emptied in
// the rows' transaction (WriteRows), one commit for the whole table.
void BeginRun(const char* form, kv4::Procedure layout) {
  SystemOrder(std::string("Lade ") + form);
  Call(layout);
  SetProperty("indexname", kvlib::DruckFeld_Datei, "PR_Feldindex");
}

void EmptyTable() { KVDelete(kvlib::DruckFeld_Datei, nullptr, " "); }

// The run's steps from the layout to the written rows: the table emptied and the rows written
// in one transaction of the local alias. A run that fails on the way leaves the table empty,
// as one whose emptying came first, not holding the last run's rows.
template <class Steps, class Rows>
void WriteRows(Steps before, Rows rows) {
  try {
    before();
    kvlib::InTransaction("TOVLOKAL", [&] {
      EmptyTable();
      rows();
    });
  } catch (const kv4::ServiceError&) {
    // The failure goes on to the error box; an emptying that fails too adds nothing to it.
    try {
      EmptyTable();
    } catch (const kv4::ServiceError&) {
    }
    throw;
  }
}

// The skip dialog with the card disabled: the count of labels or rows to skip (v_druckanzahl).
int AskSkip(bool singleLabels) {
  SystemOrder("Lade GL_Etikettensprung");
  fa_kartei.SetEnabled(false);
  kv4::Component* caption = GetCompPointer("t_druckanzahl");
  if (singleLabels) SetProperty("caption", caption, "Etiketten überspringen");
  Call(gl_etikettensprung);
  if (singleLabels) SetProperty("caption", caption, "Reihen überspringen");
  fa_kartei.SetEnabled(true);
  SystemOrder("Lösche GL_Etikettensprung");
  return v_druckanzahl.Get() > 0 ? v_druckanzahl.Get() : 0;
}

// One empty row for each label or row skipped, numbered from 1.
void WriteSkipped(int count) {
  for (v_druckzaehler = 1; v_druckzaehler.Get() <= count; v_druckzaehler = v_druckzaehler.Get() + 1) {
    NewRow(v_druckzaehler.Get());
    WriteRow();
  }
}

// Step 6: the print on the labels' channel, or with the dialog when none is set.
void Print(const char* report) {
  kv4::Component* component = GetCompPointer(report);
  SetBoolProperty("displayprintdialog", component, 1);
  const std::string channel = rovazad::Text(v_druckkanal_auszeichnung.Get());
  if (!channel.empty()) {
    SetBoolProperty("displayprintdialog", component, 0);
    SetProperty("device", component, channel.c_str());
  }
  SetProperty("state", component, v_ausgabe.Get());
}

// Step 7: the sheet deleted, the table's index back, the firm line emptied.
void EndRun(const char* form) {
  SystemOrder(std::string("Lösche ") + form);
  SetProperty("indexname", kvlib::DruckFeld_Datei, "PR_FeldIndex");
  v_suchzeichen = "";
}

std::string Currency() { return rovazad::Text(Rovazad_Satz["fa_d_waehrung"].Text()); }

}  // namespace articlelabels

using namespace articlelabels;

KV_PROCEDURE(fa_artikeletikett) {
  const int layout = kvmod::labels::ArticleLabelLayout(SystemValue("PROTAB_ZAHL35"));
  Call(layout == 2 ? fa_artikeletikett_2 : layout == 3 ? fa_artikeletikett_3 : fa_artikeletikett_1);
  return 0;
}

// Strips of v_zahl2 labels; the strips' numbers go on after the skipped rows', which share
// the empty key with them.
KV_PROCEDURE(fa_artikeletikett_1) {
  BeginRun("GL_ArtikelEtikett", gl_stand_etikettartikel);
  std::vector<kvmod::labels::LabelStrip> strips;
  int skipped = 0;
  WriteRows([&] {
    strips = kvmod::labels::StripsOf(Labels(Positions()), v_zahl2.Get());
    skipped = AskSkip(false);
  }, [&] {
    WriteSkipped(skipped);
    int index = skipped;
    for (const kvmod::labels::LabelStrip& strip : strips) {
      NewRow(++index);
      SetField("pr_alpha8", Currency());
      for (int c = 1; c <= 7; ++c) {
        SetField("pr_alpha" + std::to_string(c), strip.text[static_cast<std::size_t>(c - 1)]);
        SetValue("pr_num" + std::to_string(c), strip.price[static_cast<std::size_t>(c - 1)]);
      }
      WriteRow();
    }
  });
  Print("artikel_etiketten_report");
  EndRun("GL_ArtikelEtikett");
  return 0;
}

KV_PROCEDURE(fa_artikeletikett_2) {
  BeginRun("GL_ArtikelEtikett_2", gl_stand_artikeletikett_2);
  std::vector<OrderPosition> positions;
  int skipped = 0;
  WriteRows([&] {
    positions = Positions();
    skipped = AskSkip(true);
  }, [&] {
    WriteSkipped(skipped);
    for (const OrderPosition& p : positions) {
      NewRow(p.number);
      SetField("pr_alphaindex", p.label.article);
      SetField("pr_alpha1", p.label.article);
      SetField("pr_alpha8", Currency());
      SetValue("pr_num1", p.label.price);
      SetField("pr_alpha2", kvmod::labels::LabelDescription(p.label.description));
      SetField("pr_alpha3", kvmod::labels::TwoDigitYear(p.date));
      WriteRow();
    }
  });
  SetProperty("indexname", kvlib::DruckFeld_Datei, "PR_AlphaIndex");
  Print("artikel_etiketten_report2");
  EndRun("GL_ArtikelEtikett_2");
  return 0;
}

namespace articlelabels {

struct SlotFields {
  const char* article;
  const char* description;
  const char* quantities[3];
  const char* prices[3];
};
constexpr SlotFields kSlots[3] = {
    {"pr_alphaindex", "pr_alpha2", {"pr_zahl1", "pr_zahl2", "pr_zahl3"}, {"pr_num1", "pr_num2", "pr_num3"}},
    {"pr_alpha4", "pr_alpha5", {"pr_waehrung4", "pr_waehrung5", "pr_waehrung6"}, {"pr_num4", "pr_num5", "pr_num6"}},
    {"pr_alpha7", "pr_alpha1", {"pr_waehrung7", "pr_waehrung8", "pr_waehrung9"}, {"pr_num7", "pr_num8", "pr_num9"}},
};

}  // namespace articlelabels

KV_PROCEDURE(fa_artikeletikett_3) {
  BeginRun("GL_ArtikelEtikett_3", gl_stand_artikeletikett_3);
  std::vector<kvmod::labels::ArticleRow> rows;
  WriteRows([&] {
    // The system row is read through a visit that puts the card's row back afterwards.
    const int copies = kvmod::labels::LabelsPerPosition(SystemValue("PROTAB_ZAHL36"));
    rows = kvmod::labels::ArticleRowsOf(Labels(Positions()), v_zahl2.Get(), copies);
  }, [&] {
    // Every row sets the same fields, so the record is emptied once, before the first.
    if (!rows.empty()) SetProperty("order", kvlib::DruckFeld_Satz, "LöscheFeldInhalte");
    const std::string currency = Currency();
    int index = 0;
    for (const kvmod::labels::ArticleRow& row : rows) {
      SetIntField("pr_feldindex", ++index);
      SetField("pr_alpha8", currency);
      for (std::size_t c = 0; c < 3; ++c) {
        const kvmod::labels::ArticleSlot& slot = row[c];
        SetField(kSlots[c].article, slot.article);
        SetField(kSlots[c].description, slot.description);
        for (int r = 0; r < 3; ++r) {
          SetValue(kSlots[c].quantities[r], slot.quantity);
          SetValue(kSlots[c].prices[r], slot.price);
        }
      }
      WriteRow();
    }
  });
  SetProperty("order", kvlib::DruckFeld_Datei, "Auffrischen");
  SetProperty("indexname", kvlib::DruckFeld_Datei, "PR_AlphaIndex");
  for (int c = 1; c <= 3; ++c)
    for (const char* stem : {"td_stueck1", "td_preis1", "td_stueck3", "td_preis3"})
      SetBoolProperty("visible", GetCompPointer((stem + std::to_string(c)).c_str()), 0);
  Print("artikel_etiketten_report3");
  EndRun("GL_ArtikelEtikett_3");
  return 0;
}
