// The AS/400 components over a fake client-access table that plays the host (it notes every
// call, turns letters to the other case as its code page, and answers with longer texts and
// packed numbers of its own), and over the empty table that a Linux run binds.
#include "host/as400/KVAS400.h"

#include "core/KeywordList.h"
#include "data/FieldCache.h"
#include "data/MemDataSet.h"
#include "data/VariableServices.h"
#include "runtime/data/RecordFixture.h"
#include "vcl/StdCtrls.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

using kv::TEasyCmd400;
using kv::TKVAS400;
using kv::TKVCall400;
using kv::TKVCmd400;
namespace as400 = kv::as400;

namespace {

// Returns the message of the exception, or a marker text when none came, so one comparison covers
// both outcomes.
std::string Raised(const std::function<void()>& fn) {
  try {
    fn();
  } catch (const std::exception& e) {
    return e.what();
  }
  return "(kein Fehler)";
}

std::string Hex(const unsigned char* bytes, std::size_t n) {
  static const char* digits = "0123456789ABCDEF";
  std::string out;
  // High half of the byte first: 0xF2 becomes "F2".
  for (std::size_t i = 0; i < n; ++i) out += std::string{digits[bytes[i] >> 4], digits[bytes[i] & 15]};
  return out;
}

// The host: what it was called with, in order.
struct FakeHost {
  // Tests compare the whole log, so it fixes the order of the calls as well as their arguments.
  std::vector<std::string> log;
  struct Parm {
    as400::Count type, length;
    unsigned char* buffer;
  };
  // Filled by AddParm and emptied by CallPgm. The buffers belong to the caller; the fake only
  // keeps their addresses until the call.
  std::vector<Parm> parms;
  // What the program writes back into each character parameter, and each packed one's text.
  std::vector<std::string> answers;
  std::string packedAnswer = "-12,50";

  // Builds the table of host functions, each returning 0 for success. Several of them capture
  // this, so the FakeHost must stay in place as long as the table is bound.
  as400::ClientAccess Table() {
    as400::ClientAccess t;
    t.StartSys = [this](const char* name, as400::Handle reserved, as400::Handle* sys) {
      // The fake handles all differ (system 7, error 5, program 21), so the log shows whether the
      // right one was passed at each place.
      log.push_back("StartSys " + std::string(name) + " " + std::to_string(reserved));
      *sys = 7;
      return 0u;
    };
    t.StopSys = [this](as400::Handle sys) {
      log.push_back("StopSys " + std::to_string(sys));
      return 0u;
    };
    t.CreateErrHandle = [](as400::Handle* e) {
      *e = 5;
      return 0u;
    };
    t.DeleteErrHandle = [](as400::Handle) { return 0u; };
    t.GetCodePage = [](as400::Count* cp, as400::Handle) {
      *cp = 850;
      return 0u;
    };
    t.CreateConverter = [this](as400::Count from, as400::Count to, as400::Handle* c, as400::Handle, as400::Count,
                               as400::Count, void*) {
      log.push_back("CreateConverter " + std::to_string(from) + "->" + std::to_string(to));
      *c = from == 850 ? 31 : 32;
      return 0u;
    };
    t.DeleteConverter = [](as400::Handle, as400::Handle) { return 0u; };
    // The host's code page: letters in the other case, each way.
    t.Convert = [](as400::Handle, as400::Count n, as400::Count, char* source, char* target, as400::Count*,
                   as400::Count*, as400::Count*, as400::Handle) {
      for (as400::Count i = 0; i < n; ++i) {
        // The character functions need an unsigned value, as a negative char is undefined for
        // them. Bytes that are no letters to them pass unchanged, so the 0x81 in "M\x81ller" stays
        // while the rest becomes "m\x81LLER".
        const auto c = static_cast<unsigned char>(source[i]);
        target[i] = static_cast<char>(std::isupper(c) ? std::tolower(c) : std::islower(c) ? std::toupper(c) : c);
      }
      return 0u;
    };
    t.CreatePgm = [this](const char* program, const char* library, as400::Handle* h) {
      log.push_back("CreatePgm " + std::string(library) + "/" + program);
      // A call that failed halfway may leave parameters behind; a new program starts without them.
      parms.clear();
      *h = 21;
      return 0u;
    };
    t.DeletePgm = [this](as400::Handle h) {
      log.push_back("DeletePgm " + std::to_string(h));
      return 0u;
    };
    t.AddParm = [this](as400::Handle, as400::Count type, as400::Count length, unsigned char* buffer) {
      parms.push_back({type, length, buffer});
      return 0u;
    };
    t.ASCIIToPacked = [this](unsigned char* packed, const char* text, as400::Count bytes, as400::Count decimals) {
      log.push_back("ASCIIToPacked [" + std::string(text) + "] " + std::to_string(bytes) + " " + std::to_string(decimals));
      // No real packing: every byte becomes 0xF0 plus the decimals, so 2 places give F2 bytes.
      // That is enough to see in the log which buffer arrived.
      std::memset(packed, 0xF0 + static_cast<int>(decimals), bytes);
      return 0u;
    };
    t.PackedToASCII = [this](char* text, const unsigned char*, as400::Count bytes, as400::Count decimals) {
      log.push_back("PackedToASCII " + std::to_string(bytes) + " " + std::to_string(decimals));
      std::strcpy(text, packedAnswer.c_str());
      return 0u;
    };
    // Plays the called program: it notes each parameter as it arrives and then writes an answer
    // into the same buffer, which is how results come back.
    t.CallPgm = [this](as400::Handle sys, as400::Handle pgm, as400::Handle err) {
      log.push_back("CallPgm " + std::to_string(sys) + " " + std::to_string(pgm) + " " + std::to_string(err));
      std::size_t answer = 0;
      for (const Parm& p : parms) {
        // Packed parameters are recognised by the length 50 they are passed with. A character
        // parameter of length 50 would be mistaken for one, so tests have to avoid that length.
        const bool packed = p.length == 50;
        const char* text = reinterpret_cast<char*>(p.buffer);
        // Packed data may contain any byte and is shown as hex, its first 4 bytes. Text ends at
        // its zero byte, and after 1024 bytes at the latest.
        const std::string seen = packed ? Hex(p.buffer, 4) : std::string(text, strnlen(text, 1024));
        log.push_back("  Parm " + std::to_string(p.type) + " " + std::to_string(p.length) + " [" + seen + "]");
        if (!packed && answer < answers.size()) {
          // Clears the whole buffer, so nothing of a longer sent text remains behind a short
          // answer. This relies on every character buffer having at least 1024 bytes.
          std::memset(p.buffer, 0, 1024);
          // Copied whole, even beyond the parameter's length, so that cutting is left to the code
          // under test.
          std::strcpy(reinterpret_cast<char*>(p.buffer), answers[answer++].c_str());
        }
      }
      parms.clear();
      return 0u;
    };
    t.RunCmd = [this](as400::Handle sys, const char* cmd, as400::Handle err) {
      log.push_back("RunCmd " + std::to_string(sys) + " " + cmd + " " + std::to_string(err));
      return 0u;
    };
    t.GetErrCount = [](as400::Handle, as400::Count* n) {
      *n = 2;
      return 0u;
    };
    t.GetErrTextIndexed = [](as400::Handle, as400::Count index, char* buffer, as400::Count size, as400::Count* length) {
      const std::string text = index == 0 ? "CPC2206 Programm ausgef\x81hrt" : "CPF9999 Ende";  // OEM: ü is 0x81
      std::snprintf(buffer, size, "%s", text.c_str());
      *length = static_cast<as400::Count>(text.size());
      return 0u;
    };
    return t;
  }
};

// Fixture with a connection, a message list and a program call, all owned by defs and wired to the
// fake host. The connection starts inactive; a test that needs it calls SetActive.
class AS400Calls : public datatest::RecordFixture {
protected:
  static void SetUpTestSuite() { kv::LoadTranslationLists(KV_KEYWORD_BLOCK_FILE); }
  void SetUp() override {
    RecordFixture::SetUp();
    as400::SetClientAccessTable(host.Table());
    // KURZ can hold 30 characters, so when only 3 come back the cut stems from the parameter line
    // and not from the field.
    Buffer(defs, "Werte", {"KUNDE;alpha;30;", "KURZ;alpha;30;", "BETRAG;num;0;", "MENGE;num;0;", "ART;alpha;10;"});
    // The variables are looked up by name, so fields remembered from an earlier test must not be
    // found in place of these.
    kv::ClearFieldCache();
    system = new TKVAS400(defs);
    system->SetName("System400");
    system->SetAS400Name("S1044");
    messages = new vcl::TListBox(defs);
    system->SetMsgListBox(messages);
    call = new TKVCall400(defs);
    call->SetAS400(system);
    call->SetLibraryName("KVLIB");
    call->SetProgramName("KUNDPGM");
  }
  void TearDown() override {
    // The bound table points into host, which ends with this fixture, so it is replaced before
    // that.
    as400::BindClientAccess();
    RecordFixture::TearDown();
  }
  static void Set(const char* name, const std::string& text) { kv::AssignVariableText(kv::Variable(name), text); }
  static std::string Get(const char* name) { return kv::Variable(name).AsText(); }
  void Parms(const std::string& lines) { call->ParmList()->SetText(lines); }

  FakeHost host;
  TKVAS400* system = nullptr;
  vcl::TListBox* messages = nullptr;
  TKVCall400* call = nullptr;
};

TEST_F(AS400Calls, AProgramCallPassesEveryParameterBothWaysAndCutsOnReturn) {
  system->SetActive(true);
  Set("KUNDE", "M\xFCller");  // ü: 0xFC in ANSI, 0x81 in OEM
  Set("KURZ", "ABCDEF");
  Set("BETRAG", "3,5");
  Set("MENGE", "7");
  Set("ART", "x");
  // Only character parameters take from this list, in their order: KUNDE, KURZ, ART. The two
  // packed ones get packedAnswer.
  host.answers = {"sCHMIDT-mEYER-lANG", "uvwxyz", "n"};
  // A line holds the field, the length, and optionally a type letter and the decimals; a comma
  // after the name is accepted too.
  Parms("KUNDE 10\r\nKURZ, 3\r\nBETRAG 5 P 2\r\nMENGE 6 s 0\r\nART 2 X\r\n");
  call->SetOrder("Ausf\xFChren");
  // The full course of a first call: program handle, the two converters, packing, the call,
  // unpacking, and the release of the handle at the end.
  const std::vector<std::string> expected = {
      "StartSys S1044 0",
      "CreatePgm KVLIB/KUNDPGM",
      "CreateConverter 850->273",
      "CreateConverter 273->850",
      "ASCIIToPacked [3,5  ] 4 2",      // the padded text; 5 digits, 2 places: 4 bytes
      "ASCIIToPacked [7     ] 3 0",     // "s" is packed too: 6 digits, 3 bytes
      "CallPgm 7 21 5",
      "  Parm 3 10 [m\x81LLER    ]",    // padded, OEM, then the host's letters
      "  Parm 3 3 [abcdef]",             // longer than its length: passed whole
      "  Parm 3 50 [F2F2F2F2]",
      "  Parm 3 50 [F0F0F020]",          // the three packed bytes, then the text's rest
      "  Parm 3 2 [X ]",                 // an unknown type letter: characters
      "PackedToASCII 4 2",
      "PackedToASCII 3 0",
      "DeletePgm 21",
  };
  EXPECT_EQ(host.log, expected);
  // The answer turns into "Schmidt-Meyer-Lang" through the letter swap, and its first 10
  // characters are kept.
  EXPECT_EQ(Get("KUNDE"), "Schmidt-Me");  // cut after 10
  EXPECT_EQ(Get("KURZ"), "UVW");
  // The host's "-12,50" passes through a number, which drops the trailing zero.
  EXPECT_EQ(Get("BETRAG"), "-12,5");
  EXPECT_EQ(Get("MENGE"), "-12,5");
  EXPECT_EQ(Get("ART"), "N");
  ASSERT_EQ(messages->Items()->Count(), 2);
  // The host's message arrives with the OEM byte 0x81 and is listed with the ANSI byte 0xFC.
  EXPECT_EQ(messages->Items()->Get(0), "CPC2206 Programm ausgef\xFChrt");
  EXPECT_EQ(messages->Items()->Get(1), "CPF9999 Ende");

  // A second call makes no converters, even after CodePage changed.
  host.log.clear();
  system->SetCodePage(500);
  Parms("ART 2\r\n");
  call->SetOrder("execute");
  // ART still holds the "N" of the first call; padded to 2 and with its letter swapped it goes out
  // as "n ".
  EXPECT_EQ(host.log, (std::vector<std::string>{"CreatePgm KVLIB/KUNDPGM", "CallPgm 7 21 5", "  Parm 3 2 [n ]",
                                                "DeletePgm 21"}));
}

TEST_F(AS400Calls, BadParameterLinesRaiseAndTheProgramHandleIsDeleted) {
  Set("KUNDE", "A");
  // The second case fails only after a good first line. A missing length and missing decimals both
  // end as an empty text that is no integer.
  const struct {
    const char* lines;
    std::string error;
  } cases[] = {
      {"FEHLT 10\r\n", "Feld f\xFCr Parameter nicht gefunden"},
      {"KUNDE 10\r\nFEHLT 3\r\n", "Feld f\xFCr Parameter nicht gefunden"},
      {"KUNDE\r\n", "'' ist kein g\xFCltiger Integerwert"},
      {"KUNDE zehn\r\n", "'zehn' ist kein g\xFCltiger Integerwert"},
      {"BETRAG 5 P\r\n", "'' ist kein g\xFCltiger Integerwert"},
      {"KUNDE 1025\r\n", "Parameter KUNDE: L\xE4nge 1025 gr\xF6\xDF" "er als 1024"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lines);
    host.log.clear();
    Parms(c.lines);
    EXPECT_EQ(Raised([&] { call->SetOrder("execute"); }), c.error);
    // Stops here on an empty log, because front and back below need at least one entry.
    ASSERT_FALSE(host.log.empty());
    EXPECT_EQ(host.log.front(), "CreatePgm KVLIB/KUNDPGM");
    // The handle is released although the exception ends the order early; no bad line may leak it.
    EXPECT_EQ(host.log.back(), "DeletePgm 21");
  }
  // The longest length there is still goes.
  host.log.clear();
  // The border itself: 1024 passes, while 1025 was refused above.
  Parms("KUNDE 1024\r\n");
  EXPECT_EQ(Raised([&] { call->SetOrder("execute"); }), "(kein Fehler)");
}

TEST_F(AS400Calls, ActivationKeepsItsHandleAndCommandsShowTheHostsMessages) {
  system->SetActive(true);
  // Switching on twice must start the connection once only, and switching off twice below must
  // stop it once; the log shows one StartSys and one StopSys.
  system->SetActive(true);
  EXPECT_EQ(system->SystemHandle(), 7);
  auto* cmd = new TKVCmd400(defs);
  cmd->SetAS400(system);
  cmd->SetCmd("CRTLIB KVNEU");
  cmd->SetOrder("Ausf\xFChren");
  system->SetActive(false);
  system->SetActive(false);
  EXPECT_EQ(host.log, (std::vector<std::string>{"StartSys S1044 0", "RunCmd 7 CRTLIB KVNEU 5", "StopSys 7"}));
  EXPECT_EQ(messages->Items()->Count(), 2);
  EXPECT_FALSE(system->Active());
}

TEST_F(AS400Calls, OrdersOfEachComponent) {
  auto* cmd = new TKVCmd400(defs);
  auto* easy = new TEasyCmd400(defs);
  // The components read an order differently. The call compares the whole text, so "execute jetzt"
  // is unknown to it, while TEasyCmd400 looks at the first word only and accepts "Ausführen alle".
  // An accepted order shows here by the later error it runs into, such as the missing connection.
  const struct {
    const char* what;
    std::function<void()> fn;
    std::string error;
  } cases[] = {
      {"call", [&] { call->SetOrder("laufen"); }, "unbekannter Befehl"},
      {"call, whole text", [&] { call->SetOrder("execute jetzt"); }, "unbekannter Befehl"},
      {"command", [&] { cmd->SetOrder("Start"); }, "unbekannter Befehl"},
      {"command without AS400", [&] { cmd->SetOrder("EXECUTE"); }, "Keine AS/400-Verbindung zugewiesen (Eigenschaft AS400)."},
      {"easy", [&] { easy->SetOrder("starten jetzt"); }, "Befehl \"STARTEN\" unbekannt"},
      {"easy, first word", [&] { easy->SetOrder("Ausf\xFChren alle"); }, TEasyCmd400::kNotEasycom},
      {"easy, English", [&] { easy->SetOrder("execute"); }, TEasyCmd400::kNotEasycom},
  };
  for (const auto& c : cases) EXPECT_EQ(Raised(c.fn), c.error) << c.what;
  call->SetAS400(nullptr);
  EXPECT_EQ(Raised([&] { call->SetOrder("execute"); }), "Keine AS/400-Verbindung zugewiesen (Eigenschaft AS400).");
  delete system;  // a freed connection is no longer the call's
  system = nullptr;
  cmd->SetAS400(nullptr);
  EXPECT_EQ(Raised([&] { cmd->SetOrder("execute"); }), "Keine AS/400-Verbindung zugewiesen (Eigenschaft AS400).");
}

TEST_F(AS400Calls, WithoutClientAccessEachStepSaysSo) {
  // Takes the fake away again after SetUp has bound it.
  as400::BindClientAccess();  // as a Linux run binds it: nothing
  auto* bare = new TKVAS400(defs);
  bare->SetAS400Name("S1044");
  auto* cmd = new TKVCmd400(defs);
  cmd->SetAS400(bare);
  call->SetAS400(bare);
  // The default code page, which is also the 273 that the converters of the first test were made
  // with.
  EXPECT_EQ(bare->CodePage(), 273);
  EXPECT_EQ(Raised([&] { bare->SetActive(true); }),
            "Client Access ist auf diesem System nicht verf\xFCgbar: keine Verbindung zu \"S1044\".");
  // A failed activation must not leave the connection marked as active.
  EXPECT_FALSE(bare->Active());
  // The call gives its own message, naming library and program, even though the connection was
  // never started.
  EXPECT_EQ(Raised([&] { call->SetOrder("Ausf\xFChren"); }),
            "Client Access ist auf diesem System nicht verf\xFCgbar: KVLIB/KUNDPGM wurde nicht aufgerufen.");
  EXPECT_EQ(Raised([&] { cmd->SetOrder("execute"); }),
            "Client Access ist auf diesem System nicht verf\xFCgbar: der Befehl wurde nicht ausgef\xFChrt.");
  // Asking for the systems is no error here; the list is simply empty.
  EXPECT_TRUE(as400::ClientAccessSystemNames().empty());
}

TEST_F(AS400Calls, TheSystemListComesThroughTheTable) {
  // Works on a copy of the fake's table and adds the list functions to it, so it has to be bound
  // again once they are filled in.
  as400::ClientAccess table = host.Table();
  const std::vector<std::string> systems = {"S1044", "ENTWICKLUNG"};
  std::size_t next = 0;
  table.CreateSysListHandle = [](as400::Handle* list) {
    *list = 3;
    return 0u;
  };
  table.GetSysListSize = [&](as400::Handle, as400::Count* n) {
    *n = static_cast<as400::Count>(systems.size());
    return 0u;
  };
  table.GetNextSysName = [&](as400::Handle, char* buffer, as400::Count size, as400::Count* needed) {
    // Each call hands out the next name without checking for the end, so the caller must ask
    // exactly as often as GetSysListSize said, here twice.
    std::snprintf(buffer, size, "%s", systems[next].c_str());
    *needed = static_cast<as400::Count>(systems[next++].size());
    return 0u;
  };
  table.DeleteSysListHandle = [this](as400::Handle list) {
    host.log.push_back("DeleteSysListHandle " + std::to_string(list));
    return 0u;
  };
  as400::SetClientAccessTable(table);
  EXPECT_EQ(as400::ClientAccessSystemNames(), systems);
  // The list handle 3 has to be given back after reading; it is the only list step that is logged.
  EXPECT_EQ(host.log, (std::vector<std::string>{"DeleteSysListHandle 3"}));
}

}  // namespace
