// TjKVServer: serves a program's windows to thin clients over TCP. It listens on Port (on
// loopback unless kvwin32.cfg names another address), greets every connection with
// "jKVServer", takes a connection's requests only after its first line has given the
// installation's token (tovlogin.cfg THINCLIENT_TOKEN), queues the requests of all clients
// and serves them one at a time through OnRequest, and sends SendData back to the
// connection of each. Order runs sendmodel (ModelText.cpp), receivemodel
// (ReceiveModel.cpp) and sendimage. The rules over bytes are ThinClientRules.h.
//
// A request: the whole lines that one read notification finds on a connection. Served:
// RequestData := its lines, OnRequest, then every line of SendData with CR LF. An error of
// the handler is shown and the queue goes on.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "host/Socket.h"
#include "host/thinclient/ThinClientRules.h"
#include "vcl/Classes.h"
#include "vcl/Controls.h"
#include "vcl/Strings.h"

namespace kv {

inline constexpr const char* kThinClientNoToken =
    "jKVServer: kein Zugangsschlüssel eingerichtet (THINCLIENT_TOKEN in tovlogin.cfg)";
inline constexpr const char* kThinClientDesignTime = "jKVServer kann nur zur Laufzeit aktiviert werden";

class TjKVServer : public vcl::TComponent {
public:
  KV_CLASS(TjKVServer)
  explicit TjKVServer(vcl::TComponent* owner);
  ~TjKVServer() override;

  bool Active() const { return m_active; }
  void SetActive(bool v);
  int Port() const { return m_port; }
  void SetPort(int v) { m_port = v; }
  vcl::TStrings* RequestData() const { return m_requestData.get(); }
  void SetRequestData(vcl::TStrings* v) { m_requestData->Assign(*v); }
  vcl::TStrings* SendData() const { return m_sendData.get(); }
  void SetSendData(vcl::TStrings* v) { m_sendData->Assign(*v); }
  const std::string& Order() const { return m_order; }
  void SetOrder(const std::string& v);
  const std::string& DataName() const { return m_dataName; }
  void SetDataName(const std::string& v) { m_dataName = v; }
  const std::string& DataURL() const { return m_dataURL; }
  void SetDataURL(const std::string& v) { m_dataURL = v; }
  vcl::TStrings* CharSet() const { return m_charSet.get(); }
  void SetCharSet(vcl::TStrings* v) { m_charSet->Assign(*v); }
  vcl::TStrings* Fonts() const { return m_fonts.get(); }
  void SetFonts(vcl::TStrings* v) { m_fonts->Assign(*v); }
  vcl::TNotifyEvent& OnRequest() { return m_onRequest; }

  // The listening socket's port (after Active with Port 0, the one the system chose).
  std::uint16_t ListeningPort() const;
  const thinclient::CharTables& Tables() const { return m_tables; }
  bool Busy() const { return m_busy; }

private:
  struct Request {
    std::vector<std::string> lines;
    int connection = -1;
  };
  struct Connection {
    bool authorised = false;
    std::size_t bytes = 0;  // of the request being read
  };

  void SendGreeting(vcl::TObject*, int socket);
  void ReadRequest(vcl::TObject*, int socket);
  void ServeQueue();
  void Refuse(int socket, const char* why);
  void ForgetConnection(vcl::TObject*, int socket);
  vcl::TComponent* FindNamed(const std::string& name, bool clearCache);
  void SendImage(std::string arguments);
  void SendModel(std::string arguments);
  void ReceiveModel(std::string arguments);

  bool m_active = false;
  int m_port = 0;
  std::unique_ptr<vcl::TStringList> m_requestData, m_sendData, m_charSet, m_fonts;
  std::string m_order, m_dataName, m_dataURL;
  vcl::TNotifyEvent m_onRequest;

  std::string m_token;
  thinclient::CharTables m_tables;
  std::deque<Request> m_queue;
  std::map<int, Connection> m_connections;
  bool m_busy = false;
  int m_currentClient = -1;
  int m_pictureCounter = 0;
  std::unique_ptr<TSocket> m_listener;
  std::unique_ptr<TSocket> m_push;
  std::vector<std::unique_ptr<TSocket>> m_retired;  // listeners deactivated, maybe within their own notification
};

}  // namespace kv
