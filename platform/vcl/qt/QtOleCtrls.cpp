// The widget of an OLE control: no object can show itself here, so a framed placeholder
// names the class the control hosts.
#include <QLabel>

#include "vcl/OleCtrls.h"
#include "vcl/qt/QtMirror.h"
#include "vcl/qt/QtText.h"

namespace vcl {

namespace {

class OlePlaceholderMirror : public QtMirror {
public:
  explicit OlePlaceholderMirror(TOleControl& control) : QtMirror(control, new QLabel(ParentWidget(control))), m_ole(control) {
    Label().setFrameShape(QFrame::Box);
    Label().setAlignment(Qt::AlignCenter);
    Label().setWordWrap(true);
  }

protected:
  QLabel& Label() const { return static_cast<QLabel&>(*m_widget); }
  void SyncSpecific() override { Label().setText(ToQt(m_ole.PlaceholderText())); }

private:
  TOleControl& m_ole;
};

}  // namespace

std::unique_ptr<WidgetMirror> TOleControl::CreateMirror() { return std::make_unique<OlePlaceholderMirror>(*this); }

}  // namespace vcl
