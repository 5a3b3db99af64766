// The model of the interactive form designer: one form, the selected component, moving and
// sizing the selected control (in grid steps when the form uses its grid), and the object
// inspector's rows, every published property and event read, listed, set and edited
// through its property editor with the run's designer. The window is DesignWindow.h.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "vcl/DesignIntf.h"
#include "vcl/Forms.h"

namespace kv {

class FormDesignSession {
public:
  explicit FormDesignSession(vcl::TCustomForm& form);
  ~FormDesignSession();
  FormDesignSession(const FormDesignSession&) = delete;
  FormDesignSession& operator=(const FormDesignSession&) = delete;

  vcl::TCustomForm& Form() const { return m_form; }
  // The form first, then its components in ownership order.
  std::vector<vcl::TComponent*> Components() const;
  vcl::TComponent* Selected() const { return m_selected; }
  // Null selects the form. Marks the selected control with handles at its corners.
  void Select(vcl::TComponent* component);

  // Moves or sizes the selected control by steps (one pixel, or the form's grid step);
  // false when the selection is no control of the form (the form itself, a data file).
  bool MoveBy(int stepsX, int stepsY);
  bool SizeBy(int stepsX, int stepsY);

  // The mouse on the designed form (x, y in its coordinates): a press selects the control
  // under it and starts moving it, or sizing it when the press is on the lower right
  // handle; moves follow in whole steps; the release ends the drag.
  void MouseDown(vcl::TControl* control, int x, int y);
  void MouseMove(int x, int y);
  void MouseUp(int x, int y);

  struct Row {
    std::string path;   // "Font.Size"
    std::string value;  // the editor's text
    int depth = 0;      // 0 for a property, 1 for a sub-property ...
    vcl::TPropertyAttributes attributes;
  };
  // The selected component's properties with their sub-properties, and its events.
  std::vector<Row> Properties();
  std::vector<Row> Events();
  // Through the row's editor; raises the editor's error and leaves the value as it was.
  void SetValue(const std::string& path, const std::string& text);
  std::vector<std::string> Values(const std::string& path);
  // Opens the editor's dialog; false when it has none.
  bool Edit(const std::string& path);

  // The selection's handles (for tests and the picture): their bounds on the parent.
  std::vector<std::array<int, 4>> HandleBounds() const;

private:
  vcl::TPropertyEditorPtr EditorAt(const std::string& path);
  void Collect(vcl::TPropertyEditor& editor, const std::string& path, int depth, std::vector<Row>& rows);
  void PlaceHandles();
  int StepX() const;
  int StepY() const;

  vcl::TCustomForm& m_form;
  vcl::TComponent* m_selected = nullptr;
  struct Drag {
    bool active = false;
    bool sizing = false;
    int startX = 0, startY = 0;
    int left = 0, top = 0, width = 0, height = 0;
  } m_drag;
  std::unique_ptr<vcl::TComponent> m_handles;  // owns the handle panels
};

}  // namespace kv
