// Widgets of TLabel (QLabel), TEdit (QLineEdit) and TButton (QPushButton).
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>

#include "vcl/StdCtrls.h"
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

class LabelMirror : public QtMirror {
public:
  explicit LabelMirror(TLabel& label) : QtMirror(label, new QLabel(ParentWidget(label))), m_label(label) {
    Label().setTextFormat(Qt::RichText);
  }

protected:
  QLabel& Label() const { return static_cast<QLabel&>(*m_widget); }
  void SyncText() override { Label().setText(AcceleratorHtml(m_label.Caption())); }
  void SyncSpecific() override {
    static constexpr Qt::Alignment kAlign[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
    static_assert(std::size(kAlign) == 3);
    Label().setAlignment(kAlign[m_label.Alignment()] | Qt::AlignTop);
    Label().setWordWrap(m_label.WordWrap());
  }
  void SyncColor() {
    if (!m_label.Transparent()) QtMirror::SyncColor();
  }

private:
  TLabel& m_label;
};

class EditMirror : public QtMirror {
public:
  explicit EditMirror(TEdit& edit) : QtMirror(edit, new QLineEdit(ParentWidget(edit))), m_edit(edit) {
    QObject::connect(&Edit(), &QLineEdit::textEdited, [this](const QString& text) {
      CallHandler([&] { m_edit.TextEdited(FromQt(text)); });
    });
  }

protected:
  QLineEdit& Edit() const { return static_cast<QLineEdit&>(*m_widget); }
  QPalette::ColorRole BackgroundRole() const override { return QPalette::Base; }
  void SyncText() override {
    QString text = ToQt(m_edit.Text());
    if (Edit().text() != text) Edit().setText(text);
  }
  void SyncSpecific() override {
    // The class library's 0 means no limit; QLineEdit's own maximum stands for that.
    Edit().setMaxLength(m_edit.MaxLength() > 0 ? m_edit.MaxLength() : 32767);
    Edit().setReadOnly(m_edit.ReadOnly());
    Edit().setEchoMode(m_edit.PasswordChar() ? QLineEdit::Password : QLineEdit::Normal);
  }

private:
  TEdit& m_edit;
};

class ButtonMirror : public QtMirror {
public:
  explicit ButtonMirror(TButton& button) : QtMirror(button, new QPushButton(ParentWidget(button))), m_button(button) {
    QObject::connect(&Button(), &QPushButton::clicked, [this] { CallHandler([&] { m_button.Click(); }); });
  }

protected:
  QPushButton& Button() const { return static_cast<QPushButton&>(*m_widget); }
  QPalette::ColorRole BackgroundRole() const override { return QPalette::Button; }
  void SyncText() override { Button().setText(ToQt(m_button.Caption())); }
  void SyncSpecific() override { Button().setDefault(m_button.Default()); }

private:
  TButton& m_button;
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

// The memo's widget holds the text without the CR of CR LF; the lines hold it with.
class MemoMirror : public QtMirror {
public:
  explicit MemoMirror(TMemo& memo) : QtMirror(memo, new QPlainTextEdit(ParentWidget(memo))), m_memo(memo) {
    QObject::connect(&Edit(), &QPlainTextEdit::textChanged, [this] {
      if (m_syncing) return;
      CallHandler([&] { m_memo.TextEdited(FromQt(Edit().toPlainText())); });
    });
  }

protected:
  QPlainTextEdit& Edit() const { return static_cast<QPlainTextEdit&>(*m_widget); }
  QPalette::ColorRole BackgroundRole() const override { return QPalette::Base; }
  void SyncText() override {
    std::string text;
    for (int i = 0; i < m_memo.Lines()->Count(); ++i) text += (i ? "\n" : "") + m_memo.Lines()->Get(i);
    QString q = ToQt(text);
    if (Edit().toPlainText() == q) return;
    m_syncing = true;
    Edit().setPlainText(q);
    m_syncing = false;
  }
  void SyncSpecific() override {
    static constexpr Qt::ScrollBarPolicy kOn = Qt::ScrollBarAlwaysOn, kOff = Qt::ScrollBarAlwaysOff;
    TScrollStyle s = m_memo.ScrollBars();
    Edit().setHorizontalScrollBarPolicy(s == ssHorizontal || s == ssBoth ? kOn : kOff);
    Edit().setVerticalScrollBarPolicy(s == ssVertical || s == ssBoth ? kOn : kOff);
    Edit().setReadOnly(m_memo.ReadOnly());
    Edit().setLineWrapMode(m_memo.WordWrap() ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
  }

private:
  TMemo& m_memo;
  bool m_syncing = false;
};

class ListBoxMirror : public QtMirror {
public:
  explicit ListBoxMirror(TListBox& list) : QtMirror(list, new QListWidget(ParentWidget(list))), m_list(list) {
    QObject::connect(&List(), &QListWidget::currentRowChanged, [this](int row) {
      if (m_syncing) return;
      CallHandler([&] { m_list.Selected(row); });
    });
  }

protected:
  QListWidget& List() const { return static_cast<QListWidget&>(*m_widget); }
  QPalette::ColorRole BackgroundRole() const override { return QPalette::Base; }
  void SyncText() override {
    m_syncing = true;
    List().clear();
    for (int i = 0; i < m_list.Items()->Count(); ++i) List().addItem(ToQt(m_list.Items()->Get(i)));
    List().setCurrentRow(m_list.ItemIndex());
    m_syncing = false;
  }
  void SyncSpecific() override {
    m_syncing = true;
    List().setCurrentRow(m_list.ItemIndex());
    m_syncing = false;
  }

private:
  TListBox& m_list;
  bool m_syncing = false;
};

}  // namespace

std::unique_ptr<WidgetMirror> TMemo::CreateMirror() { return std::make_unique<MemoMirror>(*this); }
std::unique_ptr<WidgetMirror> TListBox::CreateMirror() { return std::make_unique<ListBoxMirror>(*this); }
std::unique_ptr<WidgetMirror> TCheckBox::CreateMirror() { return std::make_unique<CheckBoxMirror>(*this); }
std::unique_ptr<WidgetMirror> TLabel::CreateMirror() { return std::make_unique<LabelMirror>(*this); }
std::unique_ptr<WidgetMirror> TEdit::CreateMirror() { return std::make_unique<EditMirror>(*this); }
std::unique_ptr<WidgetMirror> TButton::CreateMirror() { return std::make_unique<ButtonMirror>(*this); }

}  // namespace vcl
