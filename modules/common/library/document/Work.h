// What the document core's writes share (internal to library/document): the data files found
// by the profile's names and the table-less work file that runs their statements on the
// position table's alias.
#pragma once

#include <string>

#include "library/document/Profile.h"
#include "sdk/Sql.h"
#include "startup/Services.h"

namespace kvmod::document {

inline std::string Text(const char* ring) { return ring != nullptr ? std::string(ring) : std::string(); }

inline kv4::Component* Named(const char* name) {
  kv4::Component* component = GetCompPointer(name);
  if (component == nullptr) throw kv4::ServiceError(std::string("Komponente \"") + name + "\" nicht vorhanden.");
  return component;
}

class Work {
public:
  explicit Work(const Profile& profile) : m_file(Named(profile.work)), m_positions(Named(profile.positionFile)) {}
  std::string Alias() const { return Text(GetProperty("databasename", m_positions)); }
  void Exec(const sql::Statement& statement) const {
    SetBoolProperty("active", m_file, 0);
    SetProperty("databasename", m_file, Alias().c_str());
    SetProperty("sqlexec", m_file, statement.c_str());
  }
  // Runs the select and hands the work file to row on each of its rows.
  template <class Row>
  void Rows(const sql::Statement& statement, Row row) const {
    SetBoolProperty("active", m_file, 0);
    SetProperty("databasename", m_file, Alias().c_str());
    SetProperty("sqlselect", m_file, statement.c_str());
    while (GetBoolProperty("eof", m_file) != 1) {
      row(m_file);
      SetProperty("order", m_file, "Nächster");
    }
    SetBoolProperty("active", m_file, 0);
  }
  // Runs the select and hands each row's text of field to row. The field named stays named
  // from row to row: it is named once, on the first.
  template <class Row>
  void Select(const sql::Statement& statement, const char* field, Row row) const {
    bool named = false;
    Rows(statement, [&](kv4::Component* file) {
      if (!named) SetProperty("field", file, field);
      named = true;
      row(Text(GetProperty("fieldtext", file)));
    });
  }

private:
  kv4::Component* m_file;
  kv4::Component* m_positions;
};

}  // namespace kvmod::document
