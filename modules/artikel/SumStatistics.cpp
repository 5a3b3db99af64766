// The article sum statistics, the report model AK_Statistik_Summenliste that gl_reportmodell
// starts: the order positions the user selects, sorted by article number, summed per run of
// positions with the same article number (upper and lower case alike) into PR_STATI.db and
// printed in the order of "ST_D_Alpha1". Quotations, cancelled and pro-forma documents and
// positions settled by later deliveries add nothing.
#include <string>

#include "Artikel.h"
#include "StatisticsRules.h"
#include "kvjet/Artikel.h"
#include "library/DataFiles.h"
#include "library/LibraryHandles.h"
#include "library/Procedures.h"
#include "library/article/ArticleIndex.h"
#include "library/lists/ListRun.h"
#include "sdk/Globals.h"
#include "startup/Str.h"

using namespace kvmod;
namespace st = artikel::statistics;

namespace artikel::sums {

std::string Text(const char* text) { return kvlib::TextOf(text); }

std::string Selected(const char* field) {
  SQL_Selektdatei.SetProperty("field", field);
  return Text(SQL_Selektdatei.Property("fieldtext"));
}

double SelectedNumber(const char* field) {
  SQL_Selektdatei.SetProperty("field", field);
  return SQL_Selektdatei.FloatProperty("fieldvalue");
}

std::string UpperCase(const std::string& text) {
  TextManager.SetProperty("text", text.c_str());
  TextManager.Order("SchreibeGross");
  return Text(TextManager.Property("text"));
}

std::string PlainText(const std::string& text) {
  v_zahltext = text.c_str();
  Call(gl_nurascii);
  return Text(v_zahltext.Get());
}

double Rounded(double value) {
  v_rundung = value;
  Call(gl_zahlrunden);
  return v_rundung;
}

// The article's row as the positions of one group build it.
struct Group {
  std::string number, designation;
  long long quantity = 0;
  double amount = 0;
  bool counted = false;
};

void WriteGroup(const Group& g) {
  Statistik_Satz.Order("LöscheFeldInhalte");
  Statistik_Satz["st_d_alpha1"].SetText(g.number.c_str());
  Statistik_Satz["st_d_alpha2"].SetText(g.designation.c_str());
  Statistik_Satz["st_d_zahl1"].SetInt(static_cast<int>(g.quantity));
  Statistik_Satz["st_d_num2"].SetFloat(g.amount);
  // Rounded, so that a sum a hair below a cent does not show one cent less.
  v_rundung = g.amount;
  Call(gl_zahlrunden);
  Statistik_Satz["st_d_alpha3"].SetText(v_zahltext.Get());
  Statistik_Datei.Order("SchreibeNEUAus Statistik_Satz");
  Statistik_Satz.Order("LöscheFeldInhalte");
}

// The designation of the position's article, or its own text made plain.
std::string Designation(const std::string& number, const std::string& positionText) {
  SetCharField("ak_d_nummer", number.c_str());
  if (!kvlib::article::PositionByNumber()) return PlainText(positionText);
  Artikel_Datei.SetProperty("field", "AK_D_ARTIKELBEZEICHNUNG");
  return Text(Artikel_Datei.Property("fieldtext"));
}

void SumPositions() {
  std::string previousKey;
  Group group;
  for (SQL_Selektdatei.Order("Erster"); !SQL_Selektdatei.BoolProperty("eof"); SQL_Selektdatei.Order("Nächster")) {
    artikel::AdvanceProgress();
    const double rate = SelectedNumber("FA_D_POSWAEHRUNGSKURS");
    const std::string number = Selected("FA_D_POSARTIKELNUMMER");
    int form = static_cast<int>(st::Whole(SelectedNumber("FA_D_POSFORMULARNR")));
    const long long quantity = st::Whole(SelectedNumber("FA_D_POSSTUECKZAHL"));
    double amount = SelectedNumber("FA_D_POSSUMME");
    const std::string text = Selected("FA_D_POSBEZEICHNUNG");
    if (st::Settled(text)) form = 17;
    const std::string designation = Designation(number, text);
    if (rate != 1) amount = Rounded(amount * rate);
    const std::string key = UpperCase(st::SumGroupKey(number));
    if (key != previousKey && !previousKey.empty() && group.counted) {
      WriteGroup(group);
      group = Group{};
    }
    if (st::CountsInSums(form)) {
      group.quantity += quantity;
      group.amount += amount;
      group.number = number;
      group.designation = designation;
      group.counted = true;
    }
    previousKey = key;
  }
  if (group.counted) WriteGroup(group);
}

// The exports, inside the namespace so that a unity build keeps the helpers apart.

KV_PROCEDURE(ak_statistik_summenliste) {
  FP_MSBF_Filter.Order("schreibeIn SichtbareFelder von RovazadPOS_Datei");
  if (!kvlib::lists::Select({"Selektion für Artikelstatistik", "(FA_D_POSARTIKELNUMMER <> '')", "RovazadPOS_Datei",
                             "FA_D_POSARTIKELNUMMER asc", "FA_D_POSARTIKELNUMMER"}))
    return 0;
  Call(gl_infoueberschrift);
  AK_Statistik_Summenliste.td_infozeile.SetCaption(v_listeninhalt.Get());
  kvlib::EnsureActive(Statistik_Datei);
  Statistik_Datei.DeleteAll();
  Statistik_Satz.Order("BedienelementeAbschalten");
  Statistik_Satz.Order("LöscheFeldInhalte");
  Statistik_Datei.SetIndexName("ST_D_Alpha1");
  artikel::Notice(" Einen Moment bitte, errechne Artikelstatistikdaten.... ");
  SumPositions();
  AK_Statistik_Summenliste.t_summeninfo.SetCaption(Cat("Gesamtsumme ", v_landeswaehrung.Get()));
  kvlib::lists::Print(AK_Statistik_Summenliste.ak_statistik_summen_report.Get(), Statistik_Satz);
  kvlib::GL_NA_Fenster.SetVisible(false);
  Statistik_Satz.Order("BedienelementeAnschalten");
  return 0;
}

}  // namespace artikel::sums
