// The SDK's wrappers over the services, with fakes that log every call: each wrapper is the
// service sdkCalls it stands for, in their order, and reads nothing before it is asked.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "sdk/Globals.h"
#include "sdk/Handles.h"
#include "sdk/Shared.h"

namespace {

// The fakes capture nothing, so they reach the running test's log through this pointer. The
// fixture points it at its own list, fills the service pointers of kvmod with fakes and clears
// everything again at the end. A test calls a wrapper and compares the whole log, so a surplus
// call, a missing one or a changed order fails.
std::vector<std::string>* sdkCalls = nullptr;
// The one number behind the float fakes, whatever field name is asked for. It carries the
// parameter into the procedure and the result back out.
double rundung = 0;

}  // namespace

// A procedure of the shared library as it will be written: parameters and result in one
// named variable.
KV_PROCEDURE(gl_probe_runden) {
  // Reading and assigning the variable each go through a service, so this line alone leaves "get
  // v_rundung" and "set v_rundung=42" in the log.
  kvmod::v_rundung = kvmod::v_rundung * 2;
  return 0;
}

namespace {

class SdkCalls : public ::testing::Test {
protected:
  SdkCalls() {
    sdkCalls = &m_log;
    kvmod::SetFloatField = [](const char* name, double value) {
      // The log shows the number cut to an integer, 21 for 21.0, which keeps the expected texts
      // short; the full value is kept in rundung.
      sdkCalls->push_back(std::string("set ") + name + "=" + std::to_string(static_cast<int>(value)));
      rundung = value;
    };
    kvmod::GetFloatField = [](const char* name) {
      sdkCalls->push_back(std::string("get ") + name);
      return rundung;
    };
    kvmod::SetCharField = [](const char* name, const char* value) {
      sdkCalls->push_back(std::string("set ") + name + "=" + value);
    };
    // Answers 1 to every name, so both flags of a read come back true and the tests can
    // concentrate on when they are asked.
    kvmod::GetBoolField = [](const char* name) {
      sdkCalls->push_back(std::string("get ") + name);
      return 1;
    };
    kvmod::KVRead = [](kv4::Component*, kv4::Component*, const char* mode) {
      sdkCalls->push_back(std::string("read '") + mode + "'");
    };
    kvmod::KVDelete = [](kv4::Component*, kv4::Component* record, const char* mode) {
      // Whether a record was passed decides between deleting by key and emptying the table, so the
      // log records the difference.
      sdkCalls->push_back(std::string("delete ") + (record ? "record" : "null") + " '" + mode + "'");
    };
    kvmod::SetBoolProperty = [](const char* property, kv4::Component*, int value) {
      sdkCalls->push_back(std::string("prop ") + property + "=" + std::to_string(value));
    };
    kvmod::RegResult = [](char*) { sdkCalls->push_back("register"); };
    kvmod::FreeResult = [] { sdkCalls->push_back("release"); };
  }
  ~SdkCalls() override {
    // The service pointers are global and would otherwise keep leading to fakes that write into a
    // log about to be destroyed.
    kvmod::SetFloatField = nullptr;
    kvmod::GetFloatField = nullptr;
    kvmod::SetCharField = nullptr;
    kvmod::GetBoolField = nullptr;
    kvmod::KVRead = nullptr;
    kvmod::KVDelete = nullptr;
    kvmod::SetBoolProperty = nullptr;
    kvmod::RegResult = nullptr;
    kvmod::FreeResult = nullptr;
    sdkCalls = nullptr;
  }
  std::vector<std::string> m_log;
};

TEST_F(SdkCalls, SharedSetsTheParametersCallsReleasesAndThenReadsTheResult) {
  // Both parameters are set before the procedure runs, each through the service for its type. The
  // result is read only after register and release, and doubling 21 gives 42.
  const double result = kvmod::Shared(gl_probe_runden).With(kvmod::v_rundung, 21.0).With(kvmod::v_zahltext, "x").Result(kvmod::v_rundung);
  EXPECT_EQ(result, 42.0);
  EXPECT_EQ(m_log, (std::vector<std::string>{"set v_rundung=21", "set v_zahltext=x", "get v_rundung", "set v_rundung=42",
                                             "register", "release", "get v_rundung"}));
}

TEST_F(SdkCalls, ReadIsOneServiceCallAndEachFlagIsReadWhenAsked) {
  const kvmod::DataFile datei;
  const kvmod::Record satz;
  // ReadNext passes mode 'N' and looks at no flag. Each later question goes to the service again,
  // so asking gefunden twice leaves two entries: the answer is not kept.
  const kvmod::ReadResult result = datei.ReadNext(satz);
  EXPECT_EQ(m_log, (std::vector<std::string>{"read 'N'"}));
  EXPECT_TRUE(result.gefunden());
  EXPECT_TRUE(result.mehrdeutig());
  EXPECT_TRUE(result.gefunden());
  EXPECT_EQ(m_log, (std::vector<std::string>{"read 'N'", "get gefunden", "get mehrdeutig", "get gefunden"}));
}

TEST_F(SdkCalls, DeleteByKeyAllAndCurrentPassTheirBufferAndMode) {
  const kvmod::DataFile datei;
  kvmod::Record satz;
  *satz.Slot() = reinterpret_cast<kv4::Component*>(&satz);
  datei.Delete(satz);
  // DeleteAll and DeleteCurrent both pass a null record, and only the mode tells them apart: ' '
  // empties the table, 'direkt' deletes the current row.
  datei.DeleteAll();
  datei.DeleteCurrent();
  EXPECT_EQ(m_log, (std::vector<std::string>{"delete record ' '", "delete null ' '", "delete null 'direkt'"}));
}

// A record whose binding found nothing would empty the table: the read that needs a record
// refuses it instead, with the run-time's message.
TEST_F(SdkCalls, DeleteOfAnUnboundRecordNeverEmptiesTheTable) {
  const kvmod::DataFile datei;
  const kvmod::Record satz;
  // The record's slot was never filled, so passing it on would look exactly like DeleteAll. The
  // log must show a read and no delete at all.
  datei.Delete(satz);
  EXPECT_EQ(m_log, (std::vector<std::string>{"read ' '"}));
}

TEST_F(SdkCalls, ControlPropertiesGoByTheirLowerCaseNames) {
  // The control is bound to nothing, which is enough because the fake ignores the component and
  // logs only the property name and the value as 1 or 0.
  const kvmod::Control knopf;
  knopf.SetVisible(true);
  knopf.SetEnabled(false);
  EXPECT_EQ(m_log, (std::vector<std::string>{"prop visible=1", "prop enabled=0"}));
}

}  // namespace
