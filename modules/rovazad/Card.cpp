// The helpers the order card's procedures share (Rovazad.h): texts, the database kind, the
// settings letters, messages, questions, the hint line and the focus.
#include "Rovazad.h"
#include "kvjet/Rovazad.h"
#include "library/Procedures.h"
#include "sdk/Globals.h"

using namespace kvmod;

namespace rovazad {

std::string Text(const char* ring) { return ring != nullptr ? std::string(ring) : std::string(); }

bool Sql() { return Text(v_database.Get()).compare(0, 3, "SQL") == 0; }
bool NoSql() { return Text(v_database.Get()).compare(0, 5, "NOSQL") == 0; }

bool Letter(int p) {
  const std::string letters = Text(Protab_Satz["protab_einstellungen"].Text());
  return p >= 1 && static_cast<std::size_t>(p) <= letters.size() && letters[static_cast<std::size_t>(p) - 1] == 'J';
}

void Hint(const std::string& text) { fa_kartei.fa_phinweis.SetCaption(text.c_str()); }

void Focus(const char* control) {
  kvsystem.SetProperty("activeform", "FA_Kartei");
  fa_kartei.SetProperty("activecontrol", control);
}

std::string Number(long long value) { return std::to_string(value); }

}  // namespace rovazad
