// A call of a table browser from line code runs its modal browse: Escape ends it with
// EingabeEnde set and the buffer as it was, Enter fills the buffer with the chosen record.
#include "interp/LineCode.h"

#include <gtest/gtest.h>

#include "data/DBBrowser.h"
#include "data/SystemCalls.h"
#include "data/VariableServices.h"
#include "runtime/data/RecordFixture.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/WidgetProbe.h"

#include <functional>

namespace {

using BrowserCallLines = std::vector<std::string>;

class BrowserCall : public datatest::DriverRecordFixture {
protected:
  void SetUp() override {
    DriverRecordFixture::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    kv::SetEngineSession(session.get());
    kv::TheLineCodeState() = {};
    kv::SetStopMark(false);
    const CustomerFile customers = SetUpCustomerFile();
    file = customers.file;
    buffer = customers.buffer;
    file->SetActive(true);
    form = new vcl::TForm(root.get());
    form->SetName("Maske");
    form->SetBounds(100, 50, 400, 300);
    browser = new kv::TDBBrowser(form);
    browser->SetName("Auswahl");
    browser->SetParent(form);
    browser->SetBounds(10, 10, 300, 19 * 6 + 2);
    browser->SetDataFileName("Kunden_Datei");
    browser->SetDataSet("KundenSatz");
    form->Show();
  }
  void TearDown() override {
    kv::SetEngineSession(nullptr);
    DriverRecordFixture::TearDown();
  }
  // The user's keys once the browse waits for messages.
  void WhileBrowsing(std::function<void()> step) {
    timer = std::make_unique<vcl::TTimer>(nullptr);
    timer->SetInterval(1);
    timer->SetOnTimer(vcl::TNotifyEvent([this, step](vcl::TObject*) {
      timer->SetEnabled(false);
      step();
    }));
    timer->SetEnabled(true);
  }
  // The procedure calls the browser, then gives back the customer's name the buffer holds.
  std::string CallBrowser() {
    const BrowserCallLines lines = {"c_1", "$auswahl$", "l_1", "$resultat$", "$name$", "z_0"};
    std::string result;
    std::size_t index = 0;
    kv::InterpretLines(*form, lines, result, nullptr, index);
    return result;
  }
  bool Ended() { return kv::Variable("EingabeEnde").AsBool(); }

  kv::TDatenDatei* file = nullptr;
  kv::TSatz* buffer = nullptr;
  vcl::TForm* form = nullptr;
  kv::TDBBrowser* browser = nullptr;
  std::unique_ptr<vcl::TTimer> timer;
};

TEST_P(BrowserCall, EscapeEndsTheBrowseAndLeavesTheBuffer) {
  bool browsing = false;
  WhileBrowsing([&] {
    browsing = browser->Browsing();
    vcl::PressKey(*browser, 27);
  });
  EXPECT_EQ(CallBrowser(), "\"\"");
  EXPECT_TRUE(browsing);
  EXPECT_TRUE(Ended());
  EXPECT_FALSE(browser->Browsing());
}

TEST_P(BrowserCall, EnterFillsTheBufferWithTheChosenRecord) {
  kv::VariableFields("EingabeEnde").front()->SetValue(db::Value::Bool(true));
  WhileBrowsing([&] {
    vcl::PressKey(*browser, 40);  // down to the second customer
    vcl::PressKey(*browser, 13);
  });
  EXPECT_EQ(CallBrowser(), "\"Meier Hans\"");
  EXPECT_FALSE(Ended());
  EXPECT_EQ(buffer->DataSet().FieldByName("NR").AsText(), "2");
}

INSTANTIATE_TEST_SUITE_P(Drivers, BrowserCall, ::testing::ValuesIn(datatest::DriverNames()), datatest::DriverName);

}  // namespace
