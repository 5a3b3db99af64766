#include "core/EventViewer.h"

#include "base/AnsiCase.h"
#include "core/KeywordList.h"
#include "core/StrUtils.h"
#include "vcl/StdCtrls.h"

namespace kv {
namespace {

const vcl::TListBox* EventList(const vcl::TComponent& viewer, std::string_view eventName) {
  const auto* events = dynamic_cast<const vcl::TListBox*>(viewer.FindComponent("EventListBox"));
  if (!events) return nullptr;
  bool listed = false;
  for (int i = 0; i < events->Items()->Count() && !listed; ++i)
    listed = base::AnsiSameText(events->Items()->Get(i), eventName);
  return listed ? dynamic_cast<const vcl::TListBox*>(viewer.FindComponent(eventName)) : nullptr;
}

}  // namespace

std::string DefaultEventHandlerName(std::string_view componentName, std::string_view eventName) {
  std::string word = NameToIdentifier(TranslateToGerman("On" + std::string(eventName)));
  if (word == eventName) word = NameToIdentifier(TranslateToGerman(eventName));
  if (word.starts_with("Bei")) word.erase(0, 3);
  return std::string(componentName) + word;
}

std::string RecordedEventHandler(const vcl::TComponent& viewer, std::string_view componentName, std::string_view eventName) {
  std::string handler;
  if (const vcl::TListBox* list = EventList(viewer, eventName)) {
    for (int i = 0; i < list->Items()->Count(); ++i) {
      std::string line = list->Items()->Get(i);
      std::string token;
      CutNextToken(line, token);
      if (token != componentName) continue;
      CutNextToken(line, token);  // the arrow
      CutNextToken(line, handler);
    }
  }
  return handler;  // a later line overrides an earlier one
}

std::string EventHandlerName(const vcl::TComponent* viewer, std::string_view componentName, std::string_view eventName) {
  std::string handler = viewer ? RecordedEventHandler(*viewer, componentName, eventName) : std::string();
  return handler.empty() ? DefaultEventHandlerName(componentName, eventName) : handler;
}

}  // namespace kv
