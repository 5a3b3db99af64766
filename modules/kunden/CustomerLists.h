// What the customer card's lists, sheets and turnover figures share: the notice window, amounts
// as the rounding procedure writes them, the customer selection and the print of a list model.
#pragma once

#include <string>

#include "sdk/Handles.h"

namespace kulists {

// The shared notice window with this text.
void Notice(const char* text);
void HideNotice();
// An amount rounded to two decimals with a decimal comma (gl_zahlrunden).
std::string Rounded(double value);
// A whole number as text.
std::string Whole(double value);
// A customer selection over Kunden_Datei sorted by the field; false when cancelled or empty
// (the dialog has said so).
bool SelectCustomers(const char* caption, const char* extra, const char* sortField);
// The info line the user may edit (gl_infoueberschrift) put on the model's label.
void InfoLine(const kvmod::Control& label);
// The list model of a menu entry: the right (none for 0), v_kuindex when given, the output,
// the model run through gl_reportmodell with the card's controls off; the card in front after.
void RunListModel(int right, const char* index, const char* output, const char* model, bool detach);
// A text of the query data file's current row.
std::string Column(const kvmod::DataFile& file, const char* field);
double ColumnValue(const kvmod::DataFile& file, const char* field);

}  // namespace kulists

#include "startup/Procedure.h"

// The commodity-group figures (CommodityGroups.cpp).
KV_EXTERN_PROCEDURE(ku_warengruppen_umsatz);
KV_EXTERN_PROCEDURE(ku_fullservicecode_umsatz);
KV_EXTERN_PROCEDURE(ku_warengruppen_allegruppen);
KV_EXTERN_PROCEDURE(ku_warengruppen_kundengruppen);
KV_EXTERN_PROCEDURE(ku_warengruppen_eine_fagruppe);
KV_EXTERN_PROCEDURE(ku_warengruppenjournal);
KV_EXTERN_PROCEDURE(ku_warengruppenumsatzstatistik);
// The document lists (DocumentLists.cpp).
KV_EXTERN_PROCEDURE(ku_suchen_fa_gruppe);
KV_EXTERN_PROCEDURE(ku_suchen_fa_nr);
KV_EXTERN_PROCEDURE(ku_suchen_an_gruppe);
// The customer sheet's print (Sheets.cpp).
KV_EXTERN_PROCEDURE(ku_karteiblatt);
