#include "core/ServiceProtocol.h"

#include <gtest/gtest.h>

#include <string>

#include "ServiceTestSupport.h"
#include "base/Errors.h"
#include "core/RuntimeError.h"
#include "core/ServiceTable.h"

namespace {

using kvtest::S;

std::string ServiceErrorOf(void (*call)()) {
  try {
    call();
  } catch (const kv4::ServiceError& e) {
    return std::string("ServiceError: ") + e.what();
  } catch (const std::exception& e) {
    return std::string("other: ") + e.what();
  }
  return "nothing";
}

int FailingGetIntField(const char* name) { throw kv::RuntimeError(std::string("Feld \"") + name + "\" nicht gefunden"); }
kv4::Component* FailingGetCompPointer(const char*) { throw kv::RuntimeError("Komponente kaputt"); }
const char* FailingFloatToStr(double) { throw base::ConvertError("zu gross"); }
int FailingDebugInfos() { throw kv::RuntimeError("Info.dbg kaputt"); }
int FailingHandleMessages() { throw kv::RuntimeError("Fenster weg"); }

TEST(ServiceProtocol, ACatchingServiceRaisesANewServiceErrorWhileTheSwitchIsOff) {
  kvtest::CleanServices clean;
  kv::ServiceBodies().GetIntField = &FailingGetIntField;
  EXPECT_EQ(ServiceErrorOf([] { S().GetIntField("V_NICHTDA"); }), "ServiceError: Feld \"V_NICHTDA\" nicht gefunden");
  EXPECT_EQ(kv::ExceptionMessage(), "Feld \"V_NICHTDA\" nicht gefunden");
}

TEST(ServiceProtocol, ACatchingServiceReturnsZeroWhileTheSwitchIsOn) {
  kvtest::CleanServices clean;
  kv::ServiceBodies().GetIntField = &FailingGetIntField;
  kv::SetHandleExceptions(true);
  EXPECT_EQ(S().GetIntField("V_NICHTDA"), 0);
  EXPECT_EQ(kv::ExceptionMessage(), "Feld \"V_NICHTDA\" nicht gefunden");
  // Ring and pointer results give null, floating-point results 0.
  EXPECT_EQ(S().GetCharField("v_x"), nullptr);
  EXPECT_EQ(S().GetFloatField("v_x"), 0.0);
  EXPECT_EQ(S().GetCompPointer("x"), nullptr);
  EXPECT_EQ(kv::ExceptionMessage(), "Dienst GetCompPointer ist noch nicht verf\xfc" "gbar");
}

TEST(ServiceProtocol, SwitchingOnEmptiesTheMessageAndReachesTheModule) {
  kvtest::CleanServices clean;
  static int passed = -1;
  kv::StoreModuleSwitchEntry([](int on) { passed = on; });
  kv::SetExceptionMessage("alt");
  kv::SetHandleExceptions(false);
  EXPECT_EQ(passed, 0);
  EXPECT_EQ(kv::ExceptionMessage(), "alt");
  kv::SetHandleExceptions(true);
  EXPECT_EQ(passed, 1);
  EXPECT_EQ(kv::ExceptionMessage(), "");
}

TEST(ServiceProtocol, GetCompPointerNamesWhatItWasBindingInTheRaisedTextOnly) {
  kvtest::CleanServices clean;
  kv::ServiceBodies().GetCompPointer = &FailingGetCompPointer;
  EXPECT_EQ(ServiceErrorOf([] { S().GetCompPointer("fa_kartei"); }),
            "ServiceError: Komponente kaputt\r\nbei Zuordnung von fa_kartei");
  EXPECT_EQ(kv::ExceptionMessage(), "Komponente kaputt");
}

TEST(ServiceProtocol, FloatToStrPassesTheMessageOfItsOwnException) {
  kvtest::CleanServices clean;
  kv::ServiceBodies().FloatToStr = &FailingFloatToStr;
  EXPECT_EQ(ServiceErrorOf([] { S().FloatToStr(1.0); }), "ServiceError: zu gross");
  EXPECT_EQ(kv::ExceptionMessage(), "zu gross");
  kv::SetHandleExceptions(true);
  EXPECT_EQ(S().FloatToStr(1.0), nullptr);
}

TEST(ServiceProtocol, DebugServicesSwallowAndLeaveTheMessage) {
  kvtest::CleanServices clean;
  kv::ServiceBodies().DebugInfos = &FailingDebugInfos;
  kv::SetExceptionMessage("vorher");
  EXPECT_EQ(ServiceErrorOf([] { S().DebugInfos(); }), "nothing");
  EXPECT_EQ(ServiceErrorOf([] { S().check___quelle(); }), "nothing");  // not yet plugged: swallowed too
  EXPECT_EQ(kv::ExceptionMessage(), "vorher");
}

TEST(ServiceProtocol, PassingServicesLetTheExceptionThroughAsTheInterfacesClass) {
  kvtest::CleanServices clean;
  kv::ServiceBodies().HandleMessages = &FailingHandleMessages;
  kv::SetHandleExceptions(true);  // not even the switch stops it
  EXPECT_EQ(ServiceErrorOf([] { S().HandleMessages(); }), "ServiceError: Fenster weg");
  EXPECT_EQ(ServiceErrorOf([] { S().Ln(-1.0); }), "ServiceError: Ung\xfcltige Gleitkommaoperation");
  EXPECT_EQ(kv::ExceptionMessage(), "");
}

TEST(ServiceProtocol, AServiceWithoutImplementationSaysSoUnderItsProtocol) {
  kvtest::CleanServices clean;
  EXPECT_EQ(ServiceErrorOf([] { S().SetIntField("v_ende", 1); }),
            "ServiceError: Dienst SetIntField ist noch nicht verf\xfc" "gbar");
  EXPECT_EQ(ServiceErrorOf([] { S().KVPrint(); }), "ServiceError: Dienst KVPrint ist noch nicht verf\xfc" "gbar");
}

TEST(ServiceTable, FailureKindsFollowTheTable) {
  using kv::Failure;
  for (int n = 1; n <= kv4::kServiceCount; ++n) {
    Failure expected = Failure::Catch;
    if (n >= 23 && n <= 34) expected = Failure::Pass;
    if (n >= 53) expected = Failure::Pass;
    if (n == 47 || n == 51 || n == 52) expected = Failure::Swallow;
    if (n == 48) expected = Failure::CatchNaming;
    EXPECT_EQ(kv::ServiceFailure(n), expected) << kv::ServiceName(n);
  }
  EXPECT_STREQ(kv::ServiceName(1), "SetIntField");
  EXPECT_STREQ(kv::ServiceName(44), "StrCopy");
  EXPECT_STREQ(kv::ServiceName(47), "check___quelle");
  EXPECT_STREQ(kv::ServiceName(55), "FreeResult");
}

TEST(ServiceTable, EveryEntryIsSet) {
  const auto* entries = reinterpret_cast<void* const*>(&kv::ServiceEntries());
  for (int i = 0; i < kv4::kServiceCount; ++i) EXPECT_NE(entries[i], nullptr) << kv::ServiceName(i + 1);
}

}  // namespace
