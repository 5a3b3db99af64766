// The data navigator's widget: one tool button per visible button, in button order, sharing
// the width; a press goes to TDBNavigator::BtnClick.
#include <QHBoxLayout>
#include <QToolButton>
#include <QWidget>

#include "vcl/DBCtrls.h"
#include "vcl/qt/QtMirror.h"
#include "vcl/qt/QtText.h"

namespace vcl {

namespace {

// Plain signs instead of the class library's glyphs.
constexpr const char* kNavigatorSigns[10] = {"|<", "<", ">", ">|", "+", "-", "^", "OK", "X", "R"};
static_assert(std::size(kNavigatorSigns) == std::size(kNavigateBtnNames));

class NavigatorMirror : public QtMirror {
public:
  explicit NavigatorMirror(TDBNavigator& navigator)
      : QtMirror(navigator, new QWidget(ParentWidget(navigator))), m_navigator(navigator) {
    auto* layout = new QHBoxLayout(m_widget);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    for (int i = 0; i < 10; ++i) {
      auto* button = new QToolButton(m_widget);
      button->setText(QString::fromLatin1(kNavigatorSigns[i]));
      button->setObjectName(QString::fromLatin1(kNavigateBtnNames[i].name));  // found by the test driver
      button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
      const auto which = static_cast<TNavigateBtn>(i);
      QObject::connect(button, &QToolButton::clicked, [this, which] { CallHandler([&] { m_navigator.BtnClick(which); }); });
      layout->addWidget(button);
      m_buttons[i] = button;
    }
  }

protected:
  void SyncSpecific() override {
    for (int i = 0; i < 10; ++i) {
      const auto which = static_cast<TNavigateBtn>(i);
      m_buttons[i]->setVisible(m_navigator.VisibleButtons().Contains(which));
      m_buttons[i]->setToolTip(ToQt(m_navigator.HintOf(which)));
    }
  }

private:
  TDBNavigator& m_navigator;
  QToolButton* m_buttons[10] = {};
};

}  // namespace

std::unique_ptr<WidgetMirror> TDBNavigator::CreateMirror() { return std::make_unique<NavigatorMirror>(*this); }

}  // namespace vcl
