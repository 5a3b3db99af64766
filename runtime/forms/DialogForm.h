// TKVDialogForm: the form class of every form a project or program file holds. The control
// events of its streams are bound to its published Comp<Event> methods, each of which hands
// (form, sender, English event name) to EventHook, which the run loop points at the
// dispatcher. The form also carries its Order commands, the zoom that scales its controls
// with it and the language switch of control properties (TransList, TransIndex).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "vcl/Forms.h"
#include "vcl/Graphics.h"
#include "vcl/Grids.h"
#include "vcl/Strings.h"

namespace kv {

class TKVDialogForm : public vcl::TForm {
public:
  KV_CLASS(TKVDialogForm)
  explicit TKVDialogForm(vcl::TComponent* owner);
  ~TKVDialogForm() override;

  using EventHookFn = std::function<void(TKVDialogForm& form, vcl::TObject* sender, const std::string& eventName)>;
  using ProcedureHookFn = std::function<void(TKVDialogForm& form, const std::string& procedureName)>;
  EventHookFn EventHook;
  ProcedureHookFn ProcedureHook;
  bool Running = false;

  bool GridVisible() const { return m_gridVisible; }
  void SetGridVisible(bool v) { m_gridVisible = v; }
  bool UseGrid() const { return m_useGrid; }
  void SetUseGrid(bool v) { m_useGrid = v; }
  std::int32_t HorStep() const { return m_horStep; }
  void SetHorStep(std::int32_t v) { m_horStep = v; }
  std::int32_t VerStep() const { return m_verStep; }
  void SetVerStep(std::int32_t v) { m_verStep = v; }
  std::int32_t SelRectSize() const { return m_selRectSize; }
  void SetSelRectSize(std::int32_t v) { m_selRectSize = v; }
  vcl::TColor SelRectColor() const { return m_selRectColor; }
  void SetSelRectColor(vcl::TColor v) { m_selRectColor = v; }
  const std::string& FileName() const { return m_fileName; }
  void SetFileName(const std::string& v) { m_fileName = v; }
  vcl::TFont* PropFormFont() const { return m_propFormFont.get(); }
  void SetPropFormFont(vcl::TFont* v) { m_propFormFont->Assign(*v); }
  bool WasVisible() const { return m_wasVisible; }
  void SetWasVisible(bool v) { m_wasVisible = v; }
  const std::string& Order() const { return m_order; }
  // Runs the command; "showmodal" returns when the modal loop ends. Raises "unbekannter Befehl".
  void SetOrder(const std::string& v);
  vcl::TStrings* TransList() const;
  void SetTransList(vcl::TStrings* v);
  std::int32_t TransIndex() const { return m_transIndex; }
  void SetTransIndex(std::int32_t v);
  vcl::TStrings* ModelComponents() const;
  void SetModelComponents(vcl::TStrings*) {}  // read-only list; writing does nothing
  bool RTL() const { return m_rtl; }
  void SetRTL(bool v) { m_rtl = v; }
  bool Zoom() const { return m_zoom; }
  void SetZoom(bool v) { m_zoom = v; }
  bool ModalMode() const { return m_modalMode; }
  void SetModalMode(bool v);  // raises "Eigenschaft kann nicht gesetzt werden"
  vcl::TNotifyEvent& OnMove() { return m_onMove; }

  std::int32_t DesignWidth() const { return m_designWidth; }
  std::int32_t DesignHeight() const { return m_designHeight; }
  // The reference layout, six lines per control (name, left, top, width, height, font height).
  const vcl::TStringList* ZoomList() const { return m_zoomList.get(); }

  // The start event: ProcedureHook with "___quelle".
  void RunStartEvent();

  // The close box of a running form only raises its Close event: the module closes it.
  void CloseBoxPressed() override;
  void SetBounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) override;
  // A window gets its first size message when it is created: the zoom step takes the
  // reference layout at the size the form is shown with.
  void HandleNeeded() override;
  void Loaded() override;

  // The published forwarders (form streams bind control events to them by name).
  void CompActivate(vcl::TObject* sender);
  void CompTrigAvail(vcl::TObject* sender);
  void CompTrigModemStatus(vcl::TObject* sender);
  void CompTrigLineError(vcl::TObject* sender);
  void CompTrigOutBuffFree(vcl::TObject* sender);
  void CompTrigOutBuffUsed(vcl::TObject* sender);
  void CompTrigData(vcl::TObject* sender);
  void CompClick(vcl::TObject* sender);
  void CompError(vcl::TObject* sender);
  void CompEnter(vcl::TObject* sender);
  void CompExit(vcl::TObject* sender);
  void CompChange(vcl::TObject* sender);
  void CompDropDown(vcl::TObject* sender);
  void CompPageChange(vcl::TObject* sender, int newTab, bool& allowChange);
  void CompClose(vcl::TObject* sender, vcl::TCloseAction& action);
  void CompCloseQuery(vcl::TObject* sender, bool& canClose);
  void CompCreate(vcl::TObject* sender);
  void CompDblClick(vcl::TObject* sender);
  void CompDeactivate(vcl::TObject* sender);
  void CompDestroy(vcl::TObject* sender);
  // The drag events of the class library: (sender, source, x, y) and, for DragOver, the drag
  // state and the accept answer, which the handler gives through System's DropAccept.
  void CompDragDrop(vcl::TObject* sender, vcl::TObject* source, int x, int y);
  void CompDragOver(vcl::TObject* sender, vcl::TObject* source, int x, int y, vcl::TDragState state, bool& accept);
  void CompHide(vcl::TObject* sender);
  void CompKeyDown(vcl::TObject* sender, std::uint16_t& key, vcl::TShiftState shift);
  void CompKeyPress(vcl::TObject* sender, char& key);
  void CompKeyUp(vcl::TObject* sender, std::uint16_t& key, vcl::TShiftState shift);
  void CompMouseDown(vcl::TObject* sender, vcl::TMouseButton button, vcl::TShiftState shift, int x, int y);
  void CompMouseMove(vcl::TObject* sender, vcl::TShiftState shift, int x, int y);
  void CompMouseUp(vcl::TObject* sender, vcl::TMouseButton button, vcl::TShiftState shift, int x, int y);
  void CompDraw(vcl::TObject* sender);
  void CompResize(vcl::TObject* sender);
  void CompMove(vcl::TObject* sender);
  void CompShow(vcl::TObject* sender);
  void CompJob(vcl::TObject* sender);
  void CompJobEnd(vcl::TObject* sender);
  void CompJobAccept(vcl::TObject* sender);
  void CompJobDenied(vcl::TObject* sender);
  void CompAfterCancel(vcl::TObject* sender);
  void CompAfterClose(vcl::TObject* sender);
  void CompAfterDelete(vcl::TObject* sender);
  void CompAfterEdit(vcl::TObject* sender);
  void CompAfterInsert(vcl::TObject* sender);
  void CompAfterOpen(vcl::TObject* sender);
  void CompAfterPost(vcl::TObject* sender);
  void CompBeforeCancel(vcl::TObject* sender);
  void CompBeforeClose(vcl::TObject* sender);
  void CompBeforeDelete(vcl::TObject* sender);
  void CompBeforeEdit(vcl::TObject* sender);
  void CompBeforeInsert(vcl::TObject* sender);
  void CompBeforeOpen(vcl::TObject* sender);
  void CompBeforePost(vcl::TObject* sender);
  void CompPostRecord(vcl::TObject* sender);
  void CompCalcFields(vcl::TObject* sender);
  void CompNewRecord(vcl::TObject* sender);
  void CompTimer(vcl::TObject* sender);
  void CompRequestRecord(vcl::TObject* sender);
  void CompCheckRecord(vcl::TObject* sender);
  void CompRequest(vcl::TObject* sender);
  void CompChangeRecord(vcl::TObject* sender);
  void CompStartPage(vcl::TObject* sender);
  void CompEndPage(vcl::TObject* sender);
  void CompAfterExport(vcl::TObject* sender);
  void CompBeforeExport(vcl::TObject* sender);
  void CompAfterImport(vcl::TObject* sender);
  void CompBeforeImport(vcl::TObject* sender);
  void CompBandPrint(vcl::TObject* sender);
  void CompNextRecord(vcl::TObject* sender);
  // A browser's cell colours go through its CellColor, CellFont and CellName.
  void CompCalcCellColors(vcl::TObject* sender, vcl::TGridColumn* field, vcl::TGridDrawState state, bool highlight,
                          vcl::TFont* font, vcl::TBrush* brush);
  void CompTitleButtonClick(vcl::TObject* sender, std::string fieldName);

  // Handlers of the form's own default events: they do nothing.
  void FormKeyDown(vcl::TObject*, std::uint16_t&, vcl::TShiftState) {}
  void FormCreate(vcl::TObject*) {}
  void FormResize(vcl::TObject*) {}
  void FormShow(vcl::TObject*) {}
  void KVFormPaint(vcl::TObject*) {}

private:
  void Forward(vcl::TObject* sender, const char* eventName);
  // On a size change, and for "setupzoom": rescale, or take the reference layout.
  void ZoomStep();
  void TakeReferenceLayout();
  void Rescale();
  void ApplyTransList();
  bool IsPropFormFontStored() const { return Name() == "Dialogvorgaben"; }

  bool m_gridVisible = false;
  bool m_useGrid = false;
  std::int32_t m_horStep = 5;
  std::int32_t m_verStep = 5;
  std::int32_t m_selRectSize = 3;
  vcl::TColor m_selRectColor = vcl::TColor(0);
  std::string m_fileName;
  std::unique_ptr<vcl::TFont> m_propFormFont;
  bool m_wasVisible = false;
  std::string m_order;
  mutable std::unique_ptr<vcl::TStringList> m_transList;
  std::int32_t m_transIndex = 0;
  mutable std::unique_ptr<vcl::TStringList> m_modelComponents;
  bool m_rtl = false;
  bool m_zoom = false;
  bool m_modalMode = false;
  vcl::TNotifyEvent m_onMove;
  std::unique_ptr<vcl::TStringList> m_zoomList;
  std::int32_t m_designWidth = 0;
  std::int32_t m_designHeight = 0;
  bool m_zooming = false;
};

// The design settings of source (grid steps, selection handle size, grid switches) on
// destination; with withBounds also its bounds and font. The definitions form is made so.
void CopyDialogFormSettings(TKVDialogForm& destination, const TKVDialogForm& source, bool withBounds);

}  // namespace kv
