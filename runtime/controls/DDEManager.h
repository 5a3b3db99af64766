// TDDEManager: the 4GL's DDE client. It connects by service, topic and item, shows the
// item's data in an item memo, sends the memo's lines to the server, runs a macro memo's
// lines as a server macro and takes a link from the clipboard. Errors never raise: they wait
// in ErrorMessage until it is read. The conversation is vcl/DdeMan.h.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "vcl/Classes.h"
#include "vcl/DdeMan.h"
#include "vcl/StdCtrls.h"

namespace kv {

inline constexpr const char* kDdeNotConnected = "Es besteht keine DDE-Verbindung";
inline constexpr const char* kDdeSendRefused = "Die Daten konnten nicht übertragen werden";
inline constexpr const char* kDdeMacroRefused = "Der Makro-Aufruf konnte nicht ausgeführt werden";
inline constexpr const char* kDdeCannotConnect = "Die DDE-Verbindung konnte nicht hergestellt werden";

class TDDEManager : public vcl::TComponent {
public:
  KV_CLASS(TDDEManager)
  explicit TDDEManager(vcl::TComponent* owner);
  ~TDDEManager() override;

  const std::string& DDEService() const { return m_service; }
  void SetDDEService(const std::string& v) { m_service = v; }
  const std::string& DDETopic() const { return m_topic; }
  void SetDDETopic(const std::string& v) { m_topic = v; }
  const std::string& DDEItem() const { return m_item; }
  void SetDDEItem(const std::string& v) { m_item = v; }
  const std::string& Server() const { return m_conversation.serviceApplication; }
  void SetServer(const std::string& v) { m_conversation.serviceApplication = v; }
  // Reading raises "Befehl unbekannt"; writing runs readclipboard, send or execute.
  std::string Order() const;
  void SetOrder(const std::string& v);
  bool Connection() const { return m_connected; }
  void SetConnection(bool v);
  bool FormatChars() const { return m_formatChars; }
  void SetFormatChars(bool v) { m_formatChars = v; }
  bool Actualize() const { return m_actualize; }
  void SetActualize(bool v);
  // The last error; reading empties it.
  std::string ErrorMessage() const;
  void SetErrorMessage(const std::string& v);
  const std::string& MacroMemo() const { return m_macroMemoName; }
  void SetMacroMemo(const std::string& v);
  const std::string& ItemMemo() const { return m_itemMemoName; }
  void SetItemMemo(const std::string& v);
  vcl::TNotifyEvent& OnChange() { return m_onChange; }

protected:
  void Notification(vcl::TComponent* component, vcl::TOperation operation) override;

private:
  vcl::TMemo* FindMemo(const std::string& name);
  void UpdateItemMemo();
  void ShowData(const std::string& data);
  void ReadClipboard();
  void Send();
  void Execute();

  std::string m_service, m_topic, m_item;
  vcl::DdeClientConversation m_conversation;
  bool m_connected = false;
  bool m_formatChars = true;
  bool m_actualize = true;
  mutable std::string m_error;  // a read empties it
  std::string m_macroMemoName, m_itemMemoName;
  vcl::TMemo* m_macroMemo = nullptr;
  vcl::TMemo* m_itemMemo = nullptr;
  vcl::TNotifyEvent m_onChange;
};

}  // namespace kv
