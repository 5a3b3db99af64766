// The widget of TPanel: a frame with the panel's bevel and its caption in the middle.
#include <QLabel>

#include "vcl/ExtCtrls.h"
#include "vcl/qt/QtMirror.h"
#include "vcl/qt/QtText.h"

namespace vcl {

namespace {

class PanelMirror : public QtMirror {
public:
  explicit PanelMirror(TPanel& panel) : QtMirror(panel, new QLabel(ParentWidget(panel))), m_panel(panel) {}

protected:
  QLabel& Frame() const { return static_cast<QLabel&>(*m_widget); }
  void SyncText() override { Frame().setText(ToQt(m_panel.Caption())); }
  void SyncSpecific() override {
    static constexpr QFrame::Shadow kShadow[] = {QFrame::Plain, QFrame::Sunken, QFrame::Raised};
    static_assert(std::size(kShadow) == 3);
    static constexpr Qt::Alignment kAlign[] = {Qt::AlignLeft, Qt::AlignRight, Qt::AlignHCenter};
    static_assert(std::size(kAlign) == 3);
    TPanelBevel outer = m_panel.BevelOuter();
    Frame().setFrameShape(outer == bvNone && m_panel.BevelInner() == bvNone ? QFrame::NoFrame : QFrame::Panel);
    Frame().setFrameShadow(kShadow[outer != bvNone ? outer : m_panel.BevelInner()]);
    Frame().setLineWidth(m_panel.BevelWidth());
    Frame().setAlignment(kAlign[m_panel.Alignment()] | Qt::AlignVCenter);
    Frame().setMargin(m_panel.BorderWidth());
  }

private:
  TPanel& m_panel;
};

}  // namespace

std::unique_ptr<WidgetMirror> TPanel::CreateMirror() { return std::make_unique<PanelMirror>(*this); }

}  // namespace vcl
