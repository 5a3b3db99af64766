#include "core/DebugServices.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>

#include "ServiceTestSupport.h"
#include "core/KeywordList.h"
#include "core/PropertyBinding.h"
#include "support/FakeLayers.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

namespace {

std::map<std::string, std::string>* texts = nullptr;

class DebugServices : public ::testing::Test {
protected:
  kvtest::FakeLayers<> layers;
  static void SetUpTestSuite() { kv::LoadTranslationLists(KV_KEYWORD_BLOCK_FILE); }
  DebugServices() {
    texts = &m_texts;
    kv::PlugDebugServices();
    layers.debugVariable = [](std::string_view name) -> std::optional<kv::DebugVariable> {
      const auto found = texts->find(std::string(name));
      if (found == texts->end()) return std::nullopt;
      return kv::DebugVariable{found->first, found->second, found->first.starts_with("v_")};
    };
    kv::ServiceBodies().SetCharField = [](const char* name, const char* value) { (*texts)[name] = value; };
    form->SetName("Maske");
    edit->SetName("Text1");
    edit->SetParent(form.get());
    edit->SetText("Zeile1\r\nZeile2");
    edit->SetWidth(120);
    layers.lookUp = [this](vcl::TComponent*, std::string_view name) -> vcl::TComponent* {
      return form->FindComponent(name);
    };
  }
  ~DebugServices() override {
    ::unsetenv("KV4_DEBUG_FILES");
    std::remove(kv::DebugInfoFile().c_str());
    texts = nullptr;
  }

  kvtest::CleanServices clean;
  std::map<std::string, std::string> m_texts{{"v_name", "Hans\r\nMeier"}, {"zahl", "42"}};
  std::unique_ptr<vcl::TForm> form = std::make_unique<vcl::TForm>(nullptr);
  vcl::TEdit* edit = new vcl::TEdit(form.get());
};

TEST_F(DebugServices, AnswersVariableAndPropertyRequests) {
  struct Case {
    const char* request;
    const char* answer;
  };
  for (const Case& c : {Case{"v_name", "v_name: \"Hans ... Meier\""}, Case{"zahl", "zahl: 42"},
                        Case{"nix", "nix ist nicht bekannt"}, Case{"Left von Text1", "Left von Text1: 0"}, Case{"Sichtbar von Text1", "Sichtbar von Text1: \"True\""},
                        Case{"text of Text1", "text of Text1: \"Zeile1<Ret>Zeile2\""},
                        Case{"Farbe von Nirgends", "Farbe von Nirgends ist nicht bekannt"},
                        Case{"gibtsnicht of Text1", "gibtsnicht of Text1 unknown"},
                        Case{"v_name \"a von b\"", "v_name: \"Hans ... Meier\""}}) {
    EXPECT_EQ(kv::AnswerDebugRequest(c.request), c.answer) << c.request;
  }
}

TEST_F(DebugServices, AppliesAVariableOrAPropertyValue) {
  kv::ApplyDebugValue("zahl: 7");
  EXPECT_EQ(m_texts["zahl"], "7");
  kv::ApplyDebugValue("text von Text1: Neu");
  EXPECT_EQ(edit->Text(), "Neu");
}

TEST_F(DebugServices, TheFilesAreAnsweredOnlyWhenSwitchedOn) {
  const std::string path = kv::DebugInfoFile();
  std::ofstream(path, std::ios::binary) << "zahl\r\nnix\r\n";
  kv::ServiceBodies().DebugInfos();
  auto read = [&] {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  };
  EXPECT_EQ(read(), "zahl\r\nnix\r\n");
  ::setenv("KV4_DEBUG_FILES", "1", 1);
  kv::ServiceBodies().DebugInfos();
  EXPECT_EQ(read(), "zahl: 42\r\nnix ist nicht bekannt\r\n");
}

}  // namespace
