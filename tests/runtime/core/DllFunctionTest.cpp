#include "core/DllFunction.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/RuntimeError.h"

namespace {

const std::string kLibrary = KV_DLL_SAMPLE;
const std::string kDirectory = std::filesystem::path(kLibrary).parent_path().string();
const std::string kFileName = std::filesystem::path(kLibrary).filename().string();

class DllFunction : public ::testing::Test {
protected:
  ~DllFunction() override { kv::SetDllLibraryDirectory({}); }

  static std::unique_ptr<kv::TDLLFunction> Declare(const std::string& library, std::vector<std::string> types,
                                                   const std::string& function) {
    return std::make_unique<kv::TDLLFunction>(library, std::move(types), function);
  }
  static std::string LoadFailure(const std::string& library) {
    try {
      Declare(library, {"vzahl"}, "kv_two");
    } catch (const kv::RuntimeError& e) {
      return e.what();
    }
    return "geladen";
  }
};

TEST_F(DllFunction, CallsPassIntegersAndTextsAndTurnTheResultIntoText) {
  EXPECT_EQ(Declare(kLibrary, {"vzahl", "vzahl", "vzahl"}, "kv_add")->Call({"40", "2"}), "42");
  EXPECT_EQ(Declare(kLibrary, {"vzahl", "vzahl", "vzahl"}, "kv_add")->Call({"-5", "+3"}), "-2");
  EXPECT_EQ(Declare(kLibrary, {"vzahl", "valpha"}, "kv_length")->Call({"\"abc de\""}), "6");
  EXPECT_EQ(Declare(kLibrary, {"valpha"}, "kv_greeting")->Call({}), "Guten Tag");
  // A truth result of 2 is true.
  EXPECT_EQ(Declare(kLibrary, {"vwahrheit"}, "kv_two")->Call({}), "#t#");
  EXPECT_EQ(Declare(kLibrary, {"vwahrheit"}, "kv_zero")->Call({}), "#f#");
  EXPECT_EQ(Declare(kLibrary, {"vnichts"}, "kv_two")->Call({}), "");
}

TEST_F(DllFunction, AnArgumentByReferencePassesTheLocalsCell) {
  std::int32_t cell = 0;
  const auto function = Declare(kLibrary, {"vzahl", "&vzahl", "vzahl"}, "kv_store");
  EXPECT_EQ(function->Types()[1], "vzahl") << "every & removed";
  const auto locals = [&](std::string_view name, kv::DllReference& reference) {
    if (name != "zaehler") return false;
    reference.type = "vinteger";
    reference.integer = &cell;
    return true;
  };
  EXPECT_EQ(function->Call({"&zaehler", "17"}, locals), "17");
  EXPECT_EQ(cell, 17);
}

TEST_F(DllFunction, ATextByReferenceIsABoundedBufferReadBack) {
  std::string text = "alt";
  std::vector<char> buffer;
  const auto locals = [&](std::string_view, kv::DllReference& reference) {
    reference.type = "vstring";
    reference.textBuffer = [&](std::size_t capacity) {
      buffer.assign(capacity + 1, '\0');
      return buffer.data();
    };
    reference.readBack = [&] { text = buffer.data(); };
    return true;
  };
  EXPECT_EQ(Declare(kLibrary, {"vzahl", "valpha"}, "kv_fill")->Call({"&text"}, locals), "18");
  EXPECT_EQ(text, "aus der Bibliothek");
  EXPECT_EQ(buffer.size(), kv::kDllTextCapacity + 1);
}

TEST_F(DllFunction, WhatCannotBePassedIsRefused) {
  const auto refused = [](auto&& f) {
    try {
      f();
    } catch (const kv::RuntimeError& e) {
      return std::string(e.what());
    }
    return std::string("angenommen");
  };
  EXPECT_EQ(refused([] { Declare(kLibrary, {"vzahl", "vwahrheit"}, "kv_two"); }),
            "Parametertyp \"vwahrheit\" von Funktion \"kv_two\" wird nicht unterstützt");
  const auto add = Declare(kLibrary, {"vzahl", "vzahl", "vzahl"}, "kv_add");
  EXPECT_EQ(refused([&] { add->Call({"1"}); }), "Funktion \"kv_add\" erwartet 2 Argumente, nicht 1");
  EXPECT_EQ(refused([&] { add->Call({"1", "2", "3"}); }), "Funktion \"kv_add\" erwartet 2 Argumente, nicht 3");
  EXPECT_EQ(refused([&] { add->Call({"1,5", "2"}); }), "'1,5' ist kein gültiger Integerwert");
  EXPECT_EQ(refused([&] { add->Call({"", "2"}); }), "'' ist kein gültiger Integerwert");
  const auto text = [](std::string_view, kv::DllReference& reference) {
    reference.type = "vstring";
    return true;
  };
  EXPECT_EQ(refused([&] { add->Call({"&name", "2"}, text); }),
            "Variable \"name\" vom Typ \"vstring\" passt nicht zu \"vzahl\"");
  EXPECT_EQ(refused([&] { add->Call({"&fehlt", "2"}); }), "Variable \"fehlt\" nicht gefunden");
}

TEST_F(DllFunction, LibrariesLoadOnlyByAbsolutePathOrFromTheLibraryDirectory) {
  EXPECT_EQ(LoadFailure(kLibrary), "geladen");
  // A plain name reaches neither the current directory nor the system's search path.
  EXPECT_EQ(LoadFailure(kFileName), "kann Funktion \"kv_two\" nicht laden");
  EXPECT_EQ(LoadFailure("libc.so.6"), "kann Funktion \"kv_two\" nicht laden");

  kv::SetDllLibraryDirectory(kDirectory);
  EXPECT_EQ(LoadFailure(kFileName), "geladen");
  for (const std::string& name : {"../lib/" + kFileName, "..\\lib\\" + kFileName, "sub/" + kFileName,
                                 std::string("libc.so.6"), std::string("C:") + kFileName})
    EXPECT_EQ(LoadFailure(name), "kann Funktion \"kv_two\" nicht laden") << name;
}

TEST_F(DllFunction, AMissingExportCannotBeLoaded) {
  try {
    Declare(kLibrary, {"vzahl"}, "gibtsnicht");
    FAIL() << "declared";
  } catch (const kv::RuntimeError& e) {
    EXPECT_STREQ(e.what(), "kann Funktion \"gibtsnicht\" nicht laden");
  }
}

TEST_F(DllFunction, TheListFindsTheFirstDeclarationOfAName) {
  kv::DllFunctionList list;
  list.Add(Declare(kLibrary, {"vzahl"}, "kv_two"));
  list.Add(Declare(kLibrary, {"vwahrheit"}, "kv_two"));
  EXPECT_EQ(list.Count(), 2u);
  ASSERT_NE(list.Find("KV_TWO"), nullptr);
  EXPECT_EQ(list.Find("KV_TWO")->Call({}), "2");
  EXPECT_EQ(list.Find("kv_add"), nullptr);
  EXPECT_EQ(kv::DllFunctionList::Key("Kv_Two"), "$kv_two$");
}

}  // namespace
