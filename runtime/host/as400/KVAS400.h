// The AS/400 components over the client-access table (ClientAccess.h): TKVAS400 holds the
// connection to one system and converts texts between the PC's and the host's code pages;
// TKVCall400 calls a host program with named variables as its parameters, TKVCmd400 runs a
// host command, TEasyCmd400 runs a list of commands through the EASYCOM kit. Without the
// client (always, on Linux) activating and executing say so plainly.
#pragma once

#include "host/as400/ClientAccess.h"
#include "vcl/Classes.h"
#include "vcl/Strings.h"

#include <array>
#include <memory>
#include <string>

namespace vcl {
class TListBox;
}

namespace kv {

class TKVAS400 : public vcl::TComponent {
public:
  KV_CLASS(TKVAS400)
  static constexpr std::size_t kBufferSize = 1024;
  using Buffer = std::array<char, kBufferSize>;

  explicit TKVAS400(vcl::TComponent* owner);
  ~TKVAS400() override;

  bool Active() const { return m_system != as400::kNoHandle; }
  void SetActive(bool on);
  std::string AS400Name() const { return m_name; }
  void SetAS400Name(const std::string& name) { m_name = name; }
  vcl::TListBox* MsgListBox() const { return m_msgListBox; }
  void SetMsgListBox(vcl::TListBox* box);
  int CodePage() const { return m_codePage; }
  void SetCodePage(int codePage) { m_codePage = codePage; }

  void Loaded() override;

  as400::Handle SystemHandle() const { return m_system; }
  as400::Handle ErrorHandle() const { return m_errors; }
  // In place: Windows ANSI to OEM, then to the host's code page; and back.
  void ConvertToHost(Buffer& buffer);
  void ConvertFromHost(Buffer& buffer);
  // The host's messages of the latest call into MsgListBox.
  void ShowHostMessages();

protected:
  void Notification(vcl::TComponent* component, vcl::TOperation operation) override;

private:
  void CreateConverters();

  std::string m_name;
  vcl::TListBox* m_msgListBox = nullptr;
  int m_codePage = 273;
  bool m_activeWhenLoaded = false;
  as400::Handle m_system = as400::kNoHandle;
  as400::Handle m_errors = as400::kNoHandle;
  as400::Count m_pcCodePage = 0;
  as400::Handle m_toHost = as400::kNoHandle;
  as400::Handle m_fromHost = as400::kNoHandle;
};

class TKVCall400 : public vcl::TComponent {
public:
  KV_CLASS(TKVCall400)
  explicit TKVCall400(vcl::TComponent* owner);
  ~TKVCall400() override;

  TKVAS400* AS400() const { return m_as400; }
  void SetAS400(TKVAS400* as400);
  std::string Order() const { return m_order; }
  void SetOrder(const std::string& order);
  std::string LibraryName() const { return m_library; }
  void SetLibraryName(const std::string& name) { m_library = name; }
  std::string ProgramName() const { return m_program; }
  void SetProgramName(const std::string& name) { m_program = name; }
  vcl::TStrings* ParmList() const { return m_parmList.get(); }
  void SetParmList(vcl::TStrings* lines);

protected:
  void Notification(vcl::TComponent* component, vcl::TOperation operation) override;

private:
  void Execute();

  TKVAS400* m_as400 = nullptr;
  std::string m_order, m_library, m_program;
  std::unique_ptr<vcl::TStringList> m_parmList;
};

class TKVCmd400 : public vcl::TComponent {
public:
  KV_CLASS(TKVCmd400)
  explicit TKVCmd400(vcl::TComponent* owner) : vcl::TComponent(owner) {}
  ~TKVCmd400() override;

  TKVAS400* AS400() const { return m_as400; }
  void SetAS400(TKVAS400* as400);
  std::string Order() const { return m_order; }
  void SetOrder(const std::string& order);
  std::string Cmd() const { return m_cmd; }
  void SetCmd(const std::string& cmd) { m_cmd = cmd; }

protected:
  void Notification(vcl::TComponent* component, vcl::TOperation operation) override;

private:
  TKVAS400* m_as400 = nullptr;
  std::string m_order, m_cmd;
};

// The EASYCOM kit's command component with an Order: its published settings are kept; no
// database of the kit's driver exists here, so a run refuses with the kit's own text.
class TEasyCmd400 : public vcl::TComponent {
public:
  KV_CLASS(TEasyCmd400)
  explicit TEasyCmd400(vcl::TComponent* owner);

  std::string DatabaseName() const { return m_database; }
  void SetDatabaseName(const std::string& name) { m_database = name; }
  vcl::TStrings* Commands() const { return m_commands.get(); }
  void SetCommands(vcl::TStrings* lines);
  bool StopOnError() const { return m_stopOnError; }
  void SetStopOnError(bool on) { m_stopOnError = on; }
  std::string SessionName() const { return m_session; }
  void SetSessionName(const std::string& name) { m_session = name; }
  std::string Order() const { return m_order; }
  void SetOrder(const std::string& order);

  static constexpr const char* kNotEasycom = "Please use ACE400Cmd only with Easycom AS/400 databases";

private:
  std::string m_database, m_session, m_order;
  std::unique_ptr<vcl::TStringList> m_commands;
  bool m_stopOnError = false;
};

}  // namespace kv
