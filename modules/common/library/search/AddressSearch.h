// The search list of the customers a field search's condition finds, as the customer and order
// cards show it (AddressSearch.cpp).
#pragma once

#include <string>

namespace kvlib::search {

// "Suche in einem Feld der Kundenkartei": the customers of KU_DATEI under condition (the field
// search's, its values quoted there) with the customer search columns; true when the user chose
// one, which is then SQL_Datei's current row.
bool ShowCustomerList(const std::string& condition);

}  // namespace kvlib::search
