/*
 * Gives program forms their published properties and event methods, runs their order commands, and
 * keeps their controls in step with form size and language. Creating the window or changing the
 * size leads to the zoom step, which first records a reference layout and later scales the
 * controls from it if Zoom is on. The recorded lines and the design size belong together and are
 * taken at the same moment. Translations are applied once the form is loaded and again whenever
 * TransIndex is written, so both paths rely on the components already existing.
 */
#include "forms/DialogForm.h"

#include <charconv>
#include <string_view>

#include "base/AnsiCase.h"
#include "core/KeywordList.h"
#include "core/RunLog.h"
#include "core/RuntimeError.h"
#include "core/StrUtils.h"
#include "vcl/DesignIntf.h"
#include "vcl/ExtCtrls.h"
#include "vcl/PropAccess.h"

namespace kv {

using namespace vcl;

const TMetaClass& TKVDialogForm::StaticClass() {
  using F = TKVDialogForm;
  // The defaults given here match the member initialisers in the class; change both together, or a
  // value left out of a stream would come back as a different one. Order and ModalMode are not
  // stored because writing the first runs a command and writing the second raises an error. The
  // method names are what form streams refer to, so renaming one breaks the binding in saved
  // forms.
  static const TMetaClass meta =
      MetaClassOf<F, TForm>("TKVDialogForm")
          .Props({Prop("GridVisible", &F::GridVisible, &F::SetGridVisible, Default{false}),
                  Prop("UseGrid", &F::UseGrid, &F::SetUseGrid, Default{false}),
                  Prop("HorStep", &F::HorStep, &F::SetHorStep, Default{5}),
                  Prop("VerStep", &F::VerStep, &F::SetVerStep, Default{5}),
                  Prop("SelRectSize", &F::SelRectSize, &F::SetSelRectSize, Default{3}),
                  Prop("SelRectColor", &F::SelRectColor, &F::SetSelRectColor, Default{0}),
                  Prop("FileName", &F::FileName, &F::SetFileName),
                  Prop("PropFormFont", &F::PropFormFont, &F::SetPropFormFont, Stored<F>{&F::IsPropFormFontStored}),
                  Prop("WasVisible", &F::WasVisible, &F::SetWasVisible, Default{false}),
                  Prop("Order", &F::Order, &F::SetOrder, Stored<F>{false}),
                  Prop("TransList", &F::TransList, &F::SetTransList),
                  Prop("TransIndex", &F::TransIndex, &F::SetTransIndex, Default{0}),
                  Prop("ModelComponents", &F::ModelComponents, &F::SetModelComponents, Stored<F>{false}),
                  Event("OnMove", &F::m_onMove),
                  Prop("RTL", &F::RTL, &F::SetRTL, Default{false}),
                  Prop("Zoom", &F::Zoom, &F::SetZoom, Default{false}),
                  Prop("ModalMode", &F::ModalMode, &F::SetModalMode, Stored<F>{false})})
          .Methods({
              Method("CompActivate", &F::CompActivate),
              Method("CompTrigAvail", &F::CompTrigAvail),
              Method("CompTrigModemStatus", &F::CompTrigModemStatus),
              Method("CompTrigLineError", &F::CompTrigLineError),
              Method("CompTrigOutBuffFree", &F::CompTrigOutBuffFree),
              Method("CompTrigOutBuffUsed", &F::CompTrigOutBuffUsed),
              Method("CompTrigData", &F::CompTrigData),
              Method("CompClick", &F::CompClick),
              Method("CompError", &F::CompError),
              Method("CompEnter", &F::CompEnter),
              Method("CompExit", &F::CompExit),
              Method("CompChange", &F::CompChange),
              Method("CompDropDown", &F::CompDropDown),
              Method("CompPageChange", &F::CompPageChange),
              Method("CompClose", &F::CompClose),
              Method("CompCloseQuery", &F::CompCloseQuery),
              Method("CompCreate", &F::CompCreate),
              Method("CompDblClick", &F::CompDblClick),
              Method("CompDeactivate", &F::CompDeactivate),
              Method("CompDestroy", &F::CompDestroy),
              Method("CompDragDrop", &F::CompDragDrop),
              Method("CompDragOver", &F::CompDragOver),
              Method("CompHide", &F::CompHide),
              Method("CompKeyDown", &F::CompKeyDown),
              Method("CompKeyPress", &F::CompKeyPress),
              Method("CompKeyUp", &F::CompKeyUp),
              Method("CompMouseDown", &F::CompMouseDown),
              Method("CompMouseMove", &F::CompMouseMove),
              Method("CompMouseUp", &F::CompMouseUp),
              Method("CompDraw", &F::CompDraw),
              Method("CompResize", &F::CompResize),
              Method("CompMove", &F::CompMove),
              Method("CompShow", &F::CompShow),
              Method("CompJob", &F::CompJob),
              Method("CompJobEnd", &F::CompJobEnd),
              Method("CompJobAccept", &F::CompJobAccept),
              Method("CompJobDenied", &F::CompJobDenied),
              Method("CompAfterCancel", &F::CompAfterCancel),
              Method("CompAfterClose", &F::CompAfterClose),
              Method("CompAfterDelete", &F::CompAfterDelete),
              Method("CompAfterEdit", &F::CompAfterEdit),
              Method("CompAfterInsert", &F::CompAfterInsert),
              Method("CompAfterOpen", &F::CompAfterOpen),
              Method("CompAfterPost", &F::CompAfterPost),
              Method("CompBeforeCancel", &F::CompBeforeCancel),
              Method("CompBeforeClose", &F::CompBeforeClose),
              Method("CompBeforeDelete", &F::CompBeforeDelete),
              Method("CompBeforeEdit", &F::CompBeforeEdit),
              Method("CompBeforeInsert", &F::CompBeforeInsert),
              Method("CompBeforeOpen", &F::CompBeforeOpen),
              Method("CompBeforePost", &F::CompBeforePost),
              Method("CompPostRecord", &F::CompPostRecord),
              Method("CompCalcFields", &F::CompCalcFields),
              Method("CompNewRecord", &F::CompNewRecord),
              Method("CompTimer", &F::CompTimer),
              Method("CompRequestRecord", &F::CompRequestRecord),
              Method("CompCheckRecord", &F::CompCheckRecord),
              Method("CompRequest", &F::CompRequest),
              Method("CompChangeRecord", &F::CompChangeRecord),
              Method("CompStartPage", &F::CompStartPage),
              Method("CompEndPage", &F::CompEndPage),
              Method("CompAfterExport", &F::CompAfterExport),
              Method("CompBeforeExport", &F::CompBeforeExport),
              Method("CompAfterImport", &F::CompAfterImport),
              Method("CompBeforeImport", &F::CompBeforeImport),
              Method("CompBandPrint", &F::CompBandPrint),
              Method("CompNextRecord", &F::CompNextRecord),
              Method("CompCalcCellColors", &F::CompCalcCellColors),
              Method("CompTitleButtonClick", &F::CompTitleButtonClick),
              Method("KVFormPaint", &F::KVFormPaint),
              Method("FormKeyDown", &F::FormKeyDown),
              Method("FormCreate", &F::FormCreate),
              Method("FormResize", &F::FormResize),
              Method("FormShow", &F::FormShow),
          });
  return meta;
}

TKVDialogForm::TKVDialogForm(TComponent* owner) : TForm(owner), m_propFormFont(std::make_unique<TFont>()) {
  // The defaults of a new form.
  TForm::SetBounds(Left(), Top(), 423, 282);
  // The size above is set through the base class on purpose: this class's own SetBounds would run
  // a zoom step while the form is still being built.
  SetCaption("KVDialogForm");
  Font()->SetName("Arial");
  Font()->SetHeight(-13);
  SetColor(clBtnFace);
  SetKeyPreview(true);
  m_onCreate.Bind(this, "FormCreate", [this](TObject* s) { FormCreate(s); });
  m_onResize.Bind(this, "FormResize", [this](TObject* s) { FormResize(s); });
  m_onShow.Bind(this, "FormShow", [this](TObject* s) { FormShow(s); });
  m_onPaint.Bind(this, "KVFormPaint", [this](TObject* s) { KVFormPaint(s); });
  // The readers of program files clear the design state once the stream has been read.
  SetDesigning(true, false);
  // A starting value only; the zoom step replaces it with the real size when it takes the
  // reference layout.
  m_designWidth = Width();
  m_designHeight = Height();
}

TKVDialogForm::~TKVDialogForm() = default;

void TKVDialogForm::SetOrder(const std::string& v) {
  m_order = v;
  const std::string command = base::AnsiLowerCase(TranslateToEnglish(v));
  if (command == "showmodal") {
    // Set before the call because ShowModal blocks until the modal loop ends, and code running in
    // that loop must already see the form as modal. The flag stays set until a "close" command
    // clears it.
    m_modalMode = true;
    ShowModal();
  } else if (command == "close") {
    m_modalMode = false;
    Close();
  } else if (command == "show") {
    Show();
  } else if (command == "setupzoom") {
    // Dropping the list makes the zoom step take the present layout as the new reference instead
    // of scaling from the old one.
    m_zoomList.reset();
    ZoomStep();
  } else {
    throw RuntimeError("unbekannter Befehl");
  }
}

void TKVDialogForm::SetModalMode(bool) { throw RuntimeError("Eigenschaft kann nicht gesetzt werden"); }

// The list is made on first access, even through a const form. A null m_transList therefore means
// nobody has asked for it, and ApplyTransList then has nothing to do.
TStrings* TKVDialogForm::TransList() const {
  if (!m_transList) m_transList = std::make_unique<TStringList>();
  return m_transList.get();
}

void TKVDialogForm::SetTransList(TStrings* v) {
  // Copies the lines into the form's own list and ignores null. Nothing is translated yet: that
  // waits for Loaded or the next write of TransIndex.
  if (v) TransList()->Assign(*v);
}

void TKVDialogForm::SetTransIndex(std::int32_t v) {
  m_transIndex = v;
  // During loading the named components may not exist yet, so the index is only stored and Loaded
  // applies it.
  if (!IsLoading()) ApplyTransList();
}

TStrings* TKVDialogForm::ModelComponents() const {
  if (!m_modelComponents) m_modelComponents = std::make_unique<TStringList>();
  // The same list object is refilled on each read, so a pointer from an earlier read shows the new
  // contents too. Each line is the component's name, a colon and the German word for its class
  // without the leading T; a TButton named Button1 gives "Button1:" and the translation of
  // "Button". Names starting with an underscore are left out.
  m_modelComponents->Clear();
  for (int i = 0; i < ComponentCount(); ++i) {
    const TComponent* c = Components(i);
    if (c->Name().starts_with('_')) continue;
    m_modelComponents->Add(c->Name() + ":" + TranslateToGerman(c->ClassName().substr(1)));
  }
  return m_modelComponents.get();
}

void TKVDialogForm::RunStartEvent() {
  if (ProcedureHook) ProcedureHook(*this, "___quelle");
}

void TKVDialogForm::CloseBoxPressed() {
  // A form that is not running has no module to decide about closing, so it is simply hidden.
  if (!Running) {
    SetVisible(false);
    return;
  }
  // The event needs an action argument, but the handler's answer is not used afterwards; raising
  // the event is all that happens here.
  TCloseAction action = caHide;
  try {
    m_onClose(this, action);
  } catch (const std::exception& e) {
    // The close box never fails: the module decides when the form closes. A handler's own
    // error was shown already; what is left (no handler of that name) goes to the log.
    LogRunError("Schließen des Formulars \"" + Name() + "\"", e);
  }
}

void TKVDialogForm::SetBounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
  // Both comparisons must come before the base call, which overwrites the old bounds. The zoom
  // step comes after it because it reads the new width and height.
  const bool sized = width != Width() || height != Height();
  const bool moved = left != Left() || top != Top();
  TForm::SetBounds(left, top, width, height);
  if (sized) ZoomStep();
  if (moved && !IsLoading()) m_onMove(this);
}

void TKVDialogForm::HandleNeeded() {
  // Asked before the base call, since afterwards a handle exists either way; only the call that
  // really creates the window may run the zoom step.
  const bool created = !HasHandle();
  TForm::HandleNeeded();
  if (created) ZoomStep();
}

// FIXME: the scroll-bar increments follow the grid steps once forms have scroll bars.
void CopyDialogFormSettings(TKVDialogForm& destination, const TKVDialogForm& source, bool withBounds) {
  destination.SetHorStep(source.HorStep());
  destination.SetVerStep(source.VerStep());
  destination.SetSelRectSize(source.SelRectSize());
  destination.SetGridVisible(source.GridVisible());
  destination.SetUseGrid(source.UseGrid());
  if (!withBounds) return;
  // This goes through the overridden SetBounds, so a changed size or position also sets off the
  // destination's zoom step and its move event.
  destination.SetBounds(source.Left(), source.Top(), source.Width(), source.Height());
  destination.Font()->Assign(*source.Font());
}

// The translations wait until here because their paths name components that the stream has just
// brought in. Resize and key-down bindings are cleared only when they name the form's own empty
// handlers; one bound to another method stays.
void TKVDialogForm::Loaded() {
  TForm::Loaded();
  ApplyTransList();
  if (m_onResize.MethodName() == "FormResize") m_onResize.Clear();
  // The form's own key handler is never installed: its keys go to the controls' events.
  if (m_onKeyDown.MethodName() == "FormKeyDown") m_onKeyDown.Clear();
}

// The first call that gets past the guards finds an empty list and records the layout; later calls
// rescale from it, but only with Zoom on. With Zoom off the reference is kept unchanged. m_zooming
// stops a size change made during the step from starting another one. If no control was recorded,
// the list stays empty and the next call tries again.
void TKVDialogForm::ZoomStep() {
  if (IsDesigning() || IsLoading() || IsDestroying() || m_zooming) return;
  m_zooming = true;
  if (!m_zoomList) m_zoomList = std::make_unique<TStringList>();
  if (m_zoomList->Count() > 0 && m_zoom) {
    Rescale();
  } else if (m_zoomList->Count() == 0) {
    TakeReferenceLayout();
  }
  m_zooming = false;
}

namespace {

// Tells whether the class publishes a Font object; the layout code touches a control's font only
// if it does.
bool HasFontProperty(TControl& control) {
  const PropInfo* prop = control.ClassType().FindProp("Font");
  return prop && prop->kind == TypeKind::Class;
}

std::int32_t LineValue(const std::string& line) {
  // Stays 0 when the text does not start with a number or does not fit, so an empty font line
  // reads as 0.
  std::int32_t value = 0;
  std::from_chars(line.data(), line.data() + line.size(), value);
  return value;
}

std::int32_t Scaled(const std::string& line, std::int32_t size, std::int32_t designSize) {
  // Multiplying in floating point before dividing avoids integer overflow and early rounding. A
  // stored 75 on a form grown from 400 to 600 gives 112.5, which rounds to the even 112. The
  // design size must not be 0; Rescale checks that first.
  const long double value = static_cast<long double>(LineValue(line)) * size / designSize;
  return static_cast<std::int32_t>(RoundHalfEven(value));
}

}  // namespace

void TKVDialogForm::TakeReferenceLayout() {
  // A form holding nothing but a paint box is never recorded, so its list stays empty and it is
  // not scaled.
  if (ComponentCount() == 1 && Components(0)->ClassName() == "TPaintBox") return;
  m_designWidth = Width();
  m_designHeight = Height();
  for (int i = 0; i < ComponentCount(); ++i) {
    auto* control = dynamic_cast<TControl*>(Components(i));
    // Rescale finds controls by name, so one without a name could not be matched again.
    if (!control || control->Name().empty()) continue;
    m_zoomList->Add(control->Name());
    m_zoomList->Add(std::to_string(control->Left()));
    m_zoomList->Add(std::to_string(control->Top()));
    m_zoomList->Add(std::to_string(control->Width()));
    m_zoomList->Add(std::to_string(control->Height()));
    // A control without a published font still adds an empty line, because Rescale steps through
    // the list in groups of six.
    m_zoomList->Add(HasFontProperty(*control) ? std::to_string(control->Font()->Height()) : std::string());
  }
}

// Scales from the recorded values, not the current ones, so rounding errors do not add up over
// repeated size changes. Components and list groups are walked side by side in the same order: p
// skips groups whose name no longer finds the current control, such as those of a control since
// removed. If no group matches, p runs to the end and the remaining controls keep their bounds.
void TKVDialogForm::Rescale() {
  if (m_designWidth == 0 || m_designHeight == 0) return;
  const TStringList& lines = *m_zoomList;
  const int count = lines.Count();
  int p = 0;
  for (int i = 0; i < ComponentCount(); ++i) {
    auto* control = dynamic_cast<TControl*>(Components(i));
    if (!control || control->Name().empty()) continue;
    while (p < count && FindComponent(lines.Get(p)) != control) p += 6;
    // Guards against the end of the list and makes sure that all six lines of the group are there.
    if (p < count && p + 5 < count) {
      control->SetBounds(Scaled(lines.Get(p + 1), Width(), m_designWidth),
                         Scaled(lines.Get(p + 2), Height(), m_designHeight),
                         Scaled(lines.Get(p + 3), Width(), m_designWidth),
                         Scaled(lines.Get(p + 4), Height(), m_designHeight));
      // The font follows the form's height only, and integer division cuts towards zero: a height
      // of -13 on a form grown from 282 to 300 stays -13, and at 564 it becomes -26.
      if (HasFontProperty(*control))
        control->Font()->SetHeight(LineValue(lines.Get(p + 5)) * Height() / m_designHeight);
    }
    p += 6;
  }
}

// Each line holds a property word, a component path, "=" and one value per language, separated by
// semicolons. With "Save;Speichern" after the "=", index 0 picks "Save" and index 1 "Speichern".
// Lines whose component or property cannot be found are skipped.
void TKVDialogForm::ApplyTransList() {
  if (!m_transList) return;
  try {
    for (int i = 0; i < m_transList->Count(); ++i) {
      std::string line = m_transList->Get(i);
      std::string token;
      CutNextToken(line, token);
      const std::string property = base::AnsiLowerCase(token);
      const std::size_t equals = line.find('=');
      std::string path = line.substr(0, equals);
      std::erase(path, ' ');
      std::string values = equals == std::string::npos ? std::string() : line.substr(equals + 1);
      std::string value;
      // Cuts one value off the front per pass, so the last pass leaves the wanted one. An index
      // past the last value gives an empty text.
      for (int n = 0; n <= m_transIndex; ++n) {
        const std::size_t semicolon = values.find(';');
        value = values.substr(0, semicolon);
        values = semicolon == std::string::npos ? std::string() : values.substr(semicolon + 1);
      }
      TComponent* target = this;
      std::string_view rest = path;
      // Walks the path from the form inwards: "Panel1.Button1" looks for Panel1 in the form, then
      // for Button1 in Panel1. A part that is not found ends the walk with null.
      while (target && !rest.empty()) {
        const std::size_t dot = rest.find('.');
        target = target->FindComponent(rest.substr(0, dot));
        rest = dot == std::string_view::npos ? std::string_view() : rest.substr(dot + 1);
      }
      // An empty path would leave the form itself as the target, so it is skipped as well.
      if (!target || path.empty()) continue;
      const PropRef ref = FindPropPath(*target, TranslateToEnglish(property));
      if (!ref) continue;
      // Strings are written as they stand, blanks included. Other types go through a property
      // editor, which turns text into the property's type; blanks are removed and the word is
      // translated to English first.
      if (ref.prop->kind == TypeKind::String) {
        SetStrProp(*ref.object, ref.prop->name, value);
      } else {
        std::erase(value, ' ');
        TFormDesigner& designer = RunDesigner();
        designer.SetEditedComponent(target);
        CreatePropertyEditor(designer, *ref.object, *ref.prop)->SetValue(TranslateToEnglish(value));
      }
    }
  } catch (const std::exception& e) {
    // The error is shown instead of passed on, so loading or the index change carries on. Since
    // the try block surrounds the whole loop, the lines after the failing one are not applied.
    Application().ShowException(e);
  }
}

}  // namespace kv
