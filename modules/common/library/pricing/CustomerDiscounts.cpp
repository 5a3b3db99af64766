// A customer's discount rows: their key, and their save through Rabatt_Datei and Rabatt_Satz.
#include "library/pricing/CustomerDiscounts.h"

#include "library/LibraryHandles.h"
#include "library/Notices.h"
#include "library/ProtabRow.h"
#include "library/Transaction.h"
#include "library/pricing/PriceRules.h"

using namespace kvmod;

namespace kvlib::pricing {

namespace {

// Saves the discount row entered in Rabatt_Satz for one customer. The kind picks the fields, the
// type and the message; the row is then completed in the buffer, keyed by customer and item, and
// written in a transaction, and the buffer is emptied for the next entry.
struct KindFields {
  const char* item;   // the field the dialog enters
  const char* other;  // the identifier of the other kind, emptied
  const char* type;
  const char* missing;
};

const KindFields& FieldsOf(CustomerDiscountKind kind) {
  static constexpr KindFields kGroup{"rb_warengruppe", "rb_artikelnummer", "KW", "Keine Warengruppe eingegeben... "};
  static constexpr KindFields kArticle{"rb_artikelnummer", "rb_warengruppe", "KA", "Keine Artikelnummer eingegeben... "};
  return kind == CustomerDiscountKind::Group ? kGroup : kArticle;
}

}  // namespace

void ClearDiscountEntry() {
  Rabatt_Satz.Order("L\xF6scheFeldInhalte");
  for (const char* number : {"rb_rabatt1", "rb_rabatt2", "rb_rabatt3", "rb_preis"}) Rabatt_Satz[number].SetFloat(0);
}

bool SaveCustomerDiscount(CustomerDiscountKind kind, int customer) {
  const KindFields& fields = FieldsOf(kind);
  const std::string item = TextOf(Rabatt_Satz[fields.item].Text());
  // Checked before the buffer is changed, so a refused entry stays in Rabatt_Satz as it was typed.
  if (item.empty()) {
    Message(fields.missing);
    return false;
  }
  Rabatt_Satz["rb_kundennummer"].SetInt(customer);
  kvsystem.Order("NULL RB_LIEFERANTENNUMMER");
  // A row names either a group or an article, so whatever the buffer still holds for the other
  // kind must not be stored.
  Rabatt_Satz[fields.other].SetText("");
  Rabatt_Satz["rb_rabatttyp"].SetText(fields.type);
  Rabatt_Satz["rb_schluessel"].SetText(DiscountRowKey(customer, item).c_str());
  Rabatt_Satz.Order("LeereStack");
  // Open, so that its database is there for the transaction.
  Rabatt_Datei.SetBoolProperty("active", true);
  Rabatt_Datei.SetIndexName("RB_SCHLUESSEL");
  // Read fills Rabatt_Satz with the stored row, so the entry is put aside first; LeseStack brings
  // it back before Write, which would otherwise store the old values again.
  Rabatt_Satz.Order("SchreibeStack");
  InTransaction(TextOf(Rabatt_Datei.Property("databasename")), [] {
    if (Rabatt_Datei.Read(Rabatt_Satz).eindeutig()) {
      Rabatt_Datei.Delete(Rabatt_Satz);
      Rabatt_Satz.Order("LeseStack");
    }
    Rabatt_Datei.Write(Rabatt_Satz);
  });
  ClearDiscountEntry();
  return true;
}

}  // namespace kvlib::pricing
