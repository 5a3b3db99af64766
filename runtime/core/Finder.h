// The component finder: resolves the names by which modules, properties and commands address
// components. Searches the dialog forms owned by its root (the interpreter form) and keeps
// a cache of lower-case names. Every cached component tells the finder when it is freed, and
// the cache is emptied then, so no lookup hands out a freed component. Names that no form
// holds are remembered too, until any component anywhere is named, renamed or moves: binding
// a module asks for the controls of every form it knows, loaded or not, thousands of times.
// Not here: fields and variables (the record buffers' field cache).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "vcl/Forms.h"
#include "vcl/Strings.h"

namespace kv {

class TFinder : public vcl::TForm {
public:
  KV_CLASS(TFinder)
  explicit TFinder(vcl::TComponent* owner);
  ~TFinder() override;

  vcl::TComponent* Root() const { return m_root; }
  void SetRoot(vcl::TComponent* root);
  // The form a new definitions form takes its bounds and font from; null: none.
  void SetTemplateForm(vcl::TCustomForm* form) { m_templateForm = form; }

  // "$" removed, case ignored; "owner___name" looks within the owner only.
  vcl::TComponent* FindComponentByPath(vcl::TComponent* start, std::string_view name);
  vcl::TComponent* FindComponentOnForms(std::string_view name);
  vcl::TComponent* FindFormByName(std::string_view name) const;
  vcl::TCustomForm* GetDefinitionsForm();
  vcl::TComponent* FindDefinitionComponent(std::string_view name);
  void ClearNameCache();
  // reference: property name, "^", component name. Appends the values the property's
  // editor lists, each in German; false when no component has that name (a component
  // without the property, or a property without a value list, adds nothing).
  bool GetPropertyValueList(vcl::TComponent* start, std::string_view reference, vcl::TStrings& target);
  std::size_t CachedNames() const { return m_cache.size(); }

protected:
  void Notification(vcl::TComponent* component, vcl::TOperation operation) override;

private:
  vcl::TComponent* FindByKey(vcl::TComponent* start, const std::string& key);
  vcl::TComponent* SearchForms(const std::string& name) const;
  void Remember(const std::string& name, vcl::TComponent* component);
  bool KnownMissing(const std::string& key);
  void RememberMissing(const std::string& key);

  vcl::TComponent* m_root = nullptr;
  vcl::TCustomForm* m_templateForm = nullptr;
  std::unordered_map<std::string, vcl::TComponent*> m_cache;
  std::unordered_set<std::string> m_missing;
  std::uint64_t m_missingVersion = 0;  // the component names' version m_missing holds for
};

// The one finder of the run (created at start-up); null before.
TFinder* Finder();
void SetFinder(TFinder* finder);

// Whether a component of the root is one of the run-time's dialog forms (UpperLayers.h).
bool IsDialogForm(const vcl::TComponent* component);

// A name as the finder compares it: "$" removed, lower case.
std::string FinderKey(std::string_view name);

}  // namespace kv
