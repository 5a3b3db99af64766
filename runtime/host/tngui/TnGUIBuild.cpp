// Building the GUI panel of TTnGUI from the display's screen: the screen texts anew from the
// cells, a label for each and an edit for each input field on a new invisible panel, which
// then takes the old one's place; the host caret or the focus; the events.
#include <algorithm>

#include "base/Ebcdic.h"
#include "core/Finder.h"
#include "core/StrUtils.h"
#include "host/tngui/TnGUI.h"
#include "vcl/Canvas.h"

namespace kv {

namespace {

// The class map of the attribute bytes onto the sixteen host colours; -1 for none.
int BuildClassIndex(std::uint8_t a) {
  switch (a & 0x3A) {
    case 0x20: return 2;
    case 0x22: return 7;
    case 0x28: return 4;
    case 0x30: return 3;
    case 0x32: return 14;
    case 0x38: return 5;
    case 0x3A: return 1;
    default: return -1;
  }
}

bool BuildIsAttr(std::uint8_t a) { return (a & 0x20) != 0 && a <= 0x3F; }

// Trailing blanks dropped, characters the host table maps onto attribute values blanked.
std::string BuildEditTextOf(std::string t) {
  while (!t.empty() && t.back() == ' ') t.pop_back();
  for (char& c : t)
    if (tn5250::IsAttributeByte(base::AsciiToEbcdicByte(static_cast<unsigned char>(c)))) c = ' ';
  return t;
}

}  // namespace

vcl::TComponent* TTnGUI::ByName(const std::string& name) const {
  return m_ownerForm != nullptr ? m_ownerForm->FindComponent(name) : nullptr;
}

void TTnGUI::BuildGUIPanel() {
  if (m_window == nullptr || m_building) return;
  TDSP5250& d = m_window->Display();
  const bool waiting = d.WaitingForHost;
  d.WaitingForHost = true;
  m_building = true;
  struct Restore {
    TTnGUI& gui;
    TDSP5250& d;
    bool waiting;
    ~Restore() {
      d.WaitingForHost = waiting;
      gui.m_building = false;
    }
  } restore{*this, d, waiting};
  m_screenWidth = d.Cols();

  // The screen texts from the cells: a label at every start after an attribute.
  d.LabelList.clear();
  d.CurrentLabel = nullptr;
  std::uint8_t a = 0x20;
  for (int r = 0; r < d.Rows() - 1; ++r) {
    d.StartLabel(a, 0, r);
    for (int c = 0; c < d.Cols(); ++c) {
      std::uint8_t b = d.CharAt(c, r);
      const bool owned = d.FieldAt(c, r);
      if (!tn5250::IsAttributeByte(b)) {
        if (b == 0) b = 0xFF;
        if (d.CurrentLabel == nullptr && (b < 0x20 || b > 0x40) && b != 0xFF && !owned) d.StartLabel(a, c, r);
        tn5250::TFieldC* starting = d.FieldStartingAt(c, r);
        if (starting != nullptr) d.EndLabel();
        if (d.CurrentLabel != nullptr) d.CurrentLabel->Text += static_cast<char>(owned ? 0x40 : b);
      } else if (d.FieldStartingAt(c + 1, r) != nullptr) {
        d.EndLabel();
      } else {
        a = b;
        if (c + 1 < d.Cols()) d.StartLabel(a, c + 1, r);
        else d.EndLabel();
      }
    }
    d.EndLabel();
  }
  d.EndLabel();

  m_area = d.Cols() == 132 ? Area{1, 1, 132, 27} : Area{1, 1, 80, 24};
  m_windowPlaced = false;
  m_ownerForm = dynamic_cast<vcl::TCustomForm*>(Owner());
  if (m_ownerForm == nullptr) return;
  // The text of the screen from linear position 1 on.
  m_screenText.assign(static_cast<std::size_t>(std::max(0, (d.Rows() - 1) * d.Cols())), ' ');
  for (std::size_t k = 1; k <= m_screenText.size() && k < d.ScreenChars.size(); ++k) {
    const std::uint8_t b = d.ScreenChars[k];
    m_screenText[k - 1] = b == 0 ? ' ' : static_cast<char>(base::EbcdicToAsciiByte(b));
  }
  m_onStartPage(this);

  auto* panel = new TGUIScrollBox(m_ownerForm);
  if (vcl::TComponent* same = ByName("GUIPanelNew")) same->SetName("");
  panel->SetName("GUIPanelNew");
  panel->SetVisible(false);
  panel->SetParent(m_ownerForm);
  panel->SetHeight(0);
  panel->SetColor(m_panelColor);
  panel->SetAlign(vcl::alClient);
  panel->Font()->Assign(*m_baseFont);
  {
    vcl::TCanvas measure;
    measure.Font()->Assign(*m_baseFont);
    m_charHeight = measure.TextHeight("W");
    m_charWidth = measure.TextWidth("W");
  }

  // Input fields.
  for (const auto& f : d.FieldList) {
    const std::string t = HostTextToPc(f->Text);
    auto* edit = new TGUIEdit(m_ownerForm);
    f->SetEdit(edit);
    const std::string name = "Edit_" + std::to_string(f->Col) + "_" + std::to_string(f->Row);
    if (vcl::TComponent* same = ByName(name)) same->SetName("");
    edit->SetName(name);
    edit->SetTag(-29);
    edit->SetCtl3D(m_editCtl3D);
    edit->RightToLeftHost = m_rtl;
    const int width = f->Col + f->Len <= d.Cols() ? m_charWidth * (f->Len + 1) : m_charWidth * (d.Cols() - f->Col + 1);
    edit->SetBounds(m_charWidth * (f->Col + 1), m_rowHeight * f->Row, width, m_rowHeight);
    edit->SetMaxLength(f->Len);
    edit->Flags = tn5250::EditFlagsOfFfw(f->FFW);
    std::string text = t;
    if (edit->Flags.numericOnly || edit->Flags.signedNumeric) {
      text.erase(0, std::min(text.size(), text.find_first_not_of(' ')));
      edit->SetAlignment(GUIEditAlignment::Right);
    } else if (edit->Flags.hebrew && m_rtl) {
      edit->SetAlignment(GUIEditAlignment::Right);
    }
    edit->SetCharCase((f->FFW & tn5250::kFfwMonocase) && !edit->Flags.hebrew ? vcl::ecUpperCase : vcl::ecNormal);
    if ((f->Attr & 7) == 7) edit->SetPasswordChar('*');
    const int index = BuildClassIndex(f->Attr);
    const bool reverse = (f->Attr & 1) != 0;
    if (index >= 0 && (f->Attr & 0x3A) != 0x2A) {
      edit->SetColor((reverse ? m_editInversColors : m_editColors)->Color(index));
      edit->Font()->Assign(*(reverse ? m_editInversFonts : m_editFonts)->Font(index));
    }
    if (f->Bypass()) {
      edit->SetColor(vcl::clBtnFace);
      edit->SetReadOnly(true);
      edit->SetTabStop(false);
      edit->SetCharCase(vcl::ecNormal);
    } else {
      edit->SetReadOnly(false);
      edit->SetTabStop(true);
    }
    edit->SetText(BuildEditTextOf(text));
    edit->SetModified(false);
    edit->SetVisible(!(edit->ReadOnly() && edit->PasswordChar() != '\0'));
    edit->SetParent(panel);
    edit->OnChange() = vcl::TNotifyEvent([this, edit](vcl::TObject*) { FieldChanged(*edit); });
    edit->OnEnter() = vcl::TNotifyEvent([this, edit](vcl::TObject*) { FieldEntered(*edit); });
    edit->OnKeyPress() = vcl::TKeyPressEvent([this, edit](vcl::TObject*, char& key) { FieldKeyPressed(*edit, key); });
  }

  // Screen texts.
  std::vector<TGUILabel*> labels;
  for (const auto& l : d.LabelList) {
    auto* label = new TGUILabel(m_ownerForm);
    labels.push_back(label);
    const std::string name = "Label_" + std::to_string(l->Col) + "_" + std::to_string(l->Row);
    if (vcl::TComponent* same = ByName(name)) same->SetName("");
    label->SetName(name);
    label->SetTransparent(true);
    label->SetAutoSize(false);
    label->SetBounds(m_charWidth * (l->Col + 1), m_rowHeight * l->Row, m_charWidth * static_cast<int>(l->Text.size()), m_rowHeight);
    const std::uint8_t la = l->Attr;
    const int index = BuildClassIndex(la);
    if (la == 0x2A || la == 0x2E) {
      label->SetColor(m_guiColors->Color(4));
      label->Font()->Assign(*m_guiFonts->Font(4));
      label->SetShadow(m_guiShadows->Shadow(4));
    } else if (index >= 0) {
      label->Font()->Assign(*m_guiFonts->Font(index));
      label->SetShadow(m_guiShadows->Shadow(index));
      label->SetColor(m_guiColors->Color(index));
    }
    if ((la & 1) != 0 && BuildIsAttr(la)) {
      label->SetTransparent(false);
      if (index >= 0) {
        label->SetColor(m_guiInversColors->Color(index));
        label->Font()->Assign(*m_guiInversFonts->Font(index));
        label->SetShadow(m_guiInversShadows->Shadow(index));
      }
    } else if (!m_useGUIColors) {
      label->SetColor(panel->Color());
    }
    label->Underline = (la & 0x04) != 0 && BuildIsAttr(la);
    if (label->Underline) {
      vcl::TFontStyles style = label->Font()->Style();
      style.Include(vcl::fsUnderline);
      label->Font()->SetStyle(style);
    }
    label->SetVisible(!((la & 7) == 7 && BuildIsAttr(la)) && !NoGUIRow(l->Row + 1));
    label->SetCaption(HostTextToPc(l->Text));
    label->SetParent(panel);
    label->SendToBack();
  }

  // The recognisers put their controls on the new panel.
  m_panel = panel;
  m_labels = std::move(labels);
  panel->FreeNotification(this);
  BuildMenuMarkers();
  BuildFunctionKeys();
  BuildLookupButtons();

  // The new panel in the old one's place.
  if (vcl::TComponent* old = ByName("GUIPanel")) delete old;
  if (vcl::TComponent* old = ByName("GUIPanelOld")) delete old;
  panel->SetName("GUIPanel");
  panel->Show();

  // The caret, or the field at the host cursor.
  auto* caret = dynamic_cast<TGUILabel*>(ByName("AS400Caret"));
  if (caret == nullptr) {
    caret = new TGUILabel(m_ownerForm);
    caret->SetName("AS400Caret");
    caret->SetTransparent(true);
    caret->Font()->Assign(*m_baseFont);
    vcl::TFontStyles style = caret->Font()->Style();
    style.Include(vcl::fsBold);
    caret->Font()->SetStyle(style);
    caret->SetBounds(0, 0, m_charWidth, m_charHeight);
  }
  caret->SetCaption("_");
  m_ownerForm->SetActiveControl(nullptr);
  int hc = d.HomeCol, hr = d.HomeRow;
  auto* atCursor = d.FieldAt(hc, hr) ? dynamic_cast<TGUIEdit*>(d.CurrentField->FEdit) : nullptr;
  if (atCursor != nullptr && atCursor->Visible()) {
    m_ownerForm->SetActiveControl(atCursor);
    atCursor->SetSelStart(hc - d.CurrentField->Col);
    caret->Hide();
  } else if (hc != 0 || hr != 0) {
    caret->SetParent(panel);
    caret->SetBounds(m_charWidth * (hc + 1), m_rowHeight * hr, m_charWidth, m_charHeight);
    caret->Show();
    caret->BringToFront();
    d.CurCol = hc;
    d.CurRow = hr;
  } else {
    for (const auto& f : d.FieldList) {
      auto* edit = dynamic_cast<TGUIEdit*>(f->FEdit);
      if (edit == nullptr || edit->ReadOnly() || !edit->Enabled() || !edit->Visible()) continue;
      m_ownerForm->SetActiveControl(edit);
      d.HomeCol = d.CurCol = f->Col;
      d.HomeRow = d.CurRow = f->Row;
      caret->Hide();
      break;
    }
  }

  m_onChange(this);
  if (m_onEndPage) {
    if (TFinder* finder = Finder()) finder->ClearNameCache();
    m_onEndPage(this);
  }
}


}  // namespace kv
