// The data navigator's buttons, hints and delete question. The widget is in qt/QtDBCtrls.cpp.
#include "vcl/DBCtrls.h"

#include "vcl/Dialogs.h"

namespace vcl {

// Keeps the navigator's state and runs a button press from the question to the target's action and
// the click event. A button's enum value is also its index into the standard hints and the
// program's own, so the enum and both tables must stay in the same order.
const EnumName kNavigateBtnNames[10] = {
    {nbFirst, "nbFirst"},   {nbPrior, "nbPrior"},   {nbNext, "nbNext"}, {nbLast, "nbLast"},
    {nbInsert, "nbInsert"}, {nbDelete, "nbDelete"}, {nbEdit, "nbEdit"}, {nbPost, "nbPost"},
    {nbCancel, "nbCancel"}, {nbRefresh, "nbRefresh"},
};

const char* const kNavigatorHints[10] = {
    "Erster Datensatz",     "Vorheriger Datensatz", "Nächster Datensatz",    "Letzter Datensatz",
    "Datensatz einfügen",   "Datensatz löschen",    "Datensatz bearbeiten",  "Bearbeitung speichern",
    "Bearbeitung abbrechen", "Daten aktualisieren",
};

namespace {

TButtonSet AllNavigatorButtons() {
  TButtonSet all;
  for (const EnumName& button : kNavigateBtnNames) all.Include(static_cast<TNavigateBtn>(button.value));
  return all;
}

}  // namespace

const TMetaClass& TDBNavigator::StaticClass() {
  using N = TDBNavigator;
  static const TMetaClass meta = MetaClassOf<N, TWinControl>("TDBNavigator").Props({
      Prop("VisibleButtons", &N::VisibleButtons, &N::SetVisibleButtons, Default{AllNavigatorButtons()}),
      Prop("Hints", &N::Hints, &N::SetHints),
      Prop("ConfirmDelete", &N::ConfirmDelete, &N::SetConfirmDelete, Default{true}),
  });
  return meta;
}

TDBNavigator::TDBNavigator(TComponent* owner)
    : TWinControl(owner), m_visibleButtons(AllNavigatorButtons()), m_hints(std::make_unique<TStringList>()) {
  // Changes to the list reach the widget through this event, which is why SetHints itself calls no
  // Sync.
  m_hints->OnChange() = TNotifyEvent([this](TObject*) { Sync(Aspect::Specific); });
  SetBounds(0, 0, 241, 25);
}

TDBNavigator::~TDBNavigator() {
  // The widget goes here, while the hints and the button set still exist; members are destroyed
  // before the base destructor runs.
  Destroying();
  DestroyHandle();
}

void TDBNavigator::SetVisibleButtons(TButtonSet v) {
  m_visibleButtons = v;
  Sync(Aspect::Specific);
}

void TDBNavigator::SetHints(TStrings* v) { m_hints->Assign(*v); }

std::string TDBNavigator::HintOf(TNavigateBtn button) const {
  const int at = static_cast<int>(button);
  // With the lines "A" and "" the first button shows "A", while the second and those past the end
  // fall back to the standard hint.
  if (at < m_hints->Count() && !m_hints->Get(at).empty()) return m_hints->Get(at);
  return kNavigatorHints[at];
}

void TDBNavigator::BtnClick(TNavigateBtn button) {
  if (!m_visibleButtons.Contains(button)) return;
  if (button == nbDelete && m_confirmDelete &&
      MessageDlg(kDeleteRecordQuestion, mtConfirmation, TMsgDlgButtons{mbOK, mbCancel}) != mrOk)
    return;
  // The target acts first, so an OnClick handler finds the move already made; if Navigate raises,
  // the event does not come.
  if (m_target != nullptr) m_target->Navigate(button);
  m_onClick(this, button);
}

}  // namespace vcl
