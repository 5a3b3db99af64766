// Widgets of TLabel (QLabel), TEdit (QLineEdit) and TButton (QPushButton).
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QTextDocument>
#include <QTextOption>
#include <algorithm>
#include <type_traits>
#include <string>
#include <utility>
#include <vector>
#include <QRadioButton>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QStyleOptionGroupBox>
#include <QStylePainter>
#include <QTextCursor>

#include "vcl/EditMask.h"
#include "vcl/LaterCalls.h"
#include "vcl/StdCtrls.h"
#include "vcl/qt/QtButtonPicture.h"
#include "vcl/qt/QtEditPicture.h"
#include "vcl/qt/QtCanvas.h"
#include "vcl/qt/QtLabelPicture.h"
#include "vcl/qt/QtMirror.h"
#include "vcl/qt/QtText.h"

namespace vcl {

namespace {

// "&Name:" shows "Name:" with the N underlined, "&&" a single "&", as the class library's
// labels draw their accelerator.
QString AcceleratorHtml(const std::string& caption) {
  QString html;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    if (caption[i] == '&' && i + 1 < caption.size()) {
      ++i;
      QString c = ToQt(caption.substr(i, 1)).toHtmlEscaped();
      html += caption[i] == '&' ? c : "<u>" + c + "</u>";
      continue;
    }
    html += ToQt(caption.substr(i, 1)).toHtmlEscaped();
  }
  return html.replace("\n", "<br>");
}

// Whether a caption shows the same as plain text as it does as the rich text of
// AcceleratorHtml: no accelerator, and no white space that the rich text folds or drops.
bool ShowsAsPlainText(const std::string& caption) {
  if (!caption.empty() && (caption.front() == ' ' || caption.back() == ' ')) return false;
  for (std::size_t i = 0; i < caption.size(); ++i) {
    const auto c = static_cast<unsigned char>(caption[i]);
    if (c == '&' || c < 0x20 || (c == ' ' && i + 1 < caption.size() && caption[i + 1] == ' ')) return false;
  }
  return true;
}

// A label's widget draws its caption as plain text where that gives the same pixels as the
// rich text that shows the accelerator: enabled (by itself and its parents), left to right,
// aligned left and without a box. The rich text lays out and paints a document for each
// label, three times the plain text's work.
class CaptionLabel : public QLabel {
public:
  CaptionLabel(TLabel& label, QWidget* parent) : QLabel(parent), m_label(label) {}

  // Shows the caption in the format its state allows; again after a change of alignment or
  // frame.
  void ShowCaption(const std::string& caption) {
    m_caption = caption;
    Refresh();
  }
  void Refresh() {
    const bool plain = isEnabled() && layoutDirection() == Qt::LeftToRight &&
                       alignment() == (Qt::AlignLeft | Qt::AlignTop) && frameShape() == QFrame::NoFrame &&
                       ShowsAsPlainText(m_caption);
    const Qt::TextFormat format = plain ? Qt::PlainText : Qt::RichText;
    if (textFormat() != format) {
      clear();  // else the old text is laid out once more in the new format
      setTextFormat(format);
    }
    setText(plain ? ToQt(m_caption) : AcceleratorHtml(m_caption));
  }

protected:
  void changeEvent(QEvent* event) override {
    QLabel::changeEvent(event);
    if (event->type() == QEvent::EnabledChange || event->type() == QEvent::LayoutDirectionChange) Refresh();
  }
  void paintEvent(QPaintEvent* event) override {
    TCanvas* canvas = m_label.IsDestroying() ? nullptr : m_label.CaptionCanvas();
    if (canvas == nullptr) return PaintLabelFromPicture(*this, [&] { QLabel::paintEvent(event); });
    QPainter painter(this);
    PaintScope scope(*canvas, painter, size());
    CallHandler([&] { m_label.PaintCaption(); });
  }

private:
  TLabel& m_label;
  std::string m_caption;
};

class LabelMirror : public QtMirror {
public:
  explicit LabelMirror(TLabel& label) : QtMirror(label, new CaptionLabel(label, ParentWidget(label))), m_label(label) {
    Label().setAlignment(Qt::AlignLeft | Qt::AlignTop);  // the default, known before the caption
  }

protected:
  CaptionLabel& Label() const { return static_cast<CaptionLabel&>(*m_widget); }
  void SyncText() override { Label().ShowCaption(m_label.Caption()); }
  void SyncSpecific() override {
    static constexpr Qt::Alignment kAlign[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
    static_assert(std::size(kAlign) == 3);
    Label().setAlignment(kAlign[m_label.Alignment()] | Qt::AlignTop);
    Label().setWordWrap(m_label.WordWrap());
    Label().setFrameStyle(m_label.Boxed() ? QFrame::Box | QFrame::Plain : QFrame::NoFrame);
    Label().setLineWidth(1);
    Label().Refresh();
  }
  bool FillsBackground() const override { return !m_label.Transparent(); }
  bool FillsInPaint() const override { return true; }

private:
  TLabel& m_label;
};

class EditMirror;

// The edits whose text waits for the event loop: one posted call takes them all, as a card
// that sets thirty fields would post thirty calls otherwise.
std::vector<EditMirror*>& WaitingEdits() {
  static std::vector<EditMirror*> edits;
  return edits;
}

void FlushWaitingEdits();

class EditMirror : public QtMirror {
public:
  explicit EditMirror(TEdit& edit) : QtMirror(edit, new PictureLineEdit(ParentWidget(edit))), m_edit(edit) {
    // A masked edit's text is made from what it shows, blanks and literals included.
    QObject::connect(&Edit(), &QLineEdit::textEdited, [this](const QString& text) {
      CallHandler([&] {
        if (m_edit.EditMask().empty()) return m_edit.TextEdited(FromQt(text));
        m_edit.TextEdited(MaskedText(m_edit.EditMask(), FromQt(Edit().displayText())));
      });
    });
    QObject::connect(&Edit(), &QLineEdit::selectionChanged, [this] { ReportSelection(); });
    QObject::connect(&Edit(), &QLineEdit::cursorPositionChanged, [this] { ReportSelection(); });
  }
  ~EditMirror() override {
    if (!m_queued) return;
    auto& waiting = WaitingEdits();
    waiting.erase(std::remove(waiting.begin(), waiting.end(), this), waiting.end());
  }
  EditMirror(const EditMirror&) = delete;
  EditMirror& operator=(const EditMirror&) = delete;

  // Taken off the waiting edits by their flush.
  void Unqueue() { m_queued = false; }
  // The caret and a selection on entry belong to the text the control holds.
  void SetFocus() override {
    Flush();
    QtMirror::SetFocus();
  }

protected:
  QLineEdit& Edit() const { return static_cast<QLineEdit&>(*m_widget); }
  QPalette::ColorRole BackgroundRole() const override { return QPalette::Base; }
  bool FillsInPaint() const override { return true; }
  void SyncText() override {
    if (!m_edit.EditMask().empty()) {
      if (MaskedText(m_edit.EditMask(), FromQt(Edit().displayText())) != m_edit.Text())
        Edit().setText(ToQt(m_edit.Text()));
      return;
    }
    // An edit that the user is not typing in takes a changed text when the event loop runs:
    // a card that fills a field and empties it again before it paints (a write's preparation
    // and the fresh sheet after it) then costs one comparison instead of two layouts and a
    // repaint, and so do the fields of a page that is not shown. The caret goes where setting
    // the text puts it, at once.
    if (!m_widget->hasFocus()) {
      const QString text = ToQt(m_edit.Text());
      if (!m_textPending && Edit().text() == text) return;
      m_edit.SelectionEdited(static_cast<int>(text.size()), 0);
      DeferText();
      return;
    }
    m_textPending = false;
    ApplyText();
  }

public:
  void Flush() override {
    if (!std::exchange(m_textPending, false)) return;
    // The caret was reported when the text was set; the widget follows the control.
    m_syncing = true;
    ApplyText();
    m_syncing = false;
    SyncSelection();
  }

protected:
  void SyncSpecific() override {
    Flush();
    // The class library's 0 means no limit; QLineEdit's own maximum stands for that.
    // Setting the maximum sets the text again and so moves the caret: only on a change.
    const int maxLength = m_edit.MaxLength() > 0 ? m_edit.MaxLength() : 32767;
    if (Edit().maxLength() != maxLength) Edit().setMaxLength(maxLength);
    Edit().setReadOnly(m_edit.ReadOnly());
    const Qt::Alignment alignment = m_edit.TextAlignment() == taRightJustify ? Qt::AlignRight
                                    : m_edit.TextAlignment() == taCenter     ? Qt::AlignHCenter
                                                                             : Qt::AlignLeft;
    if ((Edit().alignment() & Qt::AlignHorizontal_Mask) != alignment) Edit().setAlignment(alignment | Qt::AlignVCenter);
    const QLineEdit::EchoMode echo = m_edit.PasswordChar() ? QLineEdit::Password : QLineEdit::Normal;
    if (Edit().echoMode() != echo) Edit().setEchoMode(echo);
    QString mask = ToQt(EditMaskToQt(m_edit.EditMask()));
    if (Edit().inputMask() != mask) {
      Edit().setInputMask(mask);
      SyncText();
    }
    SyncSelection();
  }

private:
  void ApplyText() {
    QString text = ToQt(m_edit.Text());
    if (Edit().text() != text) Edit().setText(text);
  }
  void DeferText() {
    m_textPending = true;
    if (std::exchange(m_queued, true)) return;
    auto& waiting = WaitingEdits();
    if (waiting.empty()) CallBeforePaint(FlushWaitingEdits);
    waiting.push_back(this);
  }
  void ReportSelection() {
    if (m_syncing) return;
    const int start = Edit().hasSelectedText() ? Edit().selectionStart() : Edit().cursorPosition();
    CallHandler([&] { m_edit.SelectionEdited(start, static_cast<int>(Edit().selectedText().size())); });
  }
  void SyncSelection() {
    const int start = Edit().hasSelectedText() ? Edit().selectionStart() : Edit().cursorPosition();
    const int length = static_cast<int>(Edit().selectedText().size());
    if (start == m_edit.SelStart() && length == m_edit.SelLength()) return;
    if (m_edit.SelLength() > 0) {
      Edit().setSelection(m_edit.SelStart(), m_edit.SelLength());
    } else {
      Edit().setCursorPosition(m_edit.SelStart());
    }
  }

  TEdit& m_edit;
  bool m_textPending = false;  // a changed text waits for the flush
  bool m_queued = false;       // among the waiting edits
  bool m_syncing = false;      // the widget's own reports of a text set are no user's
};

void FlushWaitingEdits() {
  std::vector<EditMirror*> edits;
  edits.swap(WaitingEdits());
  for (EditMirror* edit : edits) edit->Unqueue();
  for (EditMirror* edit : edits) edit->Flush();
}

// One palette object for each set of colours the buttons paint with. The style keeps the
// bevels it drew by the palette's key, and a widget's own palette has a key of its own even
// where its colours are those of every other button: each button's bevel was drawn anew.
// A key names one palette's colours as long as it stands: the palette kept for a button's key
// found once is found again by the key, without comparing every colour of the kept ones.
const QPalette& SharedPalette(const QPalette& palette) {
  static std::vector<QPalette> palettes;
  static std::vector<std::pair<qint64, qint64>> keptFor;  // a palette's key, its kept one's
  const qint64 key = palette.cacheKey();
  for (const auto& [asked, kept] : keptFor)
    if (asked == key)
      for (const QPalette& p : palettes)
        if (p.cacheKey() == kept) return p;
  const auto remember = [&](const QPalette& kept) -> const QPalette& {
    constexpr std::size_t kKeys = 64;
    if (keptFor.size() == kKeys) keptFor.erase(keptFor.begin());
    keptFor.emplace_back(key, kept.cacheKey());
    return kept;
  };
  for (const QPalette& p : palettes)
    if (p == palette) return remember(p);
  constexpr std::size_t kKept = 16;
  if (palettes.size() == kKept) palettes.erase(palettes.begin());
  palettes.push_back(palette);
  return remember(palettes.back());
}

// A push button that paints as QPushButton does, with the shared palette of its colours,
// from the picture of its last look while that still holds.
class BevelButton : public QPushButton {
public:
  using QPushButton::QPushButton;

protected:
  void paintEvent(QPaintEvent*) override {
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.palette = SharedPalette(option.palette);
    m_picture.Paint(*this, painter, option);
  }

private:
  ButtonPicture m_picture;
};

class ButtonMirror : public QtMirror {
public:
  explicit ButtonMirror(TButton& button) : QtMirror(button, new BevelButton(ParentWidget(button))), m_button(button) {
    QObject::connect(&Button(), &QPushButton::clicked, [this] { CallHandler([&] { m_button.Click(); }); });
  }

protected:
  QPushButton& Button() const { return static_cast<QPushButton&>(*m_widget); }
  QPalette::ColorRole BackgroundRole() const override { return QPalette::Button; }
  bool FillsInPaint() const override { return true; }
  void SyncText() override { Button().setText(ToQt(m_button.Caption())); }
  // A shown button takes its default look before the next paint: a handler that takes the
  // default away and gives it back, as a field's leave and enter around a click elsewhere do,
  // leaves the button as painted instead of painting it twice alike.
  void SyncSpecific() override {
    if (!m_widget->isVisible()) return Flush();
    if (std::exchange(m_defaultPosted, true)) return;
    if (!CallBeforePaint([widget = QPointer<QWidget>(m_widget), this] {
          if (widget) Flush();
        }))
      Flush();
  }
  void Flush() override {
    m_defaultPosted = false;
    if (Button().isDefault() != m_button.Default()) Button().setDefault(m_button.Default());
  }

private:
  TButton& m_button;
  bool m_defaultPosted = false;
};

class CheckBoxMirror : public QtMirror {
public:
  explicit CheckBoxMirror(TCheckBox& box) : QtMirror(box, new QCheckBox(ParentWidget(box))), m_box(box) {
    QObject::connect(&Box(), &QCheckBox::stateChanged, [this](int state) {
      static constexpr TCheckBoxState kStates[] = {cbUnchecked, cbGrayed, cbChecked};  // Qt's order
      if (state < 0 || state > 2) return;
      CallHandler([&] { m_box.SetState(kStates[state]); });
    });
  }

protected:
  QCheckBox& Box() const { return static_cast<QCheckBox&>(*m_widget); }
  bool FillsInPaint() const override { return true; }
  void SyncText() override { Box().setText(ToQt(m_box.Caption())); }
  void SyncSpecific() override {
    static constexpr Qt::CheckState kQt[] = {Qt::Unchecked, Qt::Checked, Qt::PartiallyChecked};
    static_assert(std::size(kQt) == 3);
    Box().setTristate(m_box.AllowGrayed());
    if (Box().checkState() != kQt[m_box.State()]) Box().setCheckState(kQt[m_box.State()]);
    Box().setLayoutDirection(m_box.Alignment() == taLeftJustify ? Qt::RightToLeft : Qt::LeftToRight);
  }

private:
  TCheckBox& m_box;
};

// A memo that does not want Enter hands it to the form: its default button is clicked.
// Ctrl+Enter still breaks the line. The control's key events have seen the key before.
class MemoEdit : public QPlainTextEdit {
public:
  MemoEdit(TMemo& memo, QWidget* parent) : QPlainTextEdit(parent), m_memo(memo) {}

protected:
  void keyPressEvent(QKeyEvent* event) override {
    bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && !m_memo.WantReturns() && !(event->modifiers() & Qt::ControlModifier)) {
      CallHandler([&] {
        if (TButton* button = DefaultButtonOf(m_memo)) button->Click();
      });
      return;
    }
    QPlainTextEdit::keyPressEvent(event);
  }

private:
  TMemo& m_memo;
};

// The memo's widget holds the text without the CR of CR LF; the lines hold it with.
class MemoMirror : public QtMirror {
public:
  explicit MemoMirror(TMemo& memo) : QtMirror(memo, new MemoEdit(memo, ParentWidget(memo))), m_memo(memo) {
    QObject::connect(&Edit(), &QPlainTextEdit::textChanged, [this] {
      if (m_syncing) return;
      CallHandler([&] { m_memo.TextEdited(FromQt(Edit().toPlainText())); });
    });
  }

protected:
  QPlainTextEdit& Edit() const { return static_cast<QPlainTextEdit&>(*m_widget); }
  QPalette::ColorRole BackgroundRole() const override { return QPalette::Base; }
  void SyncText() override {
    if (QueueOneLine()) return;
    m_pending.clear();  // the whole text goes in below
    std::string text;
    for (int i = 0; i < m_memo.Lines()->Count(); ++i) {
      if (i) text += '\n';
      text += m_memo.Lines()->Get(i);
    }
    QString q = ToQt(text);
    if (Edit().toPlainText() == q) return;
    m_syncing = true;
    Edit().setPlainText(q);
    m_syncing = false;
  }
  void SyncSpecific() override {
    static constexpr Qt::ScrollBarPolicy kOn = Qt::ScrollBarAlwaysOn, kOff = Qt::ScrollBarAlwaysOff;
    static constexpr Qt::Alignment kAlign[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
    static_assert(std::size(kAlign) == 3);
    TScrollStyle s = m_memo.ScrollBars();
    Edit().setHorizontalScrollBarPolicy(s == ssHorizontal || s == ssBoth ? kOn : kOff);
    Edit().setVerticalScrollBarPolicy(s == ssVertical || s == ssBoth ? kOn : kOff);
    Edit().setReadOnly(m_memo.ReadOnly());
    Edit().setLineWrapMode(m_memo.WordWrap() ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
    Edit().setTabChangesFocus(!m_memo.WantTabs());
    Edit().setOverwriteMode(m_memo.Overwrite());
    // The wrap mode lives in the same option; only the alignment changes here.
    QTextOption option = Edit().document()->defaultTextOption();
    option.setAlignment(kAlign[m_memo.Alignment()]);
    Edit().document()->setDefaultTextOption(option);
  }

private:
  // A line added at the end waits with the others added after it until the event loop
  // runs; they then go on as paragraphs in one edit, without rebuilding the whole text. A
  // widget's layout work for each line alone costs more than the line.
  bool QueueOneLine() {
    const auto* lines = dynamic_cast<const TStringList*>(m_memo.Lines());
    if (!lines || lines->LastChange().kind != TStringList::Change::Inserted) return false;
    const int count = lines->Count();
    if (lines->LastChange().index != count - 1) return false;
    QTextDocument& doc = *Edit().document();
    const int shown = (doc.isEmpty() ? 0 : doc.blockCount()) + static_cast<int>(m_pending.size());
    if (shown != count - 1 || count == 1) return false;
    m_pending.push_back(ToQt(lines->Get(count - 1)));
    if (!m_flushPosted) {
      m_flushPosted = true;
      QMetaObject::invokeMethod(m_widget, [this] { Flush(); }, Qt::QueuedConnection);
    }
    return true;
  }

public:
  void Flush() override {
    m_flushPosted = false;
    if (m_pending.empty()) return;
    QString text;
    for (const QString& line : m_pending) text += QChar('\n') + line;
    m_pending.clear();
    QScrollBar* bar = Edit().verticalScrollBar();
    const bool atBottom = bar->value() >= bar->maximum();
    m_syncing = true;
    QTextCursor end(Edit().document());
    end.movePosition(QTextCursor::End);
    end.insertText(text);
    m_syncing = false;
    if (atBottom) bar->setValue(bar->maximum());  // as an appended paragraph keeps the end in view
  }

private:
  TMemo& m_memo;
  bool m_syncing = false;
  std::vector<QString> m_pending;
  bool m_flushPosted = false;
};

// The one line a list's change inserted, deleted or replaced, mirrored into a list widget or
// combo box that showed the list before it; false when the widget must be refilled.
template <class Widget>
bool MirrorOneLine(Widget& widget, const TStrings& items) {
  const auto* list = dynamic_cast<const TStringList*>(&items);
  if (!list) return false;
  const TStringList::Change& change = list->LastChange();
  const int count = list->Count();
  const int shown = widget.count();
  const int at = change.index;
  switch (change.kind) {
    case TStringList::Change::Inserted:
      if (shown != count - 1 || at < 0 || at > shown) return false;
      widget.insertItem(at, ToQt(list->Get(at)));
      return true;
    case TStringList::Change::Deleted:
      if (shown != count + 1 || at < 0 || at >= shown) return false;
      if constexpr (std::is_same_v<Widget, QListWidget>)
        delete widget.takeItem(at);
      else
        widget.removeItem(at);
      return true;
    case TStringList::Change::Replaced:
      if (shown != count || at < 0 || at >= shown) return false;
      if constexpr (std::is_same_v<Widget, QListWidget>)
        widget.item(at)->setText(ToQt(list->Get(at)));
      else
        widget.setItemText(at, ToQt(list->Get(at)));
      return true;
    case TStringList::Change::Other: break;
  }
  return false;
}

class ListBoxMirror : public QtMirror {
public:
  explicit ListBoxMirror(TListBox& list) : QtMirror(list, new QListWidget(ParentWidget(list))), m_list(list) {
    QObject::connect(&List(), &QListWidget::currentRowChanged, [this](int row) {
      if (m_syncing) return;
      CallHandler([&] { m_list.RowChosen(row); });
    });
    QObject::connect(&List(), &QListWidget::itemSelectionChanged, [this] {
      if (m_syncing || !m_list.MultiSelect()) return;
      std::vector<bool> selected(static_cast<std::size_t>(List().count()));
      for (int i = 0; i < List().count(); ++i) selected[static_cast<std::size_t>(i)] = List().item(i)->isSelected();
      CallHandler([&] { m_list.SelectionEdited(selected); });
    });
    QObject::connect(&List(), &QListWidget::itemDoubleClicked, [this](QListWidgetItem*) {
      CallHandler([&] { m_list.DblClick(); });
    });
  }
  // The line at a point of the list's window; -1 where there is none.
  int RowAt(int x, int y) const {
    const QModelIndex index = List().indexAt(List().viewport()->mapFrom(&List(), QPoint(x, y)));
    return index.isValid() ? index.row() : -1;
  }

protected:
  QListWidget& List() const { return static_cast<QListWidget&>(*m_widget); }
  QPalette::ColorRole BackgroundRole() const override { return QPalette::Base; }
  void SyncText() override {
    m_syncing = true;
    if (!MirrorOneLine(List(), *m_list.Items())) {
      List().clear();
      for (int i = 0; i < m_list.Items()->Count(); ++i) List().addItem(ToQt(m_list.Items()->Get(i)));
    }
    m_syncing = false;
    SyncSpecific();
  }
  void SyncSpecific() override {
    m_syncing = true;
    if (!m_list.MultiSelect())
      List().setSelectionMode(QAbstractItemView::SingleSelection);
    else
      List().setSelectionMode(m_list.ExtendedSelect() ? QAbstractItemView::ExtendedSelection
                                                      : QAbstractItemView::MultiSelection);
    if (m_list.MultiSelect()) {
      List().setCurrentRow(m_list.ItemIndex(), QItemSelectionModel::NoUpdate);
      for (int i = 0; i < List().count(); ++i) List().item(i)->setSelected(m_list.Selected(i));
    } else {
      List().setCurrentRow(m_list.ItemIndex());
    }
    SyncLayout();
    m_syncing = false;
  }
  void SyncBounds() override {
    QtMirror::SyncBounds();
    SyncLayout();  // the columns share the width
  }

private:
  // Owner-drawn rows are ItemHeight high; columns run down and then on to the right.
  void SyncLayout() {
    bool ownerDrawn = m_list.Style() != lbStandard;
    int columns = m_list.Columns();
    List().setFlow(QListView::TopToBottom);
    List().setWrapping(columns > 0);
    List().setResizeMode(QListView::Adjust);
    List().setUniformItemSizes(ownerDrawn || columns > 0);
    if (!ownerDrawn && columns == 0) {
      List().setGridSize(QSize());
      return;
    }
    int rowHeight = ownerDrawn ? m_list.ItemHeight() : List().fontMetrics().height() + 2;
    int inner = List().width() - 2 * List().frameWidth();
    List().setGridSize(QSize(std::max(1, columns > 0 ? inner / columns : inner), std::max(1, rowHeight)));
  }

  TListBox& m_list;
  bool m_syncing = false;
};

// A list loaded again with the lines it had (a choice list read from its file at every new
// sheet) leaves the combo box as it is: clearing and refilling the toolkit's list model costs
// more than comparing the lines.
bool ShowsLines(const QComboBox& combo, const TStrings& items) {
  if (combo.count() != items.Count()) return false;
  for (int i = 0; i < items.Count(); ++i)
    if (combo.itemText(i) != ToQt(items.Get(i))) return false;
  return true;
}

// Whether a widget of `count` lines shows `lines`, the ones last put into it, and these are
// the control's: a list loaded again with the lines it had is then told by comparing the
// control's own texts, not by making a toolkit text of each line and of each shown one.
bool SameLines(const std::vector<std::string>& lines, int count, const TStrings& items) {
  if (count != items.Count() || lines.size() != static_cast<std::size_t>(count)) return false;
  for (int i = 0; i < count; ++i)
    if (lines[static_cast<std::size_t>(i)] != items.Get(i)) return false;
  return true;
}

class ComboBoxMirror : public QtMirror {
public:
  explicit ComboBoxMirror(TComboBox& box) : QtMirror(box, new QComboBox(ParentWidget(box))), m_box(box) {
    QObject::connect(&Combo(), QOverload<int>::of(&QComboBox::activated), [this](int index) {
      if (m_syncing) return;
      CallHandler([&] { m_box.Selected(index); });
    });
    QObject::connect(&Combo(), &QComboBox::editTextChanged, [this](const QString& text) {
      if (m_syncing) return;
      CallHandler([&] { m_box.TextEdited(FromQt(text)); });
    });
  }

protected:
  QComboBox& Combo() const { return static_cast<QComboBox&>(*m_widget); }
  QPalette::ColorRole BackgroundRole() const override { return QPalette::Base; }
  void SyncText() override {
    if (m_linesPending) return;  // the flush sets the text after the lines
    // As an edit's: a shown box the user is not typing in takes a changed text when the event
    // loop runs, so that a list emptied and loaded again with its text costs no repaint.
    if (m_widget->isVisible() && !m_widget->hasFocus()) {
      if (!m_textPending && (!Combo().isEditable() || Combo().currentText() == ToQt(m_box.Text()))) return;
      m_textPending = true;
      PostFlush();
      return;
    }
    m_textPending = false;
    m_syncing = true;
    SetEditText();
    m_syncing = false;
  }
  void SyncSpecific() override {
    m_syncing = true;
    // The class library's styles: csDropDownList chooses only; the others also type.
    Combo().setEditable(m_box.Style() != csDropDownList);
    Combo().setMaxVisibleItems(std::max(1, m_box.DropDownCount()));
    m_syncing = false;
    // Once the widget shows lines, changed lines wait until the event loop runs: a card that
    // empties a list and fills it again line by line, mostly with the lines it showed,
    // then costs one comparison instead of a widget change per line. So does a changed choice
    // of a shown box the user is not in: a list loaded again goes to no line and back to its
    // first, which painted the box each time.
    const auto* list = dynamic_cast<const TStringList*>(m_box.Items());
    const bool linesChanged = !list || list->Generation() != m_shownGeneration || Combo().count() != list->Count();
    const bool waits = m_filled && m_widget->isVisible() && !m_widget->hasFocus();
    if (m_linesPending || (linesChanged && m_filled) || waits) {
      DeferLines();
      return;
    }
    SyncLines();
  }

public:
  void Flush() override {
    m_flushPosted = false;
    if (std::exchange(m_linesPending, false)) {
      m_textPending = false;
      return SyncLines();
    }
    if (!std::exchange(m_textPending, false)) return;
    m_syncing = true;
    SetEditText();
    m_syncing = false;
  }
  void SetFocus() override {
    Flush();
    QtMirror::SetFocus();
  }

private:
  void DeferLines() {
    m_linesPending = true;
    PostFlush();
  }
  void PostFlush() {
    if (std::exchange(m_flushPosted, true)) return;
    CallBeforePaint([widget = QPointer<QWidget>(m_widget), this] {
      if (widget) Flush();
    });
  }

  // The lines, the chosen one and the text.
  void SyncLines() {
    m_syncing = true;
    // A change of the chosen line alone leaves the lines shown: refilling them at every
    // selection made a card's read of ten combo boxes cost most of its time.
    const auto* list = dynamic_cast<const TStringList*>(m_box.Items());
    const bool shown = list && list->Generation() == m_shownGeneration && Combo().count() == list->Count();
    if (!shown && !SameLines(m_shownLines, Combo().count(), *m_box.Items())) {
      if (!ShowsLines(Combo(), *m_box.Items()) && !MirrorOneLine(Combo(), *m_box.Items())) {
        Combo().clear();
        for (int i = 0; i < m_box.Items()->Count(); ++i) Combo().addItem(ToQt(m_box.Items()->Get(i)));
      }
      m_shownLines = LinesOf(*m_box.Items());
    }
    if (list) m_shownGeneration = list->Generation();
    m_filled = true;
    // Both lay the edit out again even when nothing changes: a list filled line by line
    // syncs at every line.
    if (Combo().currentIndex() != m_box.ItemIndex()) Combo().setCurrentIndex(m_box.ItemIndex());
    SetEditText();
    m_syncing = false;
  }

  void SetEditText() {
    if (!Combo().isEditable()) return;
    const QString text = ToQt(m_box.Text());
    if (Combo().currentText() != text) Combo().setEditText(text);
  }

  TComboBox& m_box;
  bool m_syncing = false;
  unsigned long m_shownGeneration = 0;
  std::vector<std::string> m_shownLines;  // the lines last put into the widget
  bool m_filled = false;        // the widget showed the lines once
  bool m_linesPending = false;  // changed lines wait for the flush
  bool m_textPending = false;   // a changed text waits for the flush
  bool m_flushPosted = false;
};

class RadioButtonMirror : public QtMirror {
public:
  explicit RadioButtonMirror(TRadioButton& button)
      : QtMirror(button, new QRadioButton(ParentWidget(button))), m_button(button) {
    // The control keeps the exclusion among its siblings; Qt's own would miss siblings
    // that are not yet shown.
    Radio().setAutoExclusive(false);
    QObject::connect(&Radio(), &QRadioButton::clicked, [this](bool) {
      CallHandler([&] {
        if (m_button.Checked())
          Radio().setChecked(true);  // clicking a checked radio button keeps it checked
        else
          m_button.SetChecked(true);
      });
    });
  }

protected:
  QRadioButton& Radio() const { return static_cast<QRadioButton&>(*m_widget); }
  bool FillsInPaint() const override { return true; }
  void SyncText() override { Radio().setText(ToQt(m_button.Caption())); }
  void SyncSpecific() override {
    Radio().setChecked(m_button.Checked());
    Radio().setLayoutDirection(m_button.Alignment() == taLeftJustify ? Qt::RightToLeft : Qt::LeftToRight);
  }

private:
  TRadioButton& m_button;
};

// The caption is placed as the class library's group box places it, not as the style does:
// 8 pixels from the left, or, right to left, ending 8 pixels before the right edge, over the
// frame line; the frame is the style's.
class CaptionGroupBox : public QGroupBox {
public:
  using QGroupBox::QGroupBox;

protected:
  void paintEvent(QPaintEvent*) override {
    QStylePainter painter(this);
    QStyleOptionGroupBox option;
    initStyleOption(&option);
    const QString caption = option.text;
    option.subControls &= ~QStyle::SC_GroupBoxLabel;
    painter.drawComplexControl(QStyle::CC_GroupBox, option);
    if (caption.isEmpty()) return;
    const QFontMetrics metrics(font());
    const int width = metrics.horizontalAdvance(caption);
    const bool rtl = layoutDirection() == Qt::RightToLeft;
    const QRect box(rtl ? this->width() - width - 8 : 8, 0, width, metrics.height());
    painter.fillRect(box, palette().brush(backgroundRole()));
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(box, (rtl ? Qt::AlignRight | Qt::TextForceRightToLeft : Qt::AlignLeft | Qt::TextForceLeftToRight) |
                              Qt::AlignTop | Qt::TextSingleLine,
                     caption);
  }
};

class GroupBoxMirror : public QtMirror {
public:
  explicit GroupBoxMirror(TGroupBox& box) : QtMirror(box, new CaptionGroupBox(ParentWidget(box))), m_box(box) {}

protected:
  void SyncText() override { static_cast<QGroupBox&>(*m_widget).setTitle(ToQt(m_box.Caption())); }

private:
  TGroupBox& m_box;
};

}  // namespace

std::unique_ptr<WidgetMirror> TComboBox::CreateMirror() { return std::make_unique<ComboBoxMirror>(*this); }
std::unique_ptr<WidgetMirror> TRadioButton::CreateMirror() { return std::make_unique<RadioButtonMirror>(*this); }
std::unique_ptr<WidgetMirror> TGroupBox::CreateMirror() { return std::make_unique<GroupBoxMirror>(*this); }
std::unique_ptr<WidgetMirror> TMemo::CreateMirror() { return std::make_unique<MemoMirror>(*this); }
std::unique_ptr<WidgetMirror> TListBox::CreateMirror() { return std::make_unique<ListBoxMirror>(*this); }

int TListBox::ItemAtPos(int x, int y, bool existing) const {
  const int row = HasHandle() ? static_cast<const ListBoxMirror&>(Mirror()).RowAt(x, y) : -1;
  if (row >= 0 || existing) return row;
  return Items()->Count();
}
std::unique_ptr<WidgetMirror> TCheckBox::CreateMirror() { return std::make_unique<CheckBoxMirror>(*this); }
std::unique_ptr<WidgetMirror> TLabel::CreateMirror() { return std::make_unique<LabelMirror>(*this); }
std::unique_ptr<WidgetMirror> TEdit::CreateMirror() { return std::make_unique<EditMirror>(*this); }
std::unique_ptr<WidgetMirror> TButton::CreateMirror() { return std::make_unique<ButtonMirror>(*this); }

}  // namespace vcl
