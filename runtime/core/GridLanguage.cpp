#include "core/GridLanguage.h"

#include "vcl/GridTexts.h"

namespace kv {

void SetGermanGridTexts() {
  vcl::GridTexts& t = vcl::GridIntl();
  t.BtnViewSummary = "&Übersicht";
  t.BtnViewSummaryHint = "Übersicht für Suchkriterium anzeigen";
  t.BtnNewSearch = "&Neue Suche";
  t.BtnNewSearchHint = "Neue Suche starten";
  t.FieldOrderLabel = "Feldreihenfolge";
  t.FieldOrderHint = "Felder alphabetisch oder logisch sortieren";
  t.AlphabeticLabel = "Al&phabet.";
  t.LogicalLabel = "Lo&gisch";
  t.AllFieldsLabel = "A&lle";
  t.SearchedFieldsLabel = "Ge&filtert";
  t.StartingRangeLabel = "Bereichs&beginn";
  t.EndingRangeLabel = "Bereichs&ende";
  t.StartingRangeHint = "Anfangswert für Feld eingeben";
  t.EndingRangeHint = "Endwert für Feld eingeben";
  t.BtnClearMin = t.BtnClearMax = t.BtnClearFilterValue = "&Leeren";
  t.BtnClearMinHint = "Anfangswert für Feld löschen";
  t.BtnClearMaxHint = "Endwert für Feld löschen";
  t.BtnClearFilterValueHint = "Filterwert für aktuelles Feld löschen";
  t.ByValueLabel = "nach &Wert";
  t.ByRangeLabel = "nach Be&reich";
  t.FieldValueLabel = "Feld&inhalt";
  t.SearchTypeLabel = t.SummarySearchLabel = "Suchtyp";
  t.SearchTypeHint = "Legen Sie fest, wie der Feldinhalt verglichen werden soll";
  t.MatchExactLabel = "genaue &Suche";
  t.MatchStartLabel = "S&uche am Anfang";
  t.MatchAnyLabel = "Su&che irgendwo";
  t.CaseSensitiveLabel = "Groß-/Klein";
  t.CaseSensitiveHint = "Groß-/Kleinschreibung berücksichtigen";
  t.SummaryFieldLabel = "Feld";
  t.SummaryValueLabel = "Wert";
  t.FieldsLabel = "Felder";
  t.ValueRangeTabHint = "Suchen nach Wert oder Bereich";
  t.AllSearchedTabHint = "Alle Felder oder nur aktuelle Filterfelder anzeigen";
  t.SearchCharLabel = t.SearchCharShortLabel = "Suchzeichen";
  t.SearchByLabel = "Suche nach";
  t.StatusRecLabel = "Satz #";
  t.StatusOfLabel = "von";
  t.SearchCharHint = "Zeichen für Zuwachssuche eingeben";
  t.SearchByHint = "Zuwachssuch- und sortierreihenfolge";
  t.wwDBGridDiscardChanges = "Änderungen am Datensatz verwerfen?";
  t.PictureValidateError = "Ungültige Zeichen. Feld: ";
  t.LocateNoMatches = "Keine Übereinstimmung gefunden";
  t.LocateNoMoreMatches = "Keine weitere Übereinstimmung gefunden";
  t.MemoChangesWarning = "Sind Sie sicher, daß Sie die letzten Änderungen nicht speichern möchten?";
  t.FilterDlgNoCriteria = "Es sind keine Filterkriterien ausgewählt";
  t.OKCancelBitmapped = true;
  t.BtnOKCaption = "&OK";
  t.BtnCancelCaption = "&Abbruch";
}

}  // namespace kv
