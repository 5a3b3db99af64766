/*
 * Lets forms run commands and call programs on an AS/400 through the table of ClientAccessTable(),
 * and writes what a program returns into memory fields. TKVAS400 holds the shared state: the
 * system handle, the error handle and the two converters. TKVCall400 and TKVCmd400 point to one,
 * pass its handles to the client and then have it fill its list box through ShowHostMessages.
 * Neither calls SetActive, so the connection has to be made beforehand. Work starts when Order is
 * written outside loading; TEasyCmd400 checks its order in the same way but answers with an error.
 */
#include "host/as400/KVAS400.h"

#include "base/AnsiCase.h"
#include "base/NumberText.h"
#include "base/OemCodePage.h"
#include "core/KeywordList.h"
#include "core/RuntimeError.h"
#include "core/StrUtils.h"
#include "data/FieldCache.h"
#include "data/MemDataSet.h"
#include "data/VariableServices.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

#include <cstring>
#include <vector>

namespace kv {

using namespace vcl;
using as400::ClientAccessTable;
using as400::Count;
using as400::Handle;
using as400::kNoHandle;

namespace {

constexpr base::OemCodePage kOem = base::OemCodePage::Cp850;
// Parameters go in and come back in the same buffer, which is why Execute reads its results from
// the buffers it sent.
constexpr Count kInOut = 3;
constexpr Count kPackedParameterLength = 50;

// Ends at the first NUL, or takes the whole buffer when there is none; strnlen keeps the read
// inside the array.
std::string TextOf(const TKVAS400::Buffer& buffer) { return std::string(buffer.data(), strnlen(buffer.data(), buffer.size())); }

// The OEM and ANSI code pages map byte for byte: the text keeps its place and length.
void Recode(TKVAS400::Buffer& buffer, bool toOem) {
  // Only the bytes before the first NUL are recoded; what follows them stays as it is.
  const std::string text = TextOf(buffer);
  const std::string recoded = toOem ? base::AnsiToOem(text, kOem) : base::OemToAnsi(text, kOem);
  std::memcpy(buffer.data(), recoded.data(), std::min(recoded.size(), buffer.size()));
}

// The English command word of an Order text, lower-cased; the text itself when it cannot be
// translated.
std::string EnglishWord(const std::string& text) {
  // The caller compares with a lower-case English word, so an untranslatable text is not an error
  // here; it fails later, at that comparison.
  std::string word;
  try {
    word = TranslateToEnglish(text);
  } catch (const std::exception&) {
    word = text;
  }
  return base::AnsiLowerCase(word);
}

const char* kNoConnection = "Keine AS/400-Verbindung zugewiesen (Eigenschaft AS400).";

// One line of ParmList: variable, length, optional P or S with its decimal places.
struct Parameter {
  // A name can match several fields: the value sent comes from the first, the result goes to all
  // of them.
  std::vector<TMemField*> fields;
  std::string name;
  int length = 0;
  bool packed = false;
  int decimals = 0;
  Count bytes = 0;  // a packed number's
  TKVAS400::Buffer buffer{};
};

// Takes the line by value because CutNextToken consumes it token by token. The tokens PRICE, 9, P,
// 2 give length 9, packed, 2 decimals; with only PRICE and 9 the parameter is plain text. An
// unknown variable raises an error before the length is read.
Parameter ReadParameter(std::string line) {
  Parameter p;
  CutNextToken(line, p.name);
  TheFieldCache().GetFieldsByName(p.name, &p.fields);
  if (p.fields.empty()) throw RuntimeError("Feld f\xFCr Parameter nicht gefunden");
  std::string token;
  CutNextToken(line, token);
  p.length = base::StrToInt(token);
  // The length later bounds what the client reads from and writes to the fixed buffer, so 0 to
  // 1024 pass and anything else raises, a negative number included.
  if (p.length < 0 || p.length > static_cast<int>(TKVAS400::kBufferSize))
    throw RuntimeError("Parameter " + p.name + ": L\xE4nge " + std::to_string(p.length) + " gr\xF6\xDF" "er als 1024");
  CutNextToken(line, token);
  // Only the first letter counts, in either case; another letter or no token leaves the parameter
  // as text.
  p.packed = !token.empty() && (token[0] == 'P' || token[0] == 'p' || token[0] == 'S' || token[0] == 's');
  if (p.packed) {
    CutNextToken(line, token);
    p.decimals = base::StrToInt(token);
    // Passed to ASCIIToPacked and PackedToASCII alike, so both see the same layout. Length 9 with
    // 2 decimals gives 4 + 1 + 1 = 6.
    p.bytes = static_cast<Count>(p.length / 2 + (p.length % 2) + (p.decimals > 0 ? 1 : 0));
  }
  return p;
}

}  // namespace

// ---- TKVAS400 ----

const TMetaClass& TKVAS400::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TKVAS400, TComponent>("TKVAS400").Props({
      Prop("Active", &TKVAS400::Active, &TKVAS400::SetActive, Default{false}),
      Prop("AS400Name", &TKVAS400::AS400Name, &TKVAS400::SetAS400Name),
      Prop("MsgListBox", &TKVAS400::MsgListBox, &TKVAS400::SetMsgListBox),
      Prop("CodePage", &TKVAS400::CodePage, &TKVAS400::SetCodePage, Default{273}),
  });
  return meta;
}

// The error handle is made once and serves every later call of this connection; ShowHostMessages
// reads the messages from it.
TKVAS400::TKVAS400(TComponent* owner) : TComponent(owner) {
  const auto& ca = ClientAccessTable();
  if (ca.CreateErrHandle) ca.CreateErrHandle(&m_errors);
}

TKVAS400::~TKVAS400() {
  const auto& ca = ClientAccessTable();
  if (ca.CreateErrHandle) {
    if (ca.DeleteConverter) {
      ca.DeleteConverter(m_toHost, 0);
      ca.DeleteConverter(m_fromHost, 0);
    }
    if (ca.DeleteErrHandle) ca.DeleteErrHandle(m_errors);
  }
  // An exception that left the destructor would end the program, so it is caught here.
  try {
    SetActive(false);
  } catch (const std::exception&) {
    // The connection ends with the process.
  }
}

// The free notification makes the box report its destruction, upon which Notification clears the
// pointer; without it ShowHostMessages would use a deleted box. The old box is released first, and
// null simply detaches.
void TKVAS400::SetMsgListBox(TListBox* box) {
  if (m_msgListBox) m_msgListBox->RemoveFreeNotification(this);
  m_msgListBox = box;
  if (box) box->FreeNotification(this);
}

void TKVAS400::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component == m_msgListBox) m_msgListBox = nullptr;
}

// Opens or closes the connection. Writing true while one is open does nothing, so a system handle
// is not overwritten and lost; writing false without one does nothing either.
void TKVAS400::SetActive(bool on) {
  // Active can be set from the form before AS400Name, so the connection waits for Loaded, when the
  // name is there.
  if (IsLoading()) {
    m_activeWhenLoaded = on;
    return;
  }
  const auto& ca = ClientAccessTable();
  if (on) {
    if (m_system != kNoHandle) return;
    if (!ca.StartSys) throw RuntimeError(as400::NoClientAccess("keine Verbindung zu \"" + m_name + "\"."));
    Handle system = kNoHandle;
    ca.StartSys(m_name.c_str(), 0, &system);  // a failure shows in the host's messages
    m_system = system;
    return;
  }
  if (m_system == kNoHandle) return;
  if (ca.StopSys) ca.StopSys(m_system);
  m_system = kNoHandle;
}

// A connection that cannot be made is told in the error box; the form it is on still loads.
void TKVAS400::Loaded() {
  // Has to come before SetActive(true), which only remembers its value again as long as
  // IsLoading() holds.
  TComponent::Loaded();
  if (!m_activeWhenLoaded) return;
  try {
    SetActive(true);
  } catch (const std::exception& e) {
    Application().ShowException(e);
  }
}

// Makes one converter for each direction between the PC's code page and the one in CodePage.
// Without the client's functions the handles stay as they are, and the next conversion asks again.
void TKVAS400::CreateConverters() {
  const auto& ca = ClientAccessTable();
  if (!ca.GetCodePage || !ca.CreateConverter) return;
  ca.GetCodePage(&m_pcCodePage, m_errors);
  const auto host = static_cast<Count>(m_codePage);
  ca.CreateConverter(m_pcCodePage, host, &m_toHost, m_errors, 0, 0, nullptr);
  ca.CreateConverter(host, m_pcCodePage, &m_fromHost, m_errors, 0, 0, nullptr);
}

// Two steps in fixed order: ANSI to OEM, then OEM to the host's code page. The client converts in
// place and over the whole buffer, not just the text. ConvertFromHost runs the same steps
// backwards.
void TKVAS400::ConvertToHost(Buffer& buffer) {
  if (m_toHost == kNoHandle || m_fromHost == kNoHandle) CreateConverters();
  Recode(buffer, true);
  const auto& ca = ClientAccessTable();
  Count converted = 0, needed = 0, substituted = 0;
  if (ca.Convert)
    ca.Convert(m_toHost, kBufferSize, kBufferSize, buffer.data(), buffer.data(), &converted, &needed, &substituted, 0);
}

void TKVAS400::ConvertFromHost(Buffer& buffer) {
  if (m_toHost == kNoHandle || m_fromHost == kNoHandle) CreateConverters();
  const auto& ca = ClientAccessTable();
  Count converted = 0, needed = 0, substituted = 0;
  if (ca.Convert)
    ca.Convert(m_fromHost, kBufferSize, kBufferSize, buffer.data(), buffer.data(), &converted, &needed, &substituted, 0);
  // Comes last, because the text is in the OEM code page only after the client has converted it.
  Recode(buffer, false);
}

// Replaces the list with the messages of the latest call. The list is cleared before the table is
// checked, so old messages do not remain when the client is missing.
void TKVAS400::ShowHostMessages() {
  if (!m_msgListBox) return;
  TStrings& items = *m_msgListBox->Items();
  items.Clear();
  const auto& ca = ClientAccessTable();
  if (!ca.GetErrCount || !ca.GetErrTextIndexed) return;
  Count count = 0;
  ca.GetErrCount(m_errors, &count);
  for (Count i = 0; i < count; ++i) {
    Buffer text{};
    Count length = 0;
    ca.GetErrTextIndexed(m_errors, i, text.data(), kBufferSize, &length);
    // The reported length may exceed the buffer, so it is capped at the buffer size before strnlen
    // looks for an earlier NUL.
    const std::string oem(text.data(), strnlen(text.data(), std::min<std::size_t>(length, kBufferSize)));
    items.Add(base::OemToAnsi(oem, kOem));
  }
}

// ---- TKVCall400 ----

const TMetaClass& TKVCall400::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TKVCall400, TComponent>("TKVCall400").Props({
      Prop("AS400", &TKVCall400::AS400, &TKVCall400::SetAS400),
      Prop("Order", &TKVCall400::Order, &TKVCall400::SetOrder, Stored<TKVCall400>{false}),
      Prop("LibraryName", &TKVCall400::LibraryName, &TKVCall400::SetLibraryName),
      Prop("ProgramName", &TKVCall400::ProgramName, &TKVCall400::SetProgramName),
      Prop("ParmList", &TKVCall400::ParmList, &TKVCall400::SetParmList),
  });
  return meta;
}

TKVCall400::TKVCall400(TComponent* owner) : TComponent(owner), m_parmList(std::make_unique<TStringList>()) {}
TKVCall400::~TKVCall400() = default;

// Registers for the connection's destruction as SetMsgListBox does for its box; Notification then
// clears the pointer and Execute reports a missing connection.
void TKVCall400::SetAS400(TKVAS400* as400) {
  if (m_as400) m_as400->RemoveFreeNotification(this);
  m_as400 = as400;
  if (as400) as400->FreeNotification(this);
}

void TKVCall400::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component == m_as400) m_as400 = nullptr;
}

// Copies the lines into the component's own list; null and that list itself change nothing.
void TKVCall400::SetParmList(TStrings* lines) {
  if (lines && lines != m_parmList.get()) m_parmList->Assign(*lines);
}

// While loading the text is only stored, so opening a form calls no program. Afterwards the whole
// text must translate to "execute"; m_order keeps the new text even when this raises.
void TKVCall400::SetOrder(const std::string& order) {
  m_order = order;
  if (IsLoading()) return;
  if (EnglishWord(order) != "execute") throw RuntimeError("unbekannter Befehl");
  Execute();
}

void TKVCall400::Execute() {
  if (!m_as400) throw RuntimeError(kNoConnection);
  const auto& ca = ClientAccessTable();
  // All four entries are checked before anything is created, because calling an empty
  // std::function throws; DeletePgm is among them since Release calls it unchecked.
  if (!ca.CreatePgm || !ca.AddParm || !ca.CallPgm || !ca.DeletePgm)
    throw RuntimeError(as400::NoClientAccess(m_library + "/" + m_program + " wurde nicht aufgerufen."));
  Handle program = kNoHandle;
  ca.CreatePgm(m_program.c_str(), m_library.c_str(), &program);
  // Deletes the program on every way out, also when ReadParameter raises for a bad line halfway
  // through the list.
  struct Release {
    const as400::ClientAccess& ca;
    Handle program;
    ~Release() { ca.DeletePgm(program); }
  } release{ca, program};
  // The buffers stay where they are until the call returns: the client keeps their places.
  std::vector<std::unique_ptr<Parameter>> parameters;
  for (int i = 0; i < m_parmList->Count(); ++i) {
    // Each parameter lives on the heap, so a growing vector moves only pointers and the address
    // given to AddParm stays valid.
    auto p = std::make_unique<Parameter>(ReadParameter(m_parmList->Get(i)));
    std::string text = p->fields.front()->AsText();
    // With length 10 "ABC" gets seven blanks. A longer text is not cut here, but AddParm is told
    // the length: of "ABCDE" with length 3 only three bytes count.
    if (text.size() < static_cast<std::size_t>(p->length)) text.append(static_cast<std::size_t>(p->length) - text.size(), ' ');
    std::memcpy(p->buffer.data(), text.data(), std::min(text.size(), TKVAS400::kBufferSize));
    Count length = static_cast<Count>(p->length);
    if (p->packed) {
      if (ca.ASCIIToPacked)
        ca.ASCIIToPacked(reinterpret_cast<unsigned char*>(p->buffer.data()), text.c_str(), p->bytes,
                         static_cast<Count>(p->decimals));
      length = kPackedParameterLength;
    } else {
      // Only text is converted; a code-page conversion would change the bytes of a packed number.
      m_as400->ConvertToHost(p->buffer);
    }
    ca.AddParm(program, kInOut, length, reinterpret_cast<unsigned char*>(p->buffer.data()));
    parameters.push_back(std::move(p));
  }
  ca.CallPgm(m_as400->SystemHandle(), program, m_as400->ErrorHandle());
  // The messages are shown before the results are assigned, so an error while assigning does not
  // hide them.
  m_as400->ShowHostMessages();
  for (auto& p : parameters) {
    std::string text;
    if (p->packed) {
      // Zeroed, so without PackedToASCII the text is empty; the bound of 999 keeps the read inside
      // the array.
      std::array<char, 1000> number{};
      if (ca.PackedToASCII)
        ca.PackedToASCII(number.data(), reinterpret_cast<const unsigned char*>(p->buffer.data()), p->bytes,
                         static_cast<Count>(p->decimals));
      text.assign(number.data(), strnlen(number.data(), number.size() - 1));
    } else {
      m_as400->ConvertFromHost(p->buffer);
      // Cuts the text to the declared length, since the buffer may hold more than the parameter; a
      // NUL before that ends it sooner.
      text = TextOf(p->buffer).substr(0, static_cast<std::size_t>(p->length));
    }
    for (TMemField* field : p->fields) AssignVariableText(*field, text);
  }
}

// ---- TKVCmd400 ----

const TMetaClass& TKVCmd400::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TKVCmd400, TComponent>("TKVCmd400").Props({
      Prop("AS400", &TKVCmd400::AS400, &TKVCmd400::SetAS400),
      Prop("Order", &TKVCmd400::Order, &TKVCmd400::SetOrder, Stored<TKVCmd400>{false}),
      Prop("Cmd", &TKVCmd400::Cmd, &TKVCmd400::SetCmd),
  });
  return meta;
}

TKVCmd400::~TKVCmd400() = default;

void TKVCmd400::SetAS400(TKVAS400* as400) {
  if (m_as400) m_as400->RemoveFreeNotification(this);
  m_as400 = as400;
  if (as400) as400->FreeNotification(this);
}

void TKVCmd400::Notification(TComponent* component, TOperation operation) {
  TComponent::Notification(component, operation);
  if (operation == opRemove && component == m_as400) m_as400 = nullptr;
}

// Same rules as TKVCall400's Order, but the command is one text without parameters: nothing is
// written back, and the outcome shows only in the message list.
void TKVCmd400::SetOrder(const std::string& order) {
  m_order = order;
  if (IsLoading()) return;
  if (EnglishWord(order) != "execute") throw RuntimeError("unbekannter Befehl");
  if (!m_as400) throw RuntimeError(kNoConnection);
  const auto& ca = ClientAccessTable();
  if (!ca.RunCmd) throw RuntimeError(as400::NoClientAccess("der Befehl wurde nicht ausgef\xFChrt."));
  ca.RunCmd(m_as400->SystemHandle(), m_cmd.c_str(), m_as400->ErrorHandle());
  m_as400->ShowHostMessages();
}

// ---- TEasyCmd400 ----

const TMetaClass& TEasyCmd400::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TEasyCmd400, TComponent>("TEasyCmd400").Props({
      Prop("DatabaseName", &TEasyCmd400::DatabaseName, &TEasyCmd400::SetDatabaseName),
      Prop("Commands", &TEasyCmd400::Commands, &TEasyCmd400::SetCommands),
      Prop("StopOnError", &TEasyCmd400::StopOnError, &TEasyCmd400::SetStopOnError, Default{false}),
      Prop("SessionName", &TEasyCmd400::SessionName, &TEasyCmd400::SetSessionName),
      Prop("Order", &TEasyCmd400::Order, &TEasyCmd400::SetOrder, Stored<TEasyCmd400>{false}),
  });
  return meta;
}

TEasyCmd400::TEasyCmd400(TComponent* owner) : TComponent(owner), m_commands(std::make_unique<TStringList>()) {}

void TEasyCmd400::SetCommands(TStrings* lines) {
  if (lines && lines != m_commands.get()) m_commands->Assign(*lines);
}

// Unlike the other two components it looks at the first word only, so text after "execute" is
// accepted. Outside loading each path ends in an error: an unknown word is named in upper-case
// English, "execute" gets the driver message.
void TEasyCmd400::SetOrder(const std::string& order) {
  m_order = order;
  if (IsLoading()) return;
  std::string rest = order, word;
  CutNextToken(rest, word);
  const std::string english = EnglishWord(word);
  if (english != "execute")
    throw RuntimeError(TranslateText("Befehl \"" + base::AnsiUpperCase(english) + "\" unbekannt"));
  // The kit runs commands only on a database of its own driver, and no alias of that
  // driver exists here.
  throw RuntimeError(kNotEasycom);
}

}  // namespace kv
