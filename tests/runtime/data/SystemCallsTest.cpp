#include "core/ServiceTable.h"
#include "data/DataFile.h"
#include "data/RecordServices.h"
#include "data/SystemCalls.h"
#include "data/SystemForm.h"
#include "data/VariableServices.h"
#include "runtime/core/ServiceTestSupport.h"
#include "runtime/data/RecordFixture.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"

#include <fstream>

namespace {

class SystemCalls : public datatest::RecordFixture {
protected:
  void SetUp() override {
    RecordFixture::SetUp();
    kv::PlugVariableServices();
    kv::PlugRecordServices();
    vcl::Application().SetExceptionBox([this](const std::string&, const std::string& m) { shown.push_back(m); });
    Buffer<kv::TSpeicher>(sys, "SystemMemory", {"gefunden;Wahrheit;0;Falsch", "gewechselt;Wahrheit;0;Wahr"});
  }
  void TearDown() override {
    vcl::Application().SetExceptionBox(nullptr);
    RecordFixture::TearDown();
  }
  kv::TDatenDatei* Call(int code) {
    auto* file = new kv::TDatenDatei(defs);
    file->SetName("System" + std::to_string(code) + "_" + std::to_string(++count));
    file->SetDatabaseName("kvsystem");
    file->SetTableName(std::to_string(code));
    return file;
  }
  void Read(int code, kv::TSatz* b) { s.KVRead(kv::HandleOfComponent(Call(code)), kv::HandleOfComponent(b), " "); }
  void Write(int code, kv::TSatz* b) { s.KVWrite(kv::HandleOfComponent(Call(code)), kv::HandleOfComponent(b), " "); }
  kv::TSatz* Ints(int n) {
    std::vector<std::string> desc;
    for (int i = 0; i < n; ++i) desc.push_back("F" + std::to_string(i) + ";Zahl;0;");
    return Buffer(defs, "Werte" + std::to_string(++count), desc);
  }

  kvtest::CleanServices clean;
  const kv4::ServiceTable& s = kv::ServiceEntries();
  std::vector<std::string> shown;
  int count = 0;
};

TEST_F(SystemCalls, AStoredDateGivesItsWeekdayAndItsNumber) {
  kv::TSatz* in = Ints(6);
  int values[] = {2000, 2, 29, 13, 5, 0};
  for (int i = 0; i < 6; ++i) in->DataSet().Field(i).SetValue(db::Value::Int(values[i]));
  Write(105, in);
  kv::TSatz* out = Ints(1);
  Read(104, out);
  EXPECT_EQ(out->DataSet().Field(0).AsInt(), 2);  // a Tuesday
  kv::TSatz* number = Buffer(defs, "Zahl", {"D;num;0;"});
  Read(103, number);
  EXPECT_DOUBLE_EQ(number->DataSet().Field(0).AsFloat(), base::EncodeDate(2000, 2, 29) + base::EncodeTime(13, 5, 0, 0));
  kv::TSatz* parts = Ints(3);
  Read(102, parts);
  EXPECT_EQ(parts->DataSet().Field(2).AsInt(), 29);
}

TEST_F(SystemCalls, TodayInThreeFields) {
  kv::TSatz* b = Ints(3);
  Read(101, b);
  int y, m, d;
  base::DecodeDate(base::Date(), y, m, d);
  EXPECT_EQ(b->DataSet().Field(0).AsInt(), y);
  EXPECT_EQ(b->DataSet().Field(1).AsInt(), m);
  EXPECT_EQ(b->DataSet().Field(2).AsInt(), d);
}

TEST_F(SystemCalls, FilesFlagsAndCase) {
  kv::TSatz* name = Buffer(defs, "Name", {"N;alpha;200;"});
  name->DataSet().Field(0).SetText(dir + "/fehlt.txt");
  Read(302, name);
  EXPECT_FALSE(s.GetBoolField("gefunden"));
  std::ofstream(dir + "/da.txt") << "12345";
  name->DataSet().Field(0).SetText(dir + "/da.txt");
  Read(302, name);
  EXPECT_TRUE(s.GetBoolField("gefunden"));

  kv::TSatz* info = Buffer(defs, "Info", {"S;num;0;", "D;DatumZeit;0;", "T;DatumZeit;0;", "N;alpha;200;", "A;alpha;4;"});
  info->DataSet().Field(3).SetText(dir + "/da.txt");
  Read(303, info);
  EXPECT_EQ(info->DataSet().Field(0).AsInt(), 5);

  Read(405, Ints(1));
  EXPECT_FALSE(s.GetBoolField("gewechselt"));
  kv::SetStopMark(false);
  Read(409, Ints(1));
  EXPECT_TRUE(kv::StopMark());
  kv::SetStopMark(false);

  kv::TSatz* text = Buffer(defs, "Text", {"A;alpha;10;Müller", "N;Zahl;0;3"});
  Write(403, text);
  EXPECT_EQ(text->DataSet().Field(0).AsText(), "MÜLLER");
  Write(404, text);
  EXPECT_EQ(text->DataSet().Field(0).AsText(), "müller");

  kv::TSatz* random = Buffer(defs, "Zufall", {"A;alpha;8;", "N;Zahl;0;"});
  Read(406, random);
  const std::string r = random->DataSet().Field(0).AsText();
  ASSERT_EQ(r.size(), 8u);
  for (char c : r) EXPECT_TRUE(c >= 'A' && c <= '\\') << c;
  EXPECT_LT(random->DataSet().Field(1).AsInt(), 32500);
}

TEST_F(SystemCalls, AWaitLetsOtherTimersRun) {
  int ticks = 0;
  vcl::TTimer other(nullptr);
  other.SetInterval(20);
  other.SetOnTimer(vcl::TNotifyEvent([&](vcl::TObject*) { ++ticks; }));
  other.SetEnabled(true);
  kv::TSatz* b = Ints(1);
  b->DataSet().Field(0).SetValue(db::Value::Int(200));
  Read(107, b);
  EXPECT_GT(ticks, 0);  // the form's timer was delivered while the call waited
}

TEST_F(SystemCalls, TheWaitRunsOnTheSystemFormsTimer) {
  kv::TKVSystemForm& form = kv::KVSystemForm();
  EXPECT_EQ(form.Name(), "KVSystemForm");
  EXPECT_EQ(form.Caption(), "KVSystemForm");
  EXPECT_EQ(form.FindComponent("Timer"), &form.Timer());
  kv::TSatz* b = Buffer(defs, "Warten", {"MS;num;0;"});
  b->DataSet().Field(0).SetValue(db::Value::Float(29.6));  // rounded to 30 ms
  Write(107, b);
  EXPECT_EQ(form.Timer().Interval(), 30u);
  EXPECT_FALSE(form.Timer().Enabled());  // its event ended the wait
  b->DataSet().Field(0).SetValue(db::Value::Float(0));
  Read(107, b);  // processes the pending messages once and returns
  EXPECT_FALSE(form.Timer().Enabled());
}

TEST_F(SystemCalls, MarksMessagesSpaceAndClearing) {
  kv::SetPasswordMark(false);
  Read(203, Ints(1));
  EXPECT_TRUE(kv::PasswordMark());
  kv::SetPasswordMark(false);
  s.SetBoolField("gefunden", 1);
  Read(201, Ints(1));  // no message waits for the active window
  EXPECT_FALSE(s.GetBoolField("gefunden"));
  kv::TSatz* space = Buffer(defs, "Platz", {"KB;num;0;"});
  Read(301, space);
  EXPECT_GT(space->DataSet().Field(0).AsFloat(), 0);
  kv::TSatz* filled = Buffer(defs, "Voll", {"A;alpha;5;abc", "N;num;0;7"});
  Write(402, filled);
  EXPECT_TRUE(filled->DataSet().Field(0).IsNull());
  EXPECT_TRUE(filled->DataSet().Field(1).IsNull());
}

TEST_F(SystemCalls, AFailingReadIsShownAndLeavesTheFlags) {
  s.SetBoolField("gefunden", 1);
  Read(0, Ints(1));  // a table name "0" is a call without meaning: nothing happens
  auto* bad = Call(1);
  bad->SetTableName("keine Zahl");
  s.KVRead(kv::HandleOfComponent(bad), kv::HandleOfComponent(Ints(1)), " ");
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], "KV Systemaufruf fehlgeschlagen. Überprüfen Sie die Nutzung bzw. Existenz des Befehls");
  EXPECT_TRUE(s.GetBoolField("gefunden"));
}

}  // namespace
