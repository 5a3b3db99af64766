// The DDE manager's properties, commands and conversation events.
#include "controls/DDEManager.h"

#include "base/AnsiCase.h"
#include "core/Finder.h"
#include "core/KeywordList.h"
#include "core/RuntimeError.h"
#include "vcl/Clipbrd.h"
#include "vcl/DdeWire.h"

namespace kv {

namespace {

// The memo's lines as one text, separated by line breaks.
std::string JoinedLines(const vcl::TMemo& memo) {
  std::string text;
  const vcl::TStrings& lines = *memo.Lines();
  for (int i = 0; i < lines.Count(); ++i) {
    if (i > 0) text += "\r\n";
    text += lines.Get(i);
  }
  return text;
}

}  // namespace

const vcl::TMetaClass& TDDEManager::StaticClass() {
  using D = TDDEManager;
  static const vcl::TMetaClass meta = vcl::MetaClassOf<D, vcl::TComponent>("TDDEManager").Props({
      vcl::Prop("DDEService", &D::DDEService, &D::SetDDEService),
      vcl::Prop("DDETopic", &D::DDETopic, &D::SetDDETopic),
      vcl::Prop("DDEItem", &D::DDEItem, &D::SetDDEItem),
      vcl::Prop("Server", &D::Server, &D::SetServer),
      vcl::Prop("Order", &D::Order, &D::SetOrder, vcl::Stored<D>{false}),
      vcl::Prop("Connection", &D::Connection, &D::SetConnection, vcl::Stored<D>{false}),
      vcl::Prop("FormatChars", &D::FormatChars, &D::SetFormatChars, vcl::Default{true}),
      vcl::Prop("Actualize", &D::Actualize, &D::SetActualize, vcl::Default{true}),
      vcl::Prop("ErrorMessage", &D::ErrorMessage, &D::SetErrorMessage, vcl::Stored<D>{false}),
      vcl::Prop("MacroMemo", &D::MacroMemo, &D::SetMacroMemo),
      vcl::Prop("ItemMemo", &D::ItemMemo, &D::SetItemMemo),
      vcl::Event("OnChange", &D::m_onChange),
  });
  return meta;
}

TDDEManager::TDDEManager(vcl::TComponent* owner) : vcl::TComponent(owner) {
  m_conversation.onOpen = [this] { m_connected = true; };
  m_conversation.onClose = [this] { m_connected = false; };
  m_conversation.onData = [this](const std::string& item, const std::string& data) {
    if (base::AnsiLowerCase(item) != base::AnsiLowerCase(m_item)) return;
    if (m_actualize) ShowData(data);
    m_onChange(this);
  };
}

TDDEManager::~TDDEManager() {
  m_conversation.onData = nullptr;
  m_conversation.onClose = nullptr;
  for (vcl::TMemo* memo : {m_itemMemo, m_macroMemo})
    if (memo != nullptr) memo->RemoveFreeNotification(this);
}

std::string TDDEManager::Order() const { throw RuntimeError(TranslateText("Befehl unbekannt")); }

void TDDEManager::SetOrder(const std::string& v) {
  const std::string command = base::AnsiLowerCase(TranslateToEnglish(v));
  if (command == "readclipboard") return ReadClipboard();
  if (command == "send") return Send();
  if (command == "execute") return Execute();
  throw RuntimeError("Unbekannter Befehl \"" + base::AnsiUpperCase(v) + "\"");
}

void TDDEManager::SetConnection(bool v) {
  m_conversation.Close();
  m_connected = false;
  if (!v) return;
  if (!m_conversation.Open(m_service, m_topic)) {
    m_error = kDdeCannotConnect;
    return;
  }
  // The item is bound to the conversation: the server's new data come as they change.
  (void)m_conversation.Advise(m_item);
  if (m_actualize) UpdateItemMemo();
}

void TDDEManager::SetActualize(bool v) {
  if (v && !m_actualize && m_connected) UpdateItemMemo();
  m_actualize = v;
}

std::string TDDEManager::ErrorMessage() const { return std::exchange(m_error, std::string()); }

void TDDEManager::SetErrorMessage(const std::string&) {
  throw RuntimeError("Die Fehlermeldung kann nicht gesetzt werden.");
}

vcl::TMemo* TDDEManager::FindMemo(const std::string& name) {
  TFinder* finder = Finder();
  if (name.empty() || finder == nullptr) return nullptr;
  auto* memo = dynamic_cast<vcl::TMemo*>(finder->FindComponentByPath(Owner(), name));
  if (memo != nullptr) memo->FreeNotification(this);
  return memo;
}

void TDDEManager::SetMacroMemo(const std::string& v) {
  m_macroMemoName = v;
  m_macroMemo = IsLoading() ? nullptr : FindMemo(v);
}

void TDDEManager::SetItemMemo(const std::string& v) {
  m_itemMemoName = v;
  m_itemMemo = IsLoading() ? nullptr : FindMemo(v);
}

void TDDEManager::Notification(vcl::TComponent* component, vcl::TOperation operation) {
  vcl::TComponent::Notification(component, operation);
  if (operation != vcl::opRemove) return;
  if (component == m_itemMemo) m_itemMemo = nullptr;
  if (component == m_macroMemo) m_macroMemo = nullptr;
}

void TDDEManager::UpdateItemMemo() {
  if (!m_connected) {
    m_error = kDdeNotConnected;
    return;
  }
  if (auto data = m_conversation.Request(m_item)) ShowData(*data);
}

void TDDEManager::ShowData(const std::string& data) {
  if (m_itemMemo == nullptr) m_itemMemo = FindMemo(m_itemMemoName);
  if (m_itemMemo != nullptr) m_itemMemo->Lines()->SetText(data);
}

void TDDEManager::ReadClipboard() {
  const auto link = vcl::DecodeDdeLink(vcl::Clipboard().AsFormat(vcl::kDdeLinkFormat));
  if (!link) return;  // no link data (or data of another shape): the names stay
  m_service = link->service;
  m_topic = link->topic;
  m_item = link->item;
}

void TDDEManager::Send() {
  if (!m_connected) {
    m_error = kDdeNotConnected;
    return;
  }
  if (m_itemMemo == nullptr) m_itemMemo = FindMemo(m_itemMemoName);
  // Without an item memo there is nothing to send: the refusal is recorded.
  if (m_itemMemo == nullptr || !m_conversation.Poke(m_item, JoinedLines(*m_itemMemo))) m_error = kDdeSendRefused;
}

void TDDEManager::Execute() {
  if (!m_connected) {
    m_error = kDdeNotConnected;
    return;
  }
  if (m_macroMemo == nullptr) m_macroMemo = FindMemo(m_macroMemoName);
  if (m_macroMemo == nullptr || !m_conversation.Execute(JoinedLines(*m_macroMemo))) m_error = kDdeMacroRefused;
}

}  // namespace kv
