// The DDE test server: serves one service (argument 1) with the topic "Daten" and the item
// "Wert" ("Hallo", then whatever is poked); an execute puts "Makro: <text>" into "Wert", so
// that it reaches every advising client. It ends when its last conversation closes, or
// after half a minute without any.
#include <cstdio>
#include <string>

#include "vcl/DdeMan.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: kv_dde_test_server <service>\n");
    return 2;
  }
  vcl::Application().Initialize();
  vcl::DdeServer server;
  server.AddTopic("Daten");
  server.SetItem("Daten", "Wert", "Hallo");
  bool hadOne = false;
  server.onConnect = [&](const std::string&) { hadOne = true; };
  server.onDisconnect = [&](const std::string&) {
    if (server.Conversations() == 0) vcl::Application().Terminate();
  };
  server.onExecute = [&](const std::string& topic, const std::string& macro) {
    server.SetItem(topic, "Wert", "Makro: " + macro);
    return true;
  };
  if (!server.Listen(argv[1])) {
    std::fprintf(stderr, "kv_dde_test_server: cannot serve %s\n", argv[1]);
    return 1;
  }
  vcl::TTimer idle(nullptr);
  idle.SetInterval(30000);
  idle.OnTimer() = vcl::TNotifyEvent([&](vcl::TObject*) {
    if (!hadOne) vcl::Application().Terminate();
  });
  idle.SetEnabled(true);
  while (!vcl::Application().Terminated()) vcl::Application().HandleMessage();
  return 0;
}
