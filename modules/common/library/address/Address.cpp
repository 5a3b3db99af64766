// The address card's work on records and tables (Address.h).
#include "library/address/Address.h"

#include <array>
#include <string>

#include "library/Procedures.h"
#include "library/ProtabRow.h"
#include "library/address/AddressRules.h"
#include "sdk/Globals.h"
#include "startup/Str.h"

using namespace kvmod;

namespace kvlib::address {

namespace {

std::string Field(const Profile& p, const char* name) {
  return TextOf(GetCharField((std::string(p.prefix) + name).c_str()));
}

void SetField(const Profile& p, const char* name, const std::string& text) {
  SetCharField((std::string(p.prefix) + name).c_str(), text.c_str());
}

// A statement on a work file pointed at the alias.
void Execute(const DataFile& work, const std::string& alias, const sql::Statement& statement) {
  work.SetBoolProperty("active", false);
  work.SetProperty("databasename", alias.c_str());
  work.SetProperty("sqlexec", statement.c_str());
}

std::string Lower(const std::string& text) {
  TextManager.SetProperty("text", text.c_str());
  TextManager.Order("SchreibeKlein");
  return TextOf(TextManager.Property("text"));
}

std::string ContactMark(const Profile& p) { return std::string(p.mark) + "-PA"; }

}  // namespace

std::string Alias(const Profile& p) { return TextOf(p.file.Property("databasename")); }

std::string CallerIdAlias() { return TextOf(v_alias_s_name.Get()); }

int NextFreeNumber(const Profile& p, NumberKind kind, bool perInitialLetter, char letter) {
  const sql::Fragment column = kind == NumberKind::Number ? p.numberColumn : p.accountColumn;
  sql::Statement select("Select ");
  select.Sql(column);
  if (perInitialLetter) select.Sql(", ").Sql(p.searchCodeColumn);
  select.Sql(" from ").Sql(p.table).Sql(" where ");
  if (perInitialLetter) select.Sql("(");
  select.Sql(column).Sql(" > 1");
  if (perInitialLetter) select.Sql(") and (").Sql(p.searchCodeColumn).Sql(" like ").Value(std::string(1, letter) + "%").Sql(")");
  select.Sql(" order by ").Sql(column).Sql(" desc");
  SQL_Datei.SetBoolProperty("active", false);
  SQL_Datei.SetProperty("databasename", Alias(p).c_str());
  SQL_Datei.SetProperty("sqlselect", select.c_str());
  int next = 1;
  if (!SQL_Datei.BoolProperty("eof")) {
    SQL_Datei.SetProperty("field", std::string(column.Text()).c_str());
    next = static_cast<int>(SQL_Datei.FloatProperty("fieldvalue")) + 1;
  }
  SQL_Datei.SetBoolProperty("active", false);
  return next;
}

bool NumberExists(const Profile& p, long long number) {
  sql::Statement select("Select ");
  select.Sql(p.numberColumn).Sql(" from ").Sql(p.table).Sql(" Where ").Sql(p.numberColumn).Sql("= ").Value(static_cast<std::int64_t>(number));
  SQL_Suchdatei.SetBoolProperty("active", false);
  SQL_Suchdatei.SetProperty("databasename", Alias(p).c_str());
  SQL_Suchdatei.SetProperty("sqlselect", select.c_str());
  const bool exists = !SQL_Suchdatei.BoolProperty("eof");
  SQL_Suchdatei.SetBoolProperty("active", false);
  return exists;
}

std::string SearchFieldOf(const Profile& p) {
  constexpr std::array<const char*, 11> kParts = {"name",    "abteilung", "strasse",  "plz",      "ort",  "branche",
                                                  "telefon", "telefax",   "suchkode", "homepage", "email"};
  std::array<std::string, 11> parts;
  for (std::size_t i = 0; i < kParts.size(); ++i) parts[i] = Lower(Field(p, kParts[i]));
  return SearchField(parts);
}

void RewriteCallerIdRow(const std::string& mark, const std::string& key, const std::string& number) {
  sql::Statement remove("Delete from CI_DATEI where (CI_D_Datensatzkennung = ");
  remove.Value(key).Sql(") and (CI_D_Tabelle = ").Value(mark).Sql(")");
  Execute(SQL_UpdateDatei, CallerIdAlias(), remove);
  if (number == "0" || number.empty()) return;
  sql::Statement insert("Insert into CI_DATEI (CI_D_Datensatzkennung, CI_D_Telefonnummer, CI_D_Tabelle) values (");
  insert.Value(key).Sql(", ").Value(number).Sql(", ").Value(mark).Sql(")");
  Execute(SQL_UpdateDatei, CallerIdAlias(), insert);
}

void DeleteCallerIdRows(const Profile& p, long long number) {
  sql::Statement own("Delete from CI_DATEI where (CI_D_Datensatzkennung = ");
  own.Value(std::to_string(number)).Sql(") and (CI_D_Tabelle = ").Value(p.mark).Sql(")");
  Execute(SQL_UpdateDatei, CallerIdAlias(), own);
  // The "/" ends the number, so 12/… never matches 123/….
  sql::Statement contacts("Delete from CI_DATEI where (CI_D_Datensatzkennung like ");
  contacts.Value(std::to_string(number) + "/%").Sql(") and (CI_D_Tabelle = ").Value(ContactMark(p)).Sql(")");
  Execute(SQL_UpdateDatei, CallerIdAlias(), contacts);
}

void DeleteContactCallerIdRow(const Profile& p, const std::string& contactKey) {
  sql::Statement remove("Delete from CI_DATEI where (CI_D_Datensatzkennung = ");
  remove.Value(contactKey).Sql(") and (CI_D_Tabelle = ").Value(ContactMark(p)).Sql(")");
  Execute(SQL_UpdateDatei, CallerIdAlias(), remove);
}

void RekeyContactCallerIdRow(const Profile& p, const std::string& from, const std::string& to) {
  sql::Statement update("Update CI_DATEI set CI_D_Datensatzkennung = ");
  update.Value(to).Sql(" where (CI_D_Datensatzkennung = ").Value(from).Sql(") and (CI_D_Tabelle = ").Value(ContactMark(p)).Sql(")");
  Execute(SQL_UpdateDatei, CallerIdAlias(), update);
}

std::string PostcodeExit(const Profile& p, const Control& card) {
  SetCharField("plz_postleitzahl", Field(p, "plz").c_str());
  card.SetEnabled(false);
  Call(gl_plz_lesen);
  card.SetEnabled(true);
  const std::string message = TextOf(GetCharField("v_universal_alpha"));
  const std::string town = TextOf(GetCharField("plz_ort"));
  if (town.empty()) return message;
  const std::string prefix = TextOf(GetCharField("plz_vorwahl")) + " / ";
  if (Field(p, "ort").empty()) SetField(p, "ort", town);
  if (Field(p, "telefon").empty()) SetField(p, "telefon", prefix);
  if (Field(p, "telefax").empty()) SetField(p, "telefax", prefix);
  // The prefix, not the fax: a save empties only a number nobody completed.
  SetCharField("v_faxkontrolle", prefix.c_str());
  return message;
}

}  // namespace kvlib::address
