// The widget of TTabbedNotebook: a tab bar along the top over the page widgets, which are
// the pages' own. A tab the user picks goes to the notebook, which may refuse it.
#include <QTabBar>

#include <cstdint>
#include <string>
#include <vector>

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
    if (TabsAsGiven()) return;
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
    m_captions.clear();
    for (int i = 0; i < m_book.PageCount(); ++i) m_captions.push_back(m_book.Page(i)->Caption());
    const TFont& given = *m_book.TabFont();
    m_font = {given.Name(), given.Height(), given.Style()};
  }

private:
  struct GivenFont {
    std::string name;
    std::int32_t height = 0;
    TFontStyles style;
  };

  // Whether the tabs show the pages' captions and the choice, in the font, as given last: the
  // page shown chosen again, as a card's fresh sheet does, then compares the control's own
  // texts instead of making toolkit texts and a font of them.
  bool TabsAsGiven() const {
    const int count = m_book.PageCount();
    if (m_tabs->count() != count || m_tabs->currentIndex() != m_book.PageIndex() ||
        m_captions.size() != static_cast<std::size_t>(count))
      return false;
    for (int i = 0; i < count; ++i)
      if (m_captions[static_cast<std::size_t>(i)] != m_book.Page(i)->Caption()) return false;
    const TFont& font = *m_book.TabFont();
    return m_font.name == font.Name() && m_font.height == font.Height() && m_font.style == font.Style();
  }

  TTabbedNotebook& m_book;
  QTabBar* m_tabs;
  bool m_syncing = false;
  std::vector<std::string> m_captions;  // as last given to the tabs
  GivenFont m_font;
};

}  // namespace

std::unique_ptr<WidgetMirror> TTabbedNotebook::CreateMirror() { return std::make_unique<NotebookMirror>(*this); }

}  // namespace vcl
