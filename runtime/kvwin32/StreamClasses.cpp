// The stream vocabulary: every class a form of a project or program file may name, registered
// in one pass in its fixed order, as far as this run-time has the class.
#include <map>
#include <string_view>

#include "controls/DDEManager.h"
#include "controls/FileManager.h"
#include "controls/Gauge.h"
#include "controls/KVGraph.h"
#include "controls/KVNavigator.h"
#include "controls/KVPaintBox.h"
#include "controls/KVPrinter.h"
#include "controls/KVReport.h"
#include "controls/Grid.h"
#include "controls/ListControls.h"
#include "controls/MediaPlayer.h"
#include "controls/OleControl.h"
#include "controls/RadioGroup.h"
#include "controls/Register.h"
#include "controls/SmallControls.h"
#include "controls/StringManager.h"
#include "controls/TextList.h"
#include "controls/Textkonstante.h"
#include "controls/Tree.h"
#include "core/SystemComponent.h"
#include "data/DBBrowser.h"
#include "data/DataFile.h"
#include "data/controls/DialogCheckBox.h"
#include "data/controls/DialogFeld.h"
#include "data/controls/DialogImage.h"
#include "data/controls/DialogMemo.h"
#include "data/controls/Graphik.h"
#include "data/controls/KVLookupCombo.h"
#include "data/controls/KVPopupMenu.h"
#include "data/controls/ZuwachsSuchfeld.h"
#include "data/AsciiExport.h"
#include "data/AsciiImport.h"
#include "data/Filer.h"
#include "data/JobClient.h"
#include "data/Query.h"
#include "data/ServerProc.h"
#include "data/RecordBuffer.h"
#include "data/V3DataFile.h"
#include "design/EventViewer.h"
#include "design/IdeContainer.h"
#include "forms/Dialog.h"
#include "host/gui/GUIBtn.h"
#include "host/gui/GUIEdit.h"
#include "host/hllapi/KVGUI.h"
#include "host/tngui/TnGUI.h"
#include "host/thinclient/JKVServer.h"
#include "forms/DialogForm.h"
#include "host/JobServer.h"
#include "host/PortComp.h"
#include "host/as400/KVAS400.h"
#include "kvwin32/StartUp.h"
#include "print/QuickReport.h"
#include "vcl/Buttons.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Menus.h"
#include "vcl/StdCtrls.h"
#include "vcl/TabNotBk.h"

namespace kv {
namespace {

// The run-time's own classes, then those of the class library and the platform packs, then
// the three that units register.
constexpr const char* kStreamClasses[] = {
    "TTextkonstante", "TGraphik", "TDialogFeld", "TDataFile", "TSatz", "TSpeicher", "TGauge",
    "TEventManager", "TKVDialogForm", "TDBBrowser", "TKVPrinter", "TDatenDatei", "TStringManager",
    "TFileManager", "TIDEContainer", "TKVLookupCombo", "TKVPaintBox", "TBitmapButton", "TKVRCalc",
    "TKVRGruppe", "TKVRMemo", "TKVReport", "TKVRBand", "TKVRText", "TKVRImage", "TKVRDetailLink",
    "TKV3DataFile", "TKv3DB", "TKVSystem", "TKVListBox", "TKVRadioGroup", "TKVComboBox", "TKVMemo",
    "TDialogMemo", "TDialogImage", "TDialogCheckBox", "TKVFiler", "TKVMediaPlayer", "TKVAsciiExport",
    "TKVAsciiImport", "TZuwachsSuchfeld", "TPortComp", "TRegister", "TDialog", "TKVTree", "TKVQuery",
    "TKVServerProc", "TKVAS400", "TKVCall400", "TKVCmd400", "TTnGUI", "TJobServer", "TJobClient",
    "TGUIEdit", "TKVNavigator", "TTextList", "TKVPopupMenu", "TKVGUI", "TKVHostGui", "TKVGraph",
    "TKVOLEControl", "TGUIBtn", "TKVCheckBox", "TKVGroupBox", "TjKVServer", "TEasyCall400",
    "TEasyCmd400",
    "TMemo", "TTable", "TDataSource", "TListBox", "TButton", "TCheckBox", "TRadioGroup", "TBitBtn",
    "TMainMenu", "TBevel", "TPanel", "TRadioButton", "TGroupBox", "TBooleanField", "TIntegerField",
    "TStringField", "TCurrencyField", "TFloatField", "TDateField", "TComboBox", "TTimer", "TImage",
    "TQRBand", "TQRLabel", "TQRSysData", "TQRShape", "TQRPreview", "TQRGroup", "TwwTable",
    "TwwDataSource", "TTabbedNotebook", "TEdit", "TSplitter",
    "TDDEManager", "TFileManager", "TGrid"};

// The classes of the vocabulary that exist here.
const std::map<std::string_view, const vcl::TMetaClass*>& ExistingClasses() {
  // Built at the first call and kept for the rest of the process, so no StaticClass() is called
  // from here during static initialisation. The string_view keys point at string literals, which
  // live as long as the program. The key is the name as a stream writes it and may differ from the
  // C++ class, as "TKv3DB" stands for TKv3DBComponent. An entry here has no effect unless
  // kStreamClasses has the same name, because registration walks that list and only looks names up
  // here; a new class therefore needs a line in both.
  static const std::map<std::string_view, const vcl::TMetaClass*> classes = {
      {"TTextkonstante", &TTextkonstante::StaticClass()},
      {"TDataFile", &TDataFile::StaticClass()},
      {"TSatz", &TSatz::StaticClass()},
      {"TSpeicher", &TSpeicher::StaticClass()},
      {"TKVDialogForm", &TKVDialogForm::StaticClass()},
      {"TDatenDatei", &TDatenDatei::StaticClass()},
      {"TDBBrowser", &TDBBrowser::StaticClass()},
      {"TKVSystem", &TKVSystem::StaticClass()},
      {"TMemo", &vcl::TMemo::StaticClass()},
      {"TListBox", &vcl::TListBox::StaticClass()},
      {"TButton", &vcl::TButton::StaticClass()},
      {"TCheckBox", &vcl::TCheckBox::StaticClass()},
      {"TRadioGroup", &vcl::TRadioGroup::StaticClass()},
      {"TBitBtn", &vcl::TBitBtn::StaticClass()},
      {"TMainMenu", &vcl::TMainMenu::StaticClass()},
      {"TBevel", &vcl::TBevel::StaticClass()},
      {"TPanel", &vcl::TPanel::StaticClass()},
      {"TRadioButton", &vcl::TRadioButton::StaticClass()},
      {"TGroupBox", &vcl::TGroupBox::StaticClass()},
      {"TComboBox", &vcl::TComboBox::StaticClass()},
      {"TTimer", &vcl::TTimer::StaticClass()},
      {"TImage", &vcl::TImage::StaticClass()},
      {"TTabbedNotebook", &vcl::TTabbedNotebook::StaticClass()},
      {"TEdit", &vcl::TEdit::StaticClass()},
      {"TSplitter", &vcl::TSplitter::StaticClass()},
      {"TKV3DataFile", &TKV3DataFile::StaticClass()},
      {"TKv3DB", &TKv3DBComponent::StaticClass()},
      {"TKVFiler", &TKVFiler::StaticClass()},
      {"TKVAsciiExport", &TKVAsciiExport::StaticClass()},
      {"TEventManager", &TEventManager::StaticClass()},
      {"TIDEContainer", &TIDEContainer::StaticClass()},
      {"TKVListBox", &TKVListBox::StaticClass()},
      {"TKVComboBox", &TKVComboBox::StaticClass()},
      {"TKVMemo", &TKVMemo::StaticClass()},
      {"TKVRadioGroup", &TKVRadioGroup::StaticClass()},
      {"TStringManager", &TStringManager::StaticClass()},
      {"TFileManager", &TFileManager::StaticClass()},
      {"TKVPrinter", &TKVPrinter::StaticClass()},
      {"TKVMediaPlayer", &TKVMediaPlayer::StaticClass()},
      {"TKVTree", &TKVTree::StaticClass()},
      {"TTextList", &TTextList::StaticClass()},
      {"TGauge", &TGauge::StaticClass()},
      {"TKVPaintBox", &TKVPaintBox::StaticClass()},
      {"TKVNavigator", &TKVNavigator::StaticClass()},
      {"TKVGraph", &TKVGraph::StaticClass()},
      {"TDDEManager", &TDDEManager::StaticClass()},
      {"TRegister", &TRegister::StaticClass()},
      {"TBitmapButton", &TBitmapButton::StaticClass()},
      {"TKVCheckBox", &TKVCheckBox::StaticClass()},
      {"TKVGroupBox", &TKVGroupBox::StaticClass()},
      {"TKVOLEControl", &TKVOLEControl::StaticClass()},
      {"TjKVServer", &TjKVServer::StaticClass()},
      {"TGUIEdit", &TGUIEdit::StaticClass()},
      {"TGUIBtn", &TGUIBtn::StaticClass()},
      {"TTnGUI", &TTnGUI::StaticClass()},
      {"TKVGUI", &TKVGUI::StaticClass()},
      {"TKVHostGui", &TKVHostGui::StaticClass()},
      {"TGrid", &TGrid::StaticClass()},
      {"TDialog", &TDialog::StaticClass()},
      {"TDialogFeld", &TDialogFeld::StaticClass()},
      {"TDialogMemo", &TDialogMemo::StaticClass()},
      {"TDialogCheckBox", &TDialogCheckBox::StaticClass()},
      {"TDialogImage", &TDialogImage::StaticClass()},
      {"TZuwachsSuchfeld", &TZuwachsSuchfeld::StaticClass()},
      {"TKVLookupCombo", &TKVLookupCombo::StaticClass()},
      {"TKVPopupMenu", &TKVPopupMenu::StaticClass()},
      {"TGraphik", &TGraphik::StaticClass()},
      {"TKVQuery", &TKVQuery::StaticClass()},
      {"TKVServerProc", &TKVServerProc::StaticClass()},
      {"TJobClient", &TJobClient::StaticClass()},
      {"TJobServer", &TJobServer::StaticClass()},
      {"TPortComp", &TPortComp::StaticClass()},
      {"TKVAS400", &TKVAS400::StaticClass()},
      {"TKVCall400", &TKVCall400::StaticClass()},
      {"TKVCmd400", &TKVCmd400::StaticClass()},
      {"TEasyCmd400", &TEasyCmd400::StaticClass()},
      {"TKVAsciiImport", &TKVAsciiImport::StaticClass()},
      {"TKVReport", &TKVReport::StaticClass()},
      {"TKVRBand", &TKVRBand::StaticClass()},
      {"TKVRText", &TKVRText::StaticClass()},
      {"TKVRCalc", &TKVRCalc::StaticClass()},
      {"TKVRGruppe", &TKVRGruppe::StaticClass()},
      {"TKVRDetailLink", &TKVRDetailLink::StaticClass()},
      {"TKVRMemo", &TKVRMemo::StaticClass()},
      {"TKVRImage", &TKVRImage::StaticClass()},
      {"TQRBand", &print::TQRBand::StaticClass()},
      {"TQRLabel", &print::TQRLabel::StaticClass()},
      {"TQRSysData", &print::TQRSysData::StaticClass()},
      {"TQRShape", &print::TQRShape::StaticClass()},
      {"TQRPreview", &print::TQRPreview::StaticClass()},
      {"TQRGroup", &print::TQRGroup::StaticClass()},
  };
  return classes;
}

}  // namespace

// Walks the vocabulary rather than the map, because the map sorts its keys and would lose the
// fixed order. Run::Build calls this for every run, so a process that builds several runs
// registers the same classes again. Even a single pass does so once: "TFileManager" stands in the
// list both among the run-time's own classes and among the three at the end. RegisterClass
// therefore has to go on accepting a class it already knows.
void RegisterStreamClasses() {
  const auto& existing = ExistingClasses();
  for (const char* name : kStreamClasses) {
    // The lookup compares characters, not addresses, and is case-sensitive: "TKv3DB" is found,
    // "TKV3DB" would not be.
    const auto found = existing.find(name);
    // A name without an entry is passed over silently: "TTable" and "TwwTable" are in the list but
    // not in the map, so nothing is registered for them, and MissingStreamClasses is the way to
    // see them. RegisterClass receives the metaclass alone, not the name from the list, so the
    // name a stream finds it under does not come from the map's key.
    if (found != existing.end()) vcl::RegisterClass(*found->second);
  }
  // The class library's own units register the items that menus and notebooks stream.
  vcl::RegisterClasses({&vcl::TMenuItem::StaticClass(), &vcl::TTabPage::StaticClass()});
}

// Asks the class registry, not the map above, so it shows what a stream could really find. Before
// RegisterStreamClasses has run, it also names classes that do have an entry in the map. A class
// registered from elsewhere counts as present, and a class whose registered name differs from the
// vocabulary's shows up as missing even though it was registered. TMenuItem and TTabPage are not
// in the vocabulary and so are never reported.
std::vector<std::string> MissingStreamClasses() {
  std::vector<std::string> missing;
  // The result keeps the order of the vocabulary. A name that stands in the list twice, as
  // "TFileManager" does, would also be reported twice if it were not registered.
  for (const char* name : kStreamClasses)
    if (vcl::GetClass(name) == nullptr) missing.emplace_back(name);
  // An empty result means that every name of the vocabulary is registered.
  return missing;
}

}  // namespace kv
