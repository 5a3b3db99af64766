// Forms "Definitionen" and "SystemForm" under one root, as the interpreter holds them, with
// the field cache pointed at them; and an alias "TESTDB" (TestAlias.h): SQLite, or
// (DriverRecordFixture) each driver in turn.
#pragma once

#include "platform/db/TestAlias.h"

#include "data/DataFile.h"
#include "data/FieldCache.h"
#include "data/RecordBuffer.h"
#include "db/Session.h"
#include "db/TableCursor.h"

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace datatest {

// The flag variables the record services set after each call.
struct Flags {
  bool gefunden, eindeutig, mehrdeutig;
  bool operator==(const Flags&) const = default;
};
inline std::ostream& operator<<(std::ostream& os, const Flags& f) {
  return os << "gefunden=" << f.gefunden << " eindeutig=" << f.eindeutig << " mehrdeutig=" << f.mehrdeutig;
}

class RecordFixture : public ::testing::Test, protected dbtest::TestAlias {
protected:
  void SetUp() override { SetUpOn("sqlite"); }
  void SetUpOn(const std::string& driver) {
    root = std::make_unique<vcl::TComponent>(nullptr);
    defs = new vcl::TComponent(root.get());
    defs->SetName("Definitionen");
    sys = new vcl::TComponent(root.get());
    sys->SetName("SystemForm");
    kv::TheFieldCache().SetRoot(root.get());
    kv::SetDataSetGlobal(true);
    SetUpAlias(driver, "kvdatatest-");
    if (IsSkipped() || HasFatalFailure()) return;
    session = NewSession();
  }
  void TearDown() override {
    kv::TheFieldCache().SetRoot(nullptr);
    root.reset();
    session.reset();
    TearDownAlias();
  }

  template <class T = kv::TSatz>
  T* Buffer(vcl::TComponent* form, const std::string& name, std::vector<std::string> desc) {
    auto* b = new T(form);
    b->SetName(name);
    b->SetFieldDescLines(std::move(desc));
    return b;
  }

  db::Database& Db() { return session->OpenDatabase("TESTDB"); }

  // KUNDEN: NR INT (primary), NAME VARCHAR(30) (index "NAME", case-insensitive), UMSATZ FLOAT.
  void CreateCustomers() {
    db::TableDef def;
    def.name = "KUNDEN";
    def.fields = {{"NR", db::ftInteger}, {"NAME", db::ftString, 30}, {"UMSATZ", db::ftFloat}};
    db::IndexDef primary;
    primary.primary = primary.unique = true;
    primary.fields = {"NR"};
    db::IndexDef name;
    name.name = "NAME";
    name.fields = {"NAME"};
    name.caseInsensitive = true;
    def.indexes = {primary, name};
    Db().CreateTable(def);
  }
  void AddCustomer(int nr, const std::string& name, double umsatz = 0) {
    Db().ExecSql("INSERT INTO KUNDEN (NR, NAME, UMSATZ) VALUES (?, ?, ?)",
                 {db::Value::Int(nr), db::Value::Text(name), db::Value::Float(umsatz)});
  }

  // Customers 1 Meier, 2 Meier Hans, 3 Schmidt, 4 Zander; the data file "Kunden_Datei" over
  // them and the buffer "KundenSatz" on the definitions form; the system form's flag variables.
  struct CustomerFile {
    kv::TDatenDatei* file;
    kv::TSatz* buffer;
  };
  CustomerFile SetUpCustomerFile() {
    CreateCustomers();
    AddCustomer(1, "Meier", 10);
    AddCustomer(2, "Meier Hans", 20);
    AddCustomer(3, "Schmidt", 30);
    AddCustomer(4, "Zander", 40);
    auto* file = new kv::TDatenDatei(defs);
    file->SetName("Kunden_Datei");
    file->SetDatabaseName("TESTDB");
    file->SetTableName("KUNDEN");
    kv::TSatz* buffer = Buffer(defs, "KundenSatz", {"NR;Zahl;0;", "NAME;alpha;30;", "UMSATZ;num;0;"});
    Buffer<kv::TSpeicher>(sys, "SystemMemory", {"gefunden;Wahrheit;0;Falsch", "eindeutig;Wahrheit;0;Falsch",
                                                "mehrdeutig;Wahrheit;0;Falsch", "EingabeEnde;Wahrheit;0;Falsch"});
    return {file, buffer};
  }

  std::unique_ptr<vcl::TComponent> root;
  vcl::TComponent* defs = nullptr;
  vcl::TComponent* sys = nullptr;
  std::unique_ptr<db::Session> session;
};

// The same on each driver: TEST_P, instantiated with DriverNames().
class DriverRecordFixture : public RecordFixture, public ::testing::WithParamInterface<std::string> {
protected:
  void SetUp() override { SetUpOn(GetParam()); }
};
inline std::vector<std::string> DriverNames() { return {"sqlite", "firebird"}; }
inline std::string DriverName(const ::testing::TestParamInfo<std::string>& info) { return info.param; }

template <typename F>
std::string ErrorText(F&& f) {
  try {
    f();
  } catch (const std::exception& e) {
    return e.what();
  }
  return {};
}

}  // namespace datatest
