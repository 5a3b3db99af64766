// The bill of materials of an article as the discount table RB_DATEI keeps it: one row of type
// "AS" per component, the composed article's number in RB_WARENGRUPPE, the component's in
// RB_ARTIKELNUMMER and its quantity per piece in RB_RABATT3. One level only: a component's own
// bill of materials is not read. The quantity rules of booking and listing are ArticleRules'.
//
//   for (const kvlib::article::ComponentLine& line : kvlib::article::BillOfMaterials(number)) …
#pragma once

#include <map>
#include <string>
#include <vector>

namespace kvlib::article {

struct ComponentLine {
  std::string number;
  double perUnit = 0;
};

// The rows of `article` in the order of their key, through SQL_Datei on the discount table's
// database; with v_alias_artikel set, Rabatt_Datei is given that alias for the query and
// v_alias_s_name again afterwards.
std::vector<ComponentLine> BillOfMaterials(const std::string& article);
// The same for many articles in few queries: the rows by composed article (one without a bill
// of materials is not in the map).
std::map<std::string, std::vector<ComponentLine>> BillsOfMaterials(const std::vector<std::string>& articles);

// The purchase prices ak_d_ekpreis1..8 of the article in Artikel_Satz recomputed from its
// components when the card saves it: each component found in the article table (not the
// article itself) adds its first and second purchase prices, converted into the article's
// price unit and purchase currency, times its rounded quantity. Without any such component
// the prices stay as they are. ak_d_nummer and ak_d_artikelindex are restored; Artikel_Datei
// is left on the last component looked up.
void RollUpPurchasePrices();

// A renamed article's rows on the discount table's database: its own bill goes to the new
// number and rows naming it as a component name the new number, each key rebuilt; where a
// rebuilt key is there already, that row stays and the moved one goes. Numbers compare without
// regard to letter case. Runs inside the caller's transaction.
void MoveBillOfMaterials(const std::string& from, const std::string& to);
// The rows of the article's own bill (letter case ignored).
void DeleteBillOfMaterials(const std::string& article);

}  // namespace kvlib::article
