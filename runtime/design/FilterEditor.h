// The file-filter editor of a dialog component's FileTypes: one line a filter, its name and
// its pattern separated by a vertical bar ("Textdateien|*.txt"), in the order the file
// dialogs offer them. OK joins the lines into the property's form, every part separated by
// vertical bars ("Textdateien|*.txt|Alle Dateien|*.*").
#pragma once

#include "vcl/DesignEditors.h"
#include "vcl/Forms.h"
#include "vcl/StdCtrls.h"

#include <string>
#include <string_view>
#include <vector>

namespace kv {

struct FileFilter {
  std::string name, pattern;
  bool operator==(const FileFilter&) const = default;
};

// The filters of a FileTypes text; a last name without pattern gets an empty one.
std::vector<FileFilter> FileFiltersOf(std::string_view fileTypes);
// The FileTypes text of the filters; filters with neither name nor pattern are left out.
std::string FileTypesOf(const std::vector<FileFilter>& filters);
// Why the text is no filter list, empty when it is: every filter needs a pattern, and a
// name or pattern holds no bar.
std::string FileTypesRefusal(std::string_view fileTypes);

class TFilterEditorForm : public vcl::TForm {
public:
  KV_CLASS(TFilterEditorForm)
  TFilterEditorForm(vcl::TComponent* owner, const std::string& fileTypes);

  // The lines as the property's text; raises kv::RuntimeError for a line without pattern.
  std::string FileTypes() const;
  vcl::TMemo& Lines() const { return *m_lines; }

private:
  vcl::TMemo* m_lines = nullptr;
};

// The dialog answers first through the modal-dialog hook ("Eingabe", the FileTypes text,
// refused by FileTypesRefusal); else the form is shown.
class TFilterProperty : public vcl::TStringProperty {
public:
  using vcl::TStringProperty::TStringProperty;
  vcl::TPropertyAttributes GetAttributes() const override {
    return {vcl::paDialog, vcl::paMultiSelect, vcl::paRevertable};
  }
  void Edit() override;
};

}  // namespace kv
