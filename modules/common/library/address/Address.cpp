// The address card's work on records and tables (Address.h).
#include "library/address/Address.h"

#include <array>
#include <initializer_list>
#include <string>

#include "library/Procedures.h"
#include "library/ProtabRow.h"
#include "library/address/AddressRules.h"
#include "sdk/Globals.h"
#include "startup/Str.h"

using namespace kvmod;

namespace kvlib::address {

namespace {

// The profile's prefix and the bare name together make the record field's name, so the same code
// serves each kind of address a profile describes.
std::string Field(const Profile& p, const char* name) {
  return TextOf(GetCharField((std::string(p.prefix) + name).c_str()));
}

void SetField(const Profile& p, const char* name, const std::string& text) {
  SetCharField((std::string(p.prefix) + name).c_str(), text.c_str());
}

// Values bound to the named parameters of a statement text: one text for every record, so the
// engine translates and prepares it once instead of once per number.
struct Bound {
  // The parameter's name without the colon it has in the statement: "nummer" here stands for
  // ":nummer" there.
  const char* name;
  std::string literal;  // an SQL literal (sql::Quote)
};

// paramname picks the parameter that the following paramvalue fills, so the two assignments stay a
// pair in this order.
void Bind(const DataFile& work, std::initializer_list<Bound> values) {
  for (const Bound& value : values) {
    work.SetProperty("paramname", value.name);
    work.SetProperty("paramvalue", value.literal.c_str());
  }
}

// A statement on the update work file pointed at the alias.
void ExecuteBound(const std::string& alias, const char* statement, std::initializer_list<Bound> values) {
  // SQL_UpdateDatei is shared by the statements below, so it is closed before it is pointed at
  // another alias. The values are bound before sqlexec, which runs the statement.
  SQL_UpdateDatei.SetBoolProperty("active", false);
  SQL_UpdateDatei.SetProperty("databasename", alias.c_str());
  Bind(SQL_UpdateDatei, values);
  SQL_UpdateDatei.SetProperty("sqlexec", statement);
}

// The text passes through the one shared string manager and replaces what its text property held.
std::string Lower(const std::string& text) {
  TextManager.SetProperty("text", text.c_str());
  TextManager.Order("SchreibeKlein");
  return TextOf(TextManager.Property("text"));
}

// The mark "KU" gives "KU-PA", which keeps the contacts' caller-ID rows apart from those of the
// addresses themselves.
std::string ContactMark(const Profile& p) { return std::string(p.mark) + "-PA"; }

}  // namespace

std::string Alias(const Profile& p) { return TextOf(p.file.Property("databasename")); }

std::string CallerIdAlias() { return TextOf(v_alias_s_name.Get()); }

// Sorts the column in descending order and reads only the first row: a highest number of 1234
// gives 1235. Nothing is reserved by this, so another workstation can be given the same proposal;
// InsertedInTransaction deals with a key that was taken before the insert.
int NextFreeNumber(const Profile& p, NumberKind kind, bool perInitialLetter, char letter) {
  const sql::Fragment column = kind == NumberKind::Number ? p.numberColumn : p.accountColumn;
  sql::Statement select("Select ");
  select.Sql(column);
  if (perInitialLetter) select.Sql(", ").Sql(p.searchCodeColumn);
  select.Sql(" from ").Sql(p.table).Sql(" where ");
  if (perInitialLetter) select.Sql("(");
  select.Sql(column).Sql(" > 1");
  // The letter M becomes the pattern M%, passed as a value and not as statement text.
  if (perInitialLetter) select.Sql(") and (").Sql(p.searchCodeColumn).Sql(" like ").Value(std::string(1, letter) + "%").Sql(")");
  select.Sql(" order by ").Sql(column).Sql(" desc");
  SQL_Datei.SetBoolProperty("active", false);
  SQL_Datei.SetProperty("databasename", Alias(p).c_str());
  SQL_Datei.SetProperty("sqlselect", select.c_str());
  int next = 1;
  if (!SQL_Datei.BoolProperty("eof")) {
    // field names the column that fieldvalue then reads, so it has to be set first.
    SQL_Datei.SetProperty("field", std::string(column.Text()).c_str());
    next = static_cast<int>(SQL_Datei.FloatProperty("fieldvalue")) + 1;
  }
  // Closed again after the value is read, so that the shared query file keeps no result open
  // between calls.
  SQL_Datei.SetBoolProperty("active", false);
  return next;
}

// The number is bound and not written into the text, so the statement stays the same for each
// number. Being at the end straight after the select means that no row matched.
bool NumberExists(const Profile& p, long long number) {
  sql::Statement select("Select ");
  select.Sql(p.numberColumn).Sql(" from ").Sql(p.table).Sql(" Where ").Sql(p.numberColumn).Sql("= :nummer");
  SQL_Suchdatei.SetBoolProperty("active", false);
  SQL_Suchdatei.SetProperty("databasename", Alias(p).c_str());
  Bind(SQL_Suchdatei, {{"nummer", sql::Quote(static_cast<std::int64_t>(number))}});
  SQL_Suchdatei.SetProperty("sqlselect", select.c_str());
  const bool exists = !SQL_Suchdatei.BoolProperty("eof");
  SQL_Suchdatei.SetBoolProperty("active", false);
  return exists;
}

// The order of kParts is the order of the texts in the stored search field, since SearchField
// joins them by position. A change here makes newly saved fields differ from those already stored.
std::string SearchFieldOf(const Profile& p) {
  constexpr std::array<const char*, 11> kParts = {"name",    "abteilung", "strasse",  "plz",      "ort",  "branche",
                                                  "telefon", "telefax",   "suchkode", "homepage", "email"};
  std::array<std::string, 11> parts;
  for (std::size_t i = 0; i < kParts.size(); ++i) parts[i] = Field(p, kParts[i]);
  // Lower-casing goes byte by byte, keeps the length and leaves the separator as it is: the
  // joined field lower-cased at once is the field of the lower-cased parts, for one call of
  // the string manager instead of eleven.
  return Lower(SearchField(parts));
}

// Deleting before inserting keeps a repeated save from piling up rows for the same key and mark.
void RewriteCallerIdRow(const std::string& mark, const std::string& key, const std::string& number) {
  ExecuteBound(CallerIdAlias(), "Delete from CI_DATEI where (CI_D_Datensatzkennung = :kennung) and (CI_D_Tabelle = :tabelle)",
               {{"kennung", sql::Quote(key)}, {"tabelle", sql::Quote(mark)}});
  // Tested only after the delete, so an address whose telephone was emptied loses its old row too.
  // "0" is what CallerIdDigits gives for a text without digits.
  if (number == "0" || number.empty()) return;
  ExecuteBound(CallerIdAlias(),
               "Insert into CI_DATEI (CI_D_Datensatzkennung, CI_D_Telefonnummer, CI_D_Tabelle) values (:kennung, :telefon, :tabelle)",
               {{"kennung", sql::Quote(key)}, {"telefon", sql::Quote(number)}, {"tabelle", sql::Quote(mark)}});
}

// Takes two statements because the keys differ: address 12 has the key "12" under its own mark,
// its contacts have keys such as "12/1Z" under the contact mark.
void DeleteCallerIdRows(const Profile& p, long long number) {
  ExecuteBound(CallerIdAlias(), "Delete from CI_DATEI where (CI_D_Datensatzkennung = :kennung) and (CI_D_Tabelle = :tabelle)",
               {{"kennung", sql::Quote(std::to_string(number))}, {"tabelle", sql::Quote(p.mark)}});
  // The "/" ends the number, so 12/… never matches 123/….
  ExecuteBound(CallerIdAlias(), "Delete from CI_DATEI where (CI_D_Datensatzkennung like :kennung) and (CI_D_Tabelle = :tabelle)",
               {{"kennung", sql::Quote(std::to_string(number) + "/%")}, {"tabelle", sql::Quote(ContactMark(p))}});
}

// Compares the whole key, as ContactKey builds it, so the rows of the address's other contacts
// stay.
void DeleteContactCallerIdRow(const Profile& p, const std::string& contactKey) {
  ExecuteBound(CallerIdAlias(), "Delete from CI_DATEI where (CI_D_Datensatzkennung = :kennung) and (CI_D_Tabelle = :tabelle)",
               {{"kennung", sql::Quote(contactKey)}, {"tabelle", sql::Quote(ContactMark(p))}});
}

// Only the key changes; number and mark stay. When several contacts move down, the lowest goes
// first: with contact 2 gone, 3 becomes 2 before 4 becomes 3. The other way round, two rows would
// share key 3 and the next call would move both.
void RekeyContactCallerIdRow(const Profile& p, const std::string& from, const std::string& to) {
  ExecuteBound(CallerIdAlias(),
               "Update CI_DATEI set CI_D_Datensatzkennung = :neu where (CI_D_Datensatzkennung = :kennung) and (CI_D_Tabelle = :tabelle)",
               {{"neu", sql::Quote(to)}, {"kennung", sql::Quote(from)}, {"tabelle", sql::Quote(ContactMark(p))}});
}

// The lookup works through shared fields: the postcode goes in by plz_postleitzahl, the answer
// comes back in plz_ort, plz_vorwahl and v_universal_alpha.
std::string PostcodeExit(const Profile& p, const Control& card) {
  SetCharField("plz_postleitzahl", Field(p, "plz").c_str());
  card.SetEnabled(false);
  Call(gl_plz_lesen);
  card.SetEnabled(true);
  // Copied right after the lookup, because v_universal_alpha is a general field that other
  // procedures write as well, gl_lese_system_satz among them.
  const std::string message = TextOf(GetCharField("v_universal_alpha"));
  const std::string town = TextOf(GetCharField("plz_ort"));
  // An empty town means an unknown postcode: the card's fields and v_faxkontrolle then stay as
  // they were.
  if (town.empty()) return message;
  const std::string prefix = TextOf(GetCharField("plz_vorwahl")) + " / ";
  // Each field is tested on its own, so a town already typed does not keep the dialling code out
  // of an empty telephone.
  if (Field(p, "ort").empty()) SetField(p, "ort", town);
  if (Field(p, "telefon").empty()) SetField(p, "telefon", prefix);
  if (Field(p, "telefax").empty()) SetField(p, "telefax", prefix);
  // The prefix, not the fax: a save empties only a number nobody completed.
  SetCharField("v_faxkontrolle", prefix.c_str());
  return message;
}

}  // namespace kvlib::address
