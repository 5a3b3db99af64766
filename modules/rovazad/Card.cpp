// The helpers the order card's procedures share (Rovazad.h): texts, the database kind, the
// settings letters, the hint line, the focus and the shown document's number.
#include "Rovazad.h"
#include "kvjet/Rovazad.h"
#include "library/Procedures.h"
#include "sdk/Globals.h"
#include "sdk/Shared.h"

using namespace kvmod;

namespace rovazad {

// A null pointer becomes an empty string, so callers can compare or join the result without a
// check of their own.
std::string Text(const char* ring) { return ring != nullptr ? std::string(ring) : std::string(); }

// Both tests compare from the first character, so "NOSQL..." fails this one although it contains
// "SQL"; an empty name fails both.
bool Sql() { return Text(v_database.Get()).compare(0, 3, "SQL") == 0; }
bool NoSql() { return Text(v_database.Get()).compare(0, 5, "NOSQL") == 0; }

// Positions count from 1: Letter(52) reads index 51. A position below 1 or past the end of a short
// settings text counts as off, as does anything but a capital J.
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

double Cents(double value) { return Shared(gl_zahlrunden).With(v_rundung, value).Result(v_rundung); }

std::string Upper(const std::string& text) {
  TextManager.SetText(text.c_str());
  TextManager.Order("SchreibeGross");
  return Text(TextManager.Text());
}

std::string Trimmed(const std::string& text) {
  TextManager.SetText(text.c_str());
  TextManager.Order("Stutzen");
  return Text(TextManager.Text());
}

// An itemindex of -1 after the first assignment means the list lacks the text; it is then added
// and selected again. Empty text is never added.
void SelectOrAdd(const Control& list, const std::string& text) {
  list.SetProperty("item", text.c_str());
  if (text.empty() || list.IntProperty("itemindex") != -1) return;
  list.SetProperty("newitem", text.c_str());
  list.SetProperty("item", text.c_str());
}

namespace {
long long g_identity = 0;
long long g_proposal = 0;
}  // namespace

long long DocumentIdentity() { return g_identity; }
void SetDocumentIdentity(long long number) { g_identity = number; }
void SetProposedNumber(long long number) { g_proposal = number; }
// Zero means no identity: with identity 0 and proposal 120 this gives 120, with identity 95 it
// gives 95.
long long ShownNumber() { return g_identity != 0 ? g_identity : g_proposal; }

}  // namespace rovazad
