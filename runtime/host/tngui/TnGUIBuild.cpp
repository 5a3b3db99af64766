// Building the GUI panel of TTnGUI from the display's screen: the screen texts anew from the
// cells, a label for each and an edit for each input field on a new invisible panel, which
// then takes the old one's place; the host caret or the focus; the events.
#include <algorithm>

#include "base/Ebcdic.h"
#include "core/Finder.h"
#include "core/StrUtils.h"
#include "host/tngui/TnGUI.h"
#include "vcl/Canvas.h"
#include "vcl/InputMessages.h"

namespace kv {

int ClassIndex(std::uint8_t a) {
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

namespace {

bool BuildIsAttr(std::uint8_t a) { return (a & 0x20) != 0 && a <= 0x3F; }

// A component of the same name owned by the control's owner gives its name up first.
void BuildTakeName(vcl::TComponent& control, const std::string& name) {
  if (vcl::TComponent* owner = control.Owner())
    if (vcl::TComponent* same = owner->FindComponent(name); same != nullptr && same != &control) same->SetName("");
  control.SetName(name);
}

// Trailing blanks dropped, characters the host table maps onto attribute values blanked.
std::string BuildEditTextOf(std::string t) {
  while (!t.empty() && t.back() == ' ') t.pop_back();
  for (char& c : t)
    if (tn5250::IsAttributeByte(base::AsciiToEbcdicByte(static_cast<unsigned char>(c)))) c = ' ';
  return t;
}

}  // namespace

TGUIWindow* TTnGUI::WindowAt(int col, int row) const {
  for (auto it = m_hostWindows.rbegin(); it != m_hostWindows.rend(); ++it) {
    const TGUIWindow& w = **it;
    if (col >= w.HostX - 1 && col < w.HostX + w.HostWidth - 1 && row >= w.HostY && row < w.HostY + w.HostHeight) return *it;
  }
  return nullptr;
}

bool TTnGUI::OnWindowBorder(int col, int row) const {
  if (m_frames.empty()) return false;
  const WindowFrame& w = m_frames.back();
  return (col + 1 == w.x || w.x + w.width == col + 1) && w.y <= row && row <= w.y + w.height;
}

// The host's windows as forms and its selection fields as choice groups, on the window
// that holds them or on the panel.
void TTnGUI::BuildStructuredFields(vcl::TWinControl& panel) {
  TDSP5250& d = *Display();
  for (const auto& s : d.StrucList) {
    if (tn5250::TSFWindow* sw = s->Window()) {
      auto* w = new TGUIWindow(m_ownerForm);
      w->SetRTL(m_rtl);
      w->HostX = s->Col;
      w->HostY = s->Row;
      w->HostWidth = sw->Width;
      w->HostHeight = sw->Height;
      w->SetFormStyle(vcl::fsStayOnTop);
      if (!sw->Title.empty()) w->SetCaption(sw->Title);
      m_hostWindows.push_back(w);
      w->FreeNotification(this);
    } else if (tn5250::TSelectionField* sel = s->Selection()) {
      TGUIChoiceGroup* group = nullptr;
      if (sel->SelType == 0x11) {
        auto* radio = new TGUIRadioGroup(&panel);
        sel->RadioGroup = radio;
        group = radio;
      } else if (sel->SelType == 0x12) {
        auto* multi = new TGUIMultiChoice(&panel);
        sel->MultiChoice = multi;
        group = multi;
      } else {
        continue;
      }
      TGUIWindow* w = WindowAt(s->Col, s->Row);
      const int x = w != nullptr ? w->HostX : 0, y = w != nullptr ? w->HostY : 0;
      group->SetBounds(m_charWidth * (s->Col - x), m_rowHeight * (s->Row - y), m_charWidth * (sel->TextSize + 4),
                       m_rowHeight * (sel->ChoiceRows + 1));
      group->SetParent(w != nullptr ? static_cast<vcl::TWinControl*>(w) : &panel);
      group->Font()->Assign(*m_baseFont);
      group->ItemHeight = m_rowHeight;
      group->Items()->SetText(sel->Choices);
      group->SetSelectText(sel->States);
      group->BuildItems();
    }
  }
}

vcl::TComponent* TTnGUI::ByName(const std::string& name) const {
  return m_ownerForm != nullptr ? m_ownerForm->FindComponent(name) : nullptr;
}

void TTnGUI::BuildGUIPanel() {
  if (m_window == nullptr || m_building) return;
  TDSP5250& d = m_window->Display();
  // The form of the builds before shows no half-built state: it repaints once the build is
  // done, also after an early end or an error.
  vcl::TCustomForm* locked = m_ownerForm;
  if (locked != nullptr) locked->LockWindowUpdate();
  const bool waiting = d.WaitingForHost;
  d.WaitingForHost = true;
  m_building = true;
  struct Restore {
    TTnGUI& gui;
    TDSP5250& d;
    bool waiting;
    vcl::TCustomForm* locked;
    ~Restore() {
      d.WaitingForHost = waiting;
      gui.m_building = false;
      if (locked != nullptr) locked->UnlockWindowUpdate();
    }
  } restore{*this, d, waiting, locked};
  m_screenWidth = d.Cols();
  m_cursorOffset.reset();  // the host has put the cursor anew

  // The windows of the screen give the borders the label scan stops at.
  m_frames.clear();
  for (const auto& st : d.StrucList)
    if (tn5250::TSFWindow* sw = st->Window()) m_frames.push_back({st->Col, st->Row, sw->Width, sw->Height});
  if (!d.ScreenArrived) return;  // no screen yet: nothing to show
  // The screen texts from the cells: a label at every start after an attribute.
  d.LabelList.clear();
  d.CurrentLabel = nullptr;
  // Which field owns a cell and which starts there, once for the whole scan (the first in
  // the list wins, as the display's look-ups have it).
  const int cells = d.Cols() * d.Rows();
  std::vector<bool> ownedCell(static_cast<std::size_t>(std::max(cells, 0)), false);
  std::vector<bool> startCell(ownedCell.size(), false);
  for (const auto& f : d.FieldList) {
    for (int o = std::max(f->StartOffset, 0); o < std::min(f->EndOffset, cells); ++o) ownedCell[static_cast<std::size_t>(o)] = true;
    if (f->Col >= 0 && f->Col < d.Cols() && f->Row >= 0 && f->Row < d.Rows())
      startCell[static_cast<std::size_t>(f->Row * d.Cols() + f->Col)] = true;
  }
  auto startsAt = [&](int c, int r) { return c < d.Cols() && startCell[static_cast<std::size_t>(r * d.Cols() + c)]; };
  std::uint8_t a = 0x20;
  for (int r = 0; r < d.Rows() - 1; ++r) {
    d.StartLabel(a, 0, r);
    for (int c = 0; c < d.Cols(); ++c) {
      std::uint8_t b = d.CharAt(c, r);
      const bool owned = ownedCell[static_cast<std::size_t>(r * d.Cols() + c)];
      if (OnWindowBorder(c, r)) {
        a = 0x20;
        d.StartLabel(a, c, r);
      }
      if (!tn5250::IsAttributeByte(b)) {
        if (b == 0) b = 0xFF;
        if (d.CurrentLabel == nullptr && (b < 0x20 || b > 0x40) && b != 0xFF && !owned) d.StartLabel(a, c, r);
        if (startsAt(c, r)) d.EndLabel();
        if (d.CurrentLabel != nullptr) d.CurrentLabel->Text += static_cast<char>(owned ? 0x40 : b);
      } else if (startsAt(c + 1, r)) {
        d.EndLabel();
      } else {
        a = OnWindowBorder(c, r) ? std::uint8_t{0x20} : b;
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
  BuildTakeName(*panel, "GUIPanelNew");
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

  // The windows of this screen; those of the screen before go at the end of the build.
  std::vector<TGUIWindow*> earlier = std::move(m_hostWindows);
  m_hostWindows.clear();
  BuildStructuredFields(*panel);
  const std::size_t newWindows = m_hostWindows.size();
  ApplyFrameDefinitions(*m_subFiles, true, *panel);
  ApplyFrameDefinitions(*m_windows, false, *panel);
  auto within = [&](TGUIWindow* w, int col, int row, vcl::TControl& c, int width, int height) {
    const int x = w != nullptr ? col - w->HostX + 1 : col + 1, y = w != nullptr ? row - w->HostY : row;
    c.SetBounds(m_charWidth * x, m_rowHeight * y, width, height);
  };

  // Input fields.
  for (const auto& f : d.FieldList) {
    const std::string t = HostTextToPc(f->Text);
    TGUIWindow* w = WindowAt(f->Col, f->Row);
    auto* edit = new TGUIEdit(w != nullptr ? static_cast<vcl::TComponent*>(w) : m_ownerForm);
    f->SetEdit(edit);
    BuildTakeName(*edit, "Edit_" + std::to_string(f->Col) + "_" + std::to_string(f->Row));
    edit->SetTag(-29);
    edit->SetCtl3D(m_editCtl3D);
    edit->RightToLeftHost = m_rtl;
    const int width = f->Col + f->Len <= d.Cols() ? m_charWidth * (f->Len + 1) : m_charWidth * (d.Cols() - f->Col + 1);
    within(w, f->Col, f->Row, *edit, width, m_rowHeight);
    if (f->Len == 1 && m_win95) {
      if (m_win95In3D) {
        edit->SetWidth(edit->Width() + 6);
      } else {
        edit->SetCtl3D(false);
        edit->SetLeft(edit->Left() - 6);
        edit->SetWidth(edit->Width() - 3);
      }
    }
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
    // Colour and font by the attribute's class; red blinking and no attribute take the font's colour.
    const int index = ClassIndex(f->Attr);
    const bool classed = index >= 0 && BuildIsAttr(f->Attr);
    if (classed) edit->SetColor(m_editColors->Color(index));
    else edit->SetColor(edit->Font()->Color());
    if (classed) edit->Font()->Assign(*m_editFonts->Font(index));
    else edit->Font()->SetColor(edit->Color());
    if ((f->Attr & 1) != 0 && BuildIsAttr(f->Attr)) {
      if (classed) edit->SetColor(m_editInversColors->Color(index));
      else edit->SetColor(edit->Font()->Color());
      if (classed) edit->Font()->Assign(*m_editInversFonts->Font(index));
      else edit->Font()->SetColor(vcl::clWhite);
    }
    if (f->Bypass()) {
      edit->SetColor(vcl::clBtnFace);
      edit->SetReadOnly(true);
      edit->SetTabStop(false);
      edit->SetCharCase(vcl::ecNormal);
    } else {
      edit->SetReadOnly(false);
      edit->SetTabStop(true);
      edit->SetEnabled(true);
    }
    text = BuildEditTextOf(text);
    if (edit->Text() != text) {
      const bool hebrewText = ContainsHebrew(text);
      if (m_rtl && (edit->Flags.hebrew || hebrewText)) {
        text.erase(0, std::min(text.size(), text.find_first_not_of(' ')));
        edit->SetExStyle(hebrewText ? 0x7200 : 0x200);
        edit->SetText(hebrewText ? HebrewToVisual(text) : text);
      } else {
        edit->SetText(text);
      }
    }
    edit->SetModified(false);
    edit->SetVisible(!(edit->ReadOnly() && edit->PasswordChar() != '\0'));
    edit->SetParent(w != nullptr ? static_cast<vcl::TWinControl*>(w) : panel);
    edit->OnChange() = vcl::TNotifyEvent([this, edit](vcl::TObject*) { FieldChanged(*edit); });
    edit->OnEnter() = vcl::TNotifyEvent([this, edit](vcl::TObject*) { FieldEntered(*edit); });
    edit->OnKeyPress() = vcl::TKeyPressEvent([this, edit](vcl::TObject*, char& key) { FieldKeyPressed(*edit, key); });
  }

  // Screen texts.
  std::vector<TGUILabel*> labels;
  for (const auto& l : d.LabelList) {
    TGUIWindow* w = WindowAt(l->Col, l->Row);
    auto* label = new TGUILabel(w != nullptr ? static_cast<vcl::TComponent*>(w) : m_ownerForm);
    labels.push_back(label);
    BuildTakeName(*label, "Label_" + std::to_string(l->Col) + "_" + std::to_string(l->Row));
    label->SetTransparent(true);
    label->SetAutoSize(false);
    within(w, l->Col, l->Row, *label, m_charWidth * static_cast<int>(l->Text.size()), m_rowHeight);
    const std::uint8_t la = l->Attr;
    const int index = ClassIndex(la);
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
      if (la == 0x2B) {
        label->SetColor(m_guiInversColors->Color(4));
        label->Font()->Assign(*m_guiInversFonts->Font(4));
        label->SetShadow(m_guiInversShadows->Shadow(4));
      }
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
    try {
      label->SetCaption(HostTextToPc(l->Text));
    } catch (const std::exception& e) {
      vcl::Application().ShowException(e);
    }
    label->SetParent(w != nullptr ? static_cast<vcl::TWinControl*>(w) : panel);
    label->SendToBack();
  }

  // A screen of its own (not one window over the last) shows at once.
  if (newWindows != 1 && d.ScreenCleared && !m_apiOnly) panel->Show();

  // The new windows over the panel shown so far (the new one on the first screen).
  auto* shownPanel = dynamic_cast<vcl::TControl*>(ByName("GUIPanel"));
  if (shownPanel == nullptr) shownPanel = panel;
  for (TGUIWindow* w : m_hostWindows) {
    m_area = Area{w->HostX, w->HostY, w->HostX + w->HostWidth, w->HostY + w->HostHeight + 1};
    m_windowPlaced = true;
    m_windowX = w->HostX;
    const int x = m_ownerForm->Left() + shownPanel->Left() + m_charWidth * (w->HostX - 1);
    const int y = m_ownerForm->Top() + shownPanel->Top() + m_rowHeight * (w->HostY - 1);
    w->SetBounds(x + m_charWidth, y, m_charWidth * (w->HostWidth + 2), m_rowHeight * (w->HostHeight + 2));
    if (m_apiOnly) {
      w->SetVisible(m_visibleAtAPIOnly);
      w->SetEnabled(false);
      if (!w->Visible()) w->Repaint();
    } else {
      w->Show();
      w->BringToFront();
    }
  }
  panel->HorzScrollBar()->SetPosition(0);
  panel->VertScrollBar()->SetPosition(0);

  // The recognisers put their controls on the new panel.
  m_panel = panel;
  m_labels = std::move(labels);
  panel->FreeNotification(this);
  BuildMenuMarkers();
  BuildFunctionKeys();
  BuildLookupButtons();

  if (newWindows != 1 || d.ScreenCleared) {
    // The new panel in the old one's place; in API-only mode the old one stays beside it.
    vcl::TComponent* previous = ByName("GUIPanelOld");
    if (previous != nullptr) {
      delete ByName("GUIPanel");
    } else if ((previous = ByName("GUIPanel")) != nullptr) {
      previous->SetName("GUIPanelOld");
    }
    panel->SetName("GUIPanel");
    if (!m_apiOnly) {
      if (panel->Visible()) panel->Invalidate();  // painted with the next messages, once
      else panel->Show();
      delete previous;
    } else if (auto* old = dynamic_cast<vcl::TWinControl*>(previous)) {
      old->SetVisible(m_visibleAtAPIOnly);
      old->SetEnabled(false);
      if (!old->Visible()) old->Repaint();
    }
    d.OldFieldList.clear();
    d.OldLabelList.clear();
  } else if (auto* old = dynamic_cast<TGUIScrollBox*>(ByName("GUIPanel"))) {
    // One window opened over the screen before: that screen's panel stays behind it, disabled;
    // what the new panel held goes with it.
    for (TGUILabel*& l : m_labels)
      if (l != nullptr && l->Parent() == panel) l = nullptr;
    for (const auto& f : d.FieldList)
      if (auto* e = dynamic_cast<TGUIEdit*>(f->FEdit); e != nullptr && e->Parent() == panel) f->SetEdit(nullptr);
    m_panel = old;
    delete panel;
    panel = old;
    old->SetEnabled(false);
  } else {
    panel->SetName("GUIPanel");
    if (!m_apiOnly) panel->Show();
  }

  PlaceCaretOrFocus(d, *panel);

  for (auto it = earlier.rbegin(); it != earlier.rend(); ++it) delete *it;

  m_onChange(this);
  if (m_onEndPage) {
    if (TFinder* finder = Finder()) finder->ClearNameCache();
    // The module's code sees the panel without its bars.
    panel->HorzScrollBar()->SetVisible(false);
    panel->VertScrollBar()->SetVisible(false);
    m_onEndPage(this);
    if (m_panel == panel) {
      panel->HorzScrollBar()->SetVisible(true);
      panel->VertScrollBar()->SetVisible(true);
    }
  }
  if (m_ownerForm->Visible()) m_ownerForm->BringToFront();
}

// The field at the host cursor takes the focus; else the caret label stands there, or (with
// the cursor at the screen's start) the first field that can take input gets it.
void TTnGUI::PlaceCaretOrFocus(TDSP5250& d, vcl::TWinControl& panel) {
  auto* caret = dynamic_cast<TGUILabel*>(ByName("AS400Caret"));
  if (caret == nullptr) caret = MakeCaretLabel();
  caret->BringToFront();
  caret->SetCaption("_");
  if (m_apiOnly) return;
  m_ownerForm->SetActiveControl(nullptr);
  TGUIWindow* last = LastWindow();
  const int hc = d.HomeCol, hr = d.HomeRow;
  auto* atCursor = d.FieldAt(hc, hr) ? dynamic_cast<TGUIEdit*>(d.CurrentField->FEdit) : nullptr;
  if (atCursor != nullptr && atCursor->Visible()) {
    // The edit's own form: the owner form, or the host window it lies in.
    tn5250::TFieldC* f = d.CurrentField;
    auto* editForm = dynamic_cast<vcl::TCustomForm*>(atCursor->Owner());
    (editForm != nullptr ? editForm : m_ownerForm)->SetActiveControl(atCursor);
    atCursor->SetSelStart(hc - f->Col);
    if (last != nullptr) SetDisplayCursor(d, hc - last->HostX - 1, hr - last->HostY, last);
    else SetDisplayCursor(d, hc, hr, nullptr);
    caret->Hide();
    return;
  }
  if (hc != 0 || hr != 0) {
    if (last == nullptr) {
      caret->SetParent(&panel);
      caret->SetBounds(m_charWidth * (hc + 1), m_rowHeight * hr, m_charWidth, m_charHeight);
      caret->Show();
      SetDisplayCursor(d, hc, hr, nullptr);
    } else {
      vcl::PostLeftButtonDown(*last, m_charWidth * (hc - last->HostX) + 1, m_rowHeight * (hr - last->HostY) + 1);
    }
    return;
  }
  int col = hc, row = hr;
  try {
    for (const auto& f : d.FieldList) {
      auto* edit = dynamic_cast<TGUIEdit*>(f->FEdit);
      if (edit == nullptr || edit->ReadOnly() || !edit->Enabled()) continue;
      auto* editForm = dynamic_cast<vcl::TCustomForm*>(edit->Owner());
      (editForm != nullptr ? editForm : m_ownerForm)->SetActiveControl(edit);
      col = f->Col;
      row = f->Row;
      d.HomeCol = col;
      d.HomeRow = row;
      if (last != nullptr) SetDisplayCursor(d, col - last->HostX - 1, row - last->HostY, last);
      else SetDisplayCursor(d, col, row, nullptr);
      caret->Hide();
      break;
    }
  } catch (const std::exception& e) {
    vcl::Application().ShowException(e);
  }
  if (col == 0 && row == 0) vcl::PostLeftButtonDown(last != nullptr ? *static_cast<vcl::TWinControl*>(last) : panel, 1, 1);
}
}  // namespace kv
