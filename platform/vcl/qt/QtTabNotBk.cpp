// The widget of TTabbedNotebook: a tab bar along the top over the page widgets, which are
// the pages' own. A tab the user picks goes to the notebook, which may refuse it.
#include <QTabBar>

#include "vcl/Forms.h"
#include "vcl/TabNotBk.h"
#include "vcl/qt/QtMirror.h"
#include "vcl/qt/QtText.h"

namespace vcl {

namespace {

class NotebookMirror : public QtMirror {
public:
  explicit NotebookMirror(TTabbedNotebook& book)
      : QtMirror(book, new QWidget(ParentWidget(book))), m_book(book), m_tabs(new QTabBar(m_widget)) {
    m_tabs->setExpanding(false);
    QObject::connect(m_tabs, &QTabBar::currentChanged, [this](int index) {
      if (m_syncing || index < 0) return;
      CallHandler([&] { m_book.TabChosen(index); });
      SyncSpecific();  // a refused change puts the tab back
    });
  }

protected:
  void SyncBounds() override {
    QtMirror::SyncBounds();
    m_tabs->setGeometry(0, 0, m_book.Width(), 24);
  }
  void SyncSpecific() override {
    m_syncing = true;
    while (m_tabs->count() > m_book.PageCount()) m_tabs->removeTab(m_tabs->count() - 1);
    while (m_tabs->count() < m_book.PageCount()) m_tabs->addTab(QString());
    // QTabBar lays out and repaints on every text it is given, the same or not: the notebook
    // syncs on each page choice, also of the page already shown.
    for (int i = 0; i < m_book.PageCount(); ++i) {
      const QString caption = ToQt(m_book.Page(i)->Caption());
      if (m_tabs->tabText(i) != caption) m_tabs->setTabText(i, caption);
    }
    m_tabs->setCurrentIndex(m_book.PageIndex());
    const QFont font = ToQtFont(*m_book.TabFont());
    if (m_tabs->font() != font) m_tabs->setFont(font);
    m_syncing = false;
  }

private:
  TTabbedNotebook& m_book;
  QTabBar* m_tabs;
  bool m_syncing = false;
};

}  // namespace

std::unique_ptr<WidgetMirror> TTabbedNotebook::CreateMirror() { return std::make_unique<NotebookMirror>(*this); }

}  // namespace vcl
