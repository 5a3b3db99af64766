/*
 * Moves the components of form files into the definitions form and frees them again by file. A
 * load locates the file, reads it into a temporary form, finds or makes the group box for its
 * path, and then hands the components over one by one. The lower-cased path ties these steps
 * together: it becomes the group's caption, and later loads and unloads search for it. Until a
 * component is handed over, the temporary form owns it and frees it if the load ends early.
 */
#include "system/ForeignDefinitions.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

#include "base/AnsiCase.h"
#include "base/WinPath.h"
#include "core/ComponentHelpers.h"
#include "core/Finder.h"
#include "core/RuntimeError.h"
#include "data/FieldCache.h"
#include "forms/DialogForm.h"
#include "vcl/Dialogs.h"
#include "vcl/Filer.h"
#include "vcl/ResourceRecord.h"

namespace kv {
namespace {

constexpr std::uint8_t kResourceMark = 0xFF;

// A path that cannot be mapped counts as missing instead of raising, and so does a directory or a
// file system error, which lets LocateFile go on to its second place.
bool FileExists(const std::string& winPath) {
  std::string error;
  const auto native = base::TryMapWinPath(winPath, *base::CurrentWinPathSettings(), &error);
  std::error_code ignored;
  return native && std::filesystem::is_regular_file(*native, ignored);
}

std::vector<std::uint8_t> ReadBytes(const std::string& winPath) {
  std::ifstream in(base::MapWinPath(winPath), std::ios::binary);
  if (!in) throw RuntimeError("Datei " + winPath + " kann nicht geöffnet werden");
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Both separators count, whichever comes last: "c:\app/a.frm" gives "c:\app", and a bare "a.frm"
// gives an empty string.
std::string DirectoryOf(const std::string& path) {
  const auto slash = path.find_last_of("\\/");
  return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

std::string FilePart(const std::string& path) {
  const auto slash = path.find_last_of("\\/");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

vcl::TCustomForm& DefinitionsForm() {
  TFinder* finder = Finder();
  vcl::TCustomForm* form = finder != nullptr ? finder->GetDefinitionsForm() : nullptr;
  if (form == nullptr) throw RuntimeError("Formular \"Definitionen\" nicht gefunden");
  return *form;
}

// The file to load, or empty when neither the name nor the definitions form's directory has it.
std::string LocateFile(const std::string& name, vcl::TCustomForm& definitions) {
  // The name as given wins. If "d:\x\a.frm" is missing and the definitions form came from
  // "c:\app\defs.frm", "c:\app\a.frm" is tried next.
  if (FileExists(name)) return name;
  const auto* dialog = dynamic_cast<const TKVDialogForm*>(&definitions);
  const std::string directory = dialog != nullptr ? DirectoryOf(dialog->FileName()) : std::string();
  const std::string other = directory + "\\" + FilePart(name);
  if (directory.empty() || !FileExists(other)) {
    vcl::ShowMessage("Datei " + name + " konnte nicht gefunden werden.");
    return {};
  }
  vcl::ShowMessage("Datei " + name + " konnte nicht gefunden werden.\r\nEs wurde eine Datei " + other +
                   " gefunden, die verwendet wird.");
  return other;
}

std::unique_ptr<TKVDialogForm> ReadDefinitionFile(const std::string& path) {
  const std::vector<std::uint8_t> bytes = ReadBytes(path);
  // Made without an owner, so the unique_ptr alone frees the form, along with any components still
  // in it.
  auto loaded = std::make_unique<TKVDialogForm>(nullptr);
  // Saved models come framed as a resource; plain streams are taken as well.
  if (!bytes.empty() && bytes.front() == kResourceMark)
    vcl::ReadComponentResource(bytes, loaded.get(), {});
  else
    vcl::ReadComponentStream(bytes, loaded.get());
  loaded->SetDesigning(false);
  return loaded;
}

// The path must already be in lower case, because the search lowers only the caption it compares
// with.
vcl::TGroupBox& DefinitionGroup(vcl::TCustomForm& definitions, const std::string& path) {
  if (vcl::TGroupBox* group = FindDefinitionGroup(definitions, path)) return *group;
  // The definitions form owns the box, hence the plain new without a matching delete here.
  auto* group = new vcl::TGroupBox(&definitions);
  group->SetName(UniqueComponentName(&definitions, "FremdDefinition"));
  group->SetParent(&definitions);
  group->SetCaption(path);
  return *group;
}

// Looks at the direct parent only. A control nested in a panel, or a component that is no control,
// gives false even if it came from this file; TakeOver recognises those by their tag.
bool IsInGroupOf(const vcl::TComponent& component, const std::string& path) {
  const auto* control = dynamic_cast<const vcl::TControl*>(&component);
  const auto* group = control != nullptr ? dynamic_cast<const vcl::TGroupBox*>(control->Parent()) : nullptr;
  return group != nullptr && base::AnsiLowerCase(group->Caption()) == path;
}

void TellRenamed(vcl::TCustomForm& definitions, const std::string& existing, const std::string& path,
                 const std::string& newName) {
  const bool wasVisible = definitions.Visible();
  definitions.SetVisible(false);
  vcl::MessageDlg("Eine Komponente \"" + existing + "\" existiert bereits.\r\nSie kann daher aus \"" + path +
                      "\" nicht geladen werden.\r\nDarum wird sie wird jetzt als \"" + newName + "\" abgelegt",
                  vcl::mtInformation, vcl::TMsgDlgButtons{vcl::mbOK});
  definitions.SetVisible(wasVisible);
}

// Passes one component from the loaded form to the definitions form. A free name is simply taken,
// a component from a foreign file is replaced, and one of the definitions form's own is kept while
// the newcomer gets another name.
void TakeOver(vcl::TComponent& component, vcl::TCustomForm& loaded, vcl::TCustomForm& definitions,
              vcl::TGroupBox& group, const std::string& path) {
  component.SetTag(kForeignDefinitionTag);
  auto* control = dynamic_cast<vcl::TControl*>(&component);
  // True also implies that control is not null, which the last statement of this method relies on.
  const bool onLoadedForm = control != nullptr && control->Parent() == &loaded;
  // The old owner must let go before the new one takes the component, or the temporary form would
  // free it at the end of the load.
  loaded.RemoveComponent(&component);
  vcl::TComponent* existing = definitions.FindComponent(component.Name());
  if (existing == nullptr) {
    definitions.InsertComponent(&component);
  } else if (IsInGroupOf(*existing, path) || existing->Tag() == kForeignDefinitionTag) {
    // An earlier load of this file, or of another foreign file: the new one takes its place.
    const auto* old = dynamic_cast<const vcl::TControl*>(existing);
    // The old position and size are saved before the delete, so a reloaded control appears where
    // its predecessor stood. If either of the two is no control, the file's own bounds stay.
    const bool hadBounds = old != nullptr;
    const int left = hadBounds ? old->Left() : 0, top = hadBounds ? old->Top() : 0;
    const int width = hadBounds ? old->Width() : 0, height = hadBounds ? old->Height() : 0;
    // Freed before the insert, since two components of one owner cannot share a name.
    delete existing;
    definitions.InsertComponent(&component);
    if (control != nullptr && hadBounds) control->SetBounds(left, top, width, height);
  } else {
    // The new name is built from the class without its leading T: a "TEdit" is named from the stem
    // "Edit".
    const std::string className = component.ClassName();
    const std::string newName =
        UniqueComponentName(&definitions, className.starts_with('T') ? className.substr(1) : className);
    const std::string existingName = existing->Name();
    // Renamed while it has no owner, because its old name is still taken on the definitions form.
    component.SetName(newName);
    definitions.InsertComponent(&component);
    TellRenamed(definitions, existingName, path, newName);
  }
  // Controls nested in another control of the file stay in it and move with it.
  if (onLoadedForm) control->SetParent(&group);
}

void LoadOne(const std::string& path, vcl::TCustomForm& definitions) {
  // Reading comes before the group is made, so a file that fails to load leaves no empty box
  // behind.
  std::unique_ptr<TKVDialogForm> loaded = ReadDefinitionFile(path);
  vcl::TGroupBox& group = DefinitionGroup(definitions, path);
  for (int i = group.ControlCount() - 1; i >= 0; --i) {
    // Freeing one control may remove others from the list as well, so the index is checked again
    // on each round.
    if (i >= group.ControlCount()) continue;
    if (group.Controls(i)->ClassName() == "TIDEContainer") delete group.Controls(i);
  }
  // Each TakeOver removes its component from this list, so counting down keeps the remaining
  // indexes valid: three components are taken as 2, 1, 0.
  for (int i = loaded->ComponentCount() - 1; i >= 0; --i) {
    if (i >= loaded->ComponentCount()) continue;
    TakeOver(*loaded->Components(i), *loaded, definitions, group, path);
  }
}

}  // namespace

vcl::TGroupBox* FindDefinitionGroup(vcl::TComponent& form, const std::string& lowerCasePath) {
  for (int i = 0; i < form.ComponentCount(); ++i) {
    auto* group = dynamic_cast<vcl::TGroupBox*>(form.Components(i));
    if (group != nullptr && base::AnsiLowerCase(group->Caption()) == lowerCasePath) return group;
  }
  return nullptr;
}

void LoadForeignDefinitions(const std::vector<std::string>& fileNames) {
  try {
    vcl::TCustomForm& definitions = DefinitionsForm();
    for (const std::string& fileName : fileNames) {
      const std::string path = LocateFile(base::AnsiLowerCase(fileName), definitions);
      // Files already loaded from the list stay loaded.
      if (path.empty()) break;
      LoadOne(base::AnsiLowerCase(path), definitions);
      // Cached entries hold pointers to fields, and the load may just have freed some of them.
      ClearFieldCache();
    }
  } catch (const std::exception& e) {
    ClearFieldCache();
    vcl::Application().ShowException(e);
  }
  ClearFieldCache();
}

void UnloadForeignDefinitions(const std::vector<std::string>& fileNames) {
  try {
    vcl::TCustomForm& definitions = DefinitionsForm();
    for (const std::string& fileName : fileNames) {
      // Only the name as given is searched. A file that was found in the definitions form's
      // directory must be named here by that path, as its caption holds it.
      vcl::TGroupBox* group = FindDefinitionGroup(definitions, base::AnsiLowerCase(fileName));
      if (group == nullptr) continue;
      while (group->ControlCount() > 0) delete group->Controls(group->ControlCount() - 1);
      // The box goes last, once its controls are freed. Components that are no controls never had
      // it as parent and stay on the definitions form.
      delete group;
    }
  } catch (const std::exception& e) {
    vcl::Application().ShowException(e);
  }
  ClearFieldCache();
}

}  // namespace kv
