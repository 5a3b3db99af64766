// The widget of TBitBtn: a QPushButton with the glyph as its icon. A glyph of NumGlyphs
// images side by side shows only the first (the "up" image), as the class library draws
// an enabled button.
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QPushButton>

#include "vcl/Buttons.h"
#include "vcl/qt/QtMirror.h"
#include "vcl/qt/QtText.h"

namespace vcl {

namespace {

class BitBtnMirror : public QtMirror {
public:
  explicit BitBtnMirror(TBitBtn& button) : QtMirror(button, new QPushButton(ParentWidget(button))), m_button(button) {
    QObject::connect(&Button(), &QPushButton::clicked, [this] { CallHandler([&] { m_button.Click(); }); });
  }

protected:
  QPushButton& Button() const { return static_cast<QPushButton&>(*m_widget); }
  QPalette::ColorRole BackgroundRole() const override { return QPalette::Button; }
  void SyncText() override { Button().setText(ToQt(m_button.Caption())); }
  void SyncSpecific() override {
    Button().setDefault(m_button.Default());
    Button().setIcon(GlyphIcon());
    Button().setLayoutDirection(m_button.Layout() == blGlyphRight ? Qt::RightToLeft : Qt::LeftToRight);
  }

private:
  QIcon GlyphIcon() const {
    const auto& bytes = m_button.Glyph()->Bytes();
    QImage image;
    if (bytes.empty() || !image.loadFromData(bytes.data(), static_cast<int>(bytes.size()))) return {};
    int parts = m_button.NumGlyphs() > 1 ? m_button.NumGlyphs() : 1;
    QImage up = image.copy(0, 0, image.width() / parts, image.height());
    Button().setIconSize(up.size());
    return QIcon(QPixmap::fromImage(up));
  }

  TBitBtn& m_button;
};

}  // namespace

std::unique_ptr<WidgetMirror> TBitBtn::CreateMirror() { return std::make_unique<BitBtnMirror>(*this); }

}  // namespace vcl
