// The data navigator: a row of buttons that move through a data set and edit it (first,
// prior, next, last, insert, delete, edit, post, cancel, refresh). The data set is whatever
// the owner plugs in as its NavigatorTarget (the run-time's data components, above the
// class library); the widget is qt/QtDBCtrls.cpp.
#pragma once

#include <memory>
#include <string>

#include "vcl/Controls.h"
#include "vcl/Strings.h"

namespace vcl {

enum TNavigateBtn { nbFirst, nbPrior, nbNext, nbLast, nbInsert, nbDelete, nbEdit, nbPost, nbCancel, nbRefresh };
using TButtonSet = TSet<TNavigateBtn>;
extern const EnumName kNavigateBtnNames[10];
KV_ENUM_TYPE(TNavigateBtn, kNavigateBtnNames);

// The standard hints and the question before a delete, as the class library words them.
extern const char* const kNavigatorHints[10];
inline constexpr const char* kDeleteRecordQuestion = "Datensatz löschen?";

class NavigatorTarget {
public:
  virtual void Navigate(TNavigateBtn button) = 0;

protected:
  ~NavigatorTarget() = default;
};

using TNavClickEvent = TEvent<TObject*, TNavigateBtn>;

class TDBNavigator : public TWinControl {
public:
  KV_CLASS(TDBNavigator)
  explicit TDBNavigator(TComponent* owner);
  ~TDBNavigator() override;

  TButtonSet VisibleButtons() const { return m_visibleButtons; }
  void SetVisibleButtons(TButtonSet v);
  // One line per button in button order; missing lines keep the standard hint.
  TStrings* Hints() const { return m_hints.get(); }
  void SetHints(TStrings* v);
  std::string HintOf(TNavigateBtn button) const;
  bool ConfirmDelete() const { return m_confirmDelete; }
  void SetConfirmDelete(bool v) { m_confirmDelete = v; }
  // Not published: the dialog form has no forwarder for the navigator's own click.
  TNavClickEvent& OnClick() { return m_onClick; }

  // Not owned; null: the buttons do nothing but raise OnClick.
  NavigatorTarget* Target() const { return m_target; }
  void SetTarget(NavigatorTarget* target) { m_target = target; }

  // A press of the button: delete asks first while ConfirmDelete is on; then the target
  // acts and OnClick follows. A hidden button does nothing.
  void BtnClick(TNavigateBtn button);

protected:
  std::unique_ptr<WidgetMirror> CreateMirror() override;

private:
  TButtonSet m_visibleButtons;
  std::unique_ptr<TStringList> m_hints;
  bool m_confirmDelete = true;
  TNavClickEvent m_onClick;
  NavigatorTarget* m_target = nullptr;
};

}  // namespace vcl
