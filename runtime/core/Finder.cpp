// The component finder; the search order is in Finder.h.
#include "core/Finder.h"

#include "base/AnsiCase.h"
#include "core/KeywordList.h"
#include "core/UpperLayers.h"
#include "vcl/DesignIntf.h"
#include "vcl/Graphics.h"

namespace kv {
namespace {

TFinder* g_finder = nullptr;
constexpr std::string_view kOwnerSeparator = "___";
// Names that miss are few per form; a run that makes up names never grows without end.
constexpr std::size_t kMissingLimit = 4096;

// Whether name lower-cases to key, without a lower-case copy of it.
bool LowersTo(std::string_view name, std::string_view key) {
  if (name.size() != key.size()) return false;
  for (std::size_t i = 0; i < name.size(); ++i)
    if (base::AnsiLowerChar(name[i]) != key[i]) return false;
  return true;
}

}  // namespace

const vcl::TMetaClass& TFinder::StaticClass() {
  static const vcl::TMetaClass meta = vcl::MetaClassOf<TFinder, vcl::TForm>("TFinder");
  return meta;
}

TFinder::TFinder(vcl::TComponent* owner) : vcl::TForm(owner) {
  SetName("Finder");
  SetCaption("Finder");
}

TFinder::~TFinder() {
  Destroying();
  ClearNameCache();
  if (g_finder == this) g_finder = nullptr;
}

TFinder* Finder() { return g_finder; }
void SetFinder(TFinder* finder) { g_finder = finder; }

bool IsDialogForm(const vcl::TComponent* component) { return IsDialogFormClass(component); }

std::string FinderKey(std::string_view name) {
  std::string key;
  key.reserve(name.size());
  for (char c : name)
    if (c != '$') key += base::AnsiLowerChar(c);
  return key;
}

void TFinder::SetRoot(vcl::TComponent* root) {
  if (root == m_root) return;
  ClearNameCache();
  m_root = root;
}

vcl::TComponent* TFinder::FindComponentByPath(vcl::TComponent* start, std::string_view name) {
  std::string key = FinderKey(name);
  if (key.empty()) return nullptr;
  const auto separator = key.find(kOwnerSeparator);
  if (separator != std::string::npos) {
    const std::string owner = key.substr(0, separator);
    start = owner.empty() ? nullptr : FindByKey(nullptr, owner);
    // The owner's part alone decides: a missing owner or control is null, not a global hit.
    return start != nullptr ? start->FindComponent(std::string_view(key).substr(separator + kOwnerSeparator.size()))
                            : nullptr;
  }
  return FindByKey(start, key);
}

vcl::TComponent* TFinder::FindByKey(vcl::TComponent* start, const std::string& key) {
  if (start != nullptr)
    if (vcl::TComponent* own = start->FindComponent(key)) return own;
  if (auto hit = m_cache.find(key); hit != m_cache.end()) return hit->second;
  if (KnownMissing(key)) return nullptr;
  vcl::TComponent* found = SearchForms(key);
  if (found != nullptr) Remember(key, found);
  else RememberMissing(key);
  return found;
}

bool TFinder::KnownMissing(const std::string& key) {
  if (m_missingVersion != vcl::ComponentNamesVersion()) {
    m_missing.clear();
    m_missingVersion = vcl::ComponentNamesVersion();
  }
  return m_missing.contains(key);
}

void TFinder::RememberMissing(const std::string& key) {
  if (m_root == nullptr) return;
  if (m_missing.size() >= kMissingLimit) m_missing.clear();
  m_missing.insert(key);
}

vcl::TComponent* TFinder::SearchForms(const std::string& key) const {
  if (m_root == nullptr) return nullptr;
  for (int i = 0; i < m_root->ComponentCount(); ++i) {
    vcl::TComponent* form = m_root->Components(i);
    if (!IsDialogForm(form)) continue;
    if (LowersTo(form->Name(), key)) return form;
    if (vcl::TComponent* own = form->FindComponent(key)) return own;
  }
  return nullptr;
}

void TFinder::Remember(const std::string& key, vcl::TComponent* component) {
  m_cache[key] = component;
  component->FreeNotification(this);
}

vcl::TComponent* TFinder::FindComponentOnForms(std::string_view name) {
  const std::string key = FinderKey(name);
  GetDefinitionsForm();
  for (int i = 0; i < m_root->ComponentCount(); ++i) {
    vcl::TComponent* form = m_root->Components(i);
    if (!IsDialogForm(form)) continue;
    if (vcl::TComponent* own = form->FindComponent(key)) return own;
  }
  return nullptr;
}

vcl::TComponent* TFinder::FindFormByName(std::string_view name) const {
  return m_root != nullptr ? m_root->FindComponent(FinderKey(name)) : nullptr;
}

vcl::TCustomForm* TFinder::GetDefinitionsForm() {
  if (m_root == nullptr) return nullptr;
  if (auto* existing = dynamic_cast<vcl::TCustomForm*>(m_root->FindComponent("Definitionen"))) return existing;
  vcl::TCustomForm* form = NewDialogForm(m_root);
  form->SetName("Definitionen");
  if (m_templateForm != nullptr) {
    form->SetBounds(m_templateForm->Left(), m_templateForm->Top(), m_templateForm->Width(),
                    m_templateForm->Height());
    form->SetFont(m_templateForm->Font());
  }
  form->SetColor(vcl::clAqua);
  SetTag(1000);
  return form;
}

vcl::TComponent* TFinder::FindDefinitionComponent(std::string_view name) {
  vcl::TCustomForm* definitions = GetDefinitionsForm();
  return definitions != nullptr ? definitions->FindComponent(FinderKey(name)) : nullptr;
}

bool TFinder::GetPropertyValueList(vcl::TComponent* start, std::string_view reference, vcl::TStrings& target) {
  const std::size_t caret = reference.find('^');
  const std::string_view property = reference.substr(0, caret);
  const std::string_view name = caret == std::string_view::npos ? std::string_view() : reference.substr(caret + 1);
  vcl::TComponent* component = FindComponentByPath(start, name);
  if (!component) return false;
  vcl::TFormDesigner& designer = vcl::RunDesigner();
  designer.SetEditedComponent(component);
  vcl::TPropertyEditorPtr editor = vcl::FindPropertyEditor(designer, *component, property);
  if (!editor || !editor->GetAttributes().Contains(vcl::paValueList)) return true;
  editor->GetValues([&](const std::string& value) { target.Add(GermanNameForMessage(value)); });
  return true;
}

void TFinder::ClearNameCache() {
  for (auto& [key, component] : m_cache) component->RemoveFreeNotification(this);
  m_cache.clear();
  m_missing.clear();
}

void TFinder::Notification(vcl::TComponent* component, vcl::TOperation operation) {
  vcl::TForm::Notification(component, operation);
  if (operation != vcl::opRemove) return;
  if (component == m_root) m_root = nullptr;
  if (component == m_templateForm) m_templateForm = nullptr;
  // Any cached component freed: the whole cache goes, as every freeing path by name does.
  bool cached = false;
  for (auto& [key, c] : m_cache) cached = cached || c == component;
  if (!cached) return;
  for (auto& [key, c] : m_cache)
    if (c != component) c->RemoveFreeNotification(this);
  m_cache.clear();
}

}  // namespace kv
