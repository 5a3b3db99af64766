// The window of a form: a top-level widget whose close box asks the form. With a main menu
// the window shows its menu bar above the client area, and the form's controls sit in the
// client area at their designed places; Width and Height stay those of the client area.
// The client area lies in a scroll area, whose bars show when the form's ranges exceed it.
#include <optional>
#include <vector>

#include <QCloseEvent>
#include <QEvent>
#include <QIcon>
#include <QMenuBar>
#include <QPaintEvent>
#include <QPixmap>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

#include "vcl/Forms.h"
#include "vcl/Menus.h"
#include "vcl/Picture.h"
#include "vcl/qt/QtCanvas.h"
#include "vcl/qt/QtMenus.h"
#include "vcl/qt/QtMirror.h"
#include "vcl/qt/QtText.h"

namespace vcl {

namespace {

// The client area paints the form's OnPaint on its background, below the child widgets.
class ClientArea : public QWidget {
public:
  ClientArea(TCustomForm& form, QWidget* parent) : QWidget(parent), m_form(form) {}

protected:
  void paintEvent(QPaintEvent* event) override {
    if (m_form.IsDestroying() || HiddenByFillingWidgets(*this, event->region())) return;
    QPainter painter(this);
    TCanvas& canvas = *m_form.Canvas();
    PaintScope scope(canvas, painter, size());
    CallHandler([&] {
      canvas.Brush()->SetColor(m_form.Color());
      canvas.Font()->Assign(*m_form.Font());
      m_form.Paint();
    });
  }

private:
  TCustomForm& m_form;
};

class FormWindow : public QWidget {
public:
  explicit FormWindow(TCustomForm& form)
      : m_form(form), m_scroll(new QScrollArea(this)), m_client(new ClientArea(form, nullptr)) {
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setWidgetResizable(false);
    m_scroll->setWidget(m_client);  // the area owns it
    QObject::connect(m_scroll->horizontalScrollBar(), &QScrollBar::valueChanged,
                     [this](int v) { CallHandler([&] { m_form.Scrolled(sbHorizontal, v); }); });
    QObject::connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged,
                     [this](int v) { CallHandler([&] { m_form.Scrolled(sbVertical, v); }); });
  }
  ~FormWindow() override {
    if (s_active == this) s_active = nullptr;
    m_scroll->horizontalScrollBar()->disconnect();
    m_scroll->verticalScrollBar()->disconnect();
  }

  QWidget* Client() const { return m_client; }
  int BarHeight() const { return m_bar ? m_bar->sizeHint().height() : 0; }

  // Builds the bar from the menu's tree again, or drops it when the form has no menu. A change
  // inside a submenu leaves the bar's entries as they are: the submenus fill as they open.
  void SetMenu(const TMainMenu* menu) {
    if (!menu) {
      delete m_bar;
      m_bar = nullptr;
      m_barEntries.clear();
    } else {
      std::vector<MenuBarEntry> entries = MenuBarEntries(*menu->Items());
      // Entries as shown: the bar, its height and so the window's place stay. A card enables
      // and disables its items at every sheet and read, each a change of the tree.
      if (m_bar && entries == m_barEntries) return;
      if (!m_bar) m_bar = new QMenuBar(this);
      m_bar->clear();
      AddMenuItems(*m_bar, *menu->Items());
      m_barEntries = std::move(entries);
      m_bar->show();
    }
    Place(m_form.Width(), m_form.Height());
  }

  // The window is the client area plus the bar above it.
  void Place(int width, int height) {
    PlaceInside(width, height);
    m_placing = true;
    setGeometry(m_form.Left(), m_form.Top(), width, height + BarHeight());
    m_placing = false;
  }

  // The scrolled area is as large as the ranges, at least as large as the client area.
  void SyncScroll() {
    const TControlScrollBar& h = *m_form.HorzScrollBar();
    const TControlScrollBar& v = *m_form.VertScrollBar();
    m_scroll->setHorizontalScrollBarPolicy(h.Visible() && h.Range() > 0 ? Qt::ScrollBarAsNeeded
                                                                        : Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(v.Visible() && v.Range() > 0 ? Qt::ScrollBarAsNeeded
                                                                      : Qt::ScrollBarAlwaysOff);
    QSize view = m_scroll->maximumViewportSize();
    m_client->resize(std::max(h.Range(), view.width()), std::max(v.Range(), view.height()));
    m_scroll->horizontalScrollBar()->setSingleStep(h.Increment());
    m_scroll->verticalScrollBar()->setSingleStep(v.Increment());
    m_scroll->horizontalScrollBar()->setValue(h.Position());
    m_scroll->verticalScrollBar()->setValue(v.Position());
  }

protected:
  void closeEvent(QCloseEvent* event) override {
    // The form decides; the window only hides when the form hides.
    event->ignore();
    if (m_form.IsDestroying()) return;
    CallHandler([&] { m_form.CloseBoxPressed(); });
  }

  // The window system's activation of the window raises the form's OnActivate, its loss
  // (another window activated, this one hidden) OnDeactivate. The toolkit tells the new
  // window before the old one; the forms hear the old one's loss first.
  void changeEvent(QEvent* event) override {
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || m_form.IsDestroying()) return;
    if (!isActiveWindow()) {
      if (s_active == this) LoseActivation();
      return;
    }
    if (s_active == this) return;
    if (s_active) s_active->LoseActivation();
    s_active = this;
    CallHandler([&] { m_form.OnActivate()(&m_form); });
  }

  // A size the user or the window system gives becomes the form's own, so that aligned
  // controls follow.
  void resizeEvent(QResizeEvent* event) override {
    QWidget::resizeEvent(event);
    if (m_form.IsDestroying() || m_placing) return;
    int bar = BarHeight();
    QSize size = event->size();
    PlaceInside(size.width(), size.height() - bar);
    CallHandler([&] {
      int height = size.height() - bar;
      if (size.width() != m_form.Width() || height != m_form.Height())
        m_form.SetBounds(m_form.Left(), m_form.Top(), size.width(), height);
      m_form.OnResize()(&m_form);
    });
  }

private:
  void LoseActivation() {
    s_active = nullptr;
    if (!m_form.IsDestroying()) CallHandler([&] { m_form.OnDeactivate()(&m_form); });
  }

  void PlaceInside(int width, int height) {
    int bar = BarHeight();
    if (m_bar) m_bar->setGeometry(0, 0, width, bar);
    m_scroll->setGeometry(0, bar, width, height);
    SyncScroll();
  }

  TCustomForm& m_form;
  QScrollArea* m_scroll;
  QWidget* m_client;
  QMenuBar* m_bar = nullptr;
  std::vector<MenuBarEntry> m_barEntries;  // as the bar was built
  bool m_placing = false;
  // The window whose form heard OnActivate last and no OnDeactivate since.
  static inline FormWindow* s_active = nullptr;
};

class FormMirror : public QtMirror, public MenuView {
public:
  explicit FormMirror(TCustomForm& form) : QtMirror(form, new FormWindow(form)), m_form(form) {}
  // The form forgets a freed menu at once, so one it still names is alive.
  ~FormMirror() override {
    if (m_menu && m_form.Menu() == m_menu) m_menu->SetView(nullptr);
  }

  QWidget* ClientWidget() const override { return Window().Client(); }
  void MenuChanged() override { Window().SetMenu(m_menu); }

protected:
  void SyncText() override { m_widget->setWindowTitle(ToQt(m_form.Caption())); }
  void SyncBounds() override { Window().Place(m_form.Width(), m_form.Height()); }
  void SyncVisible() override {
    m_widget->setWindowModality(m_form.Modal() ? Qt::ApplicationModal : Qt::NonModal);
    QtMirror::SyncVisible();
  }
  void SyncSpecific() override {
    SyncMenu();
    SyncIcon();
    Window().SyncScroll();
    Qt::WindowFlags flags = Qt::Window;
    switch (m_form.BorderStyle()) {
      case bsNone: flags |= Qt::FramelessWindowHint; break;
      case bsDialog:
      case bsSingle: flags |= Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint; break;
      case bsToolWindow:
      case bsSizeToolWin: flags |= Qt::Tool; break;
      case bsSizeable: break;
    }
    if (m_form.FormStyle() == fsStayOnTop) flags |= Qt::WindowStaysOnTopHint;
    flags |= ButtonHints();
    if (m_widget->windowFlags() != flags) {
      bool visible = m_widget->isVisible();
      m_widget->setWindowFlags(flags);  // hides the window
      if (visible) m_widget->show();
    }
    static constexpr Qt::WindowState kStates[] = {Qt::WindowNoState, Qt::WindowMinimized, Qt::WindowMaximized};
    static_assert(std::size(kStates) == 3);
    m_widget->setWindowState(kStates[m_form.WindowState()]);
  }

private:
  // The title bar's buttons; a dialog or tool window shows no minimise or maximise button.
  Qt::WindowFlags ButtonHints() const {
    TBorderIcons icons = m_form.BorderIcons();
    if (m_form.BorderStyle() == bsNone) return {};
    Qt::WindowFlags hints = Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    if (!icons.Contains(biSystemMenu)) return hints;
    hints |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    bool sizeButtons = m_form.BorderStyle() != bsDialog && m_form.BorderStyle() != bsToolWindow &&
                       m_form.BorderStyle() != bsSizeToolWin;
    if (sizeButtons && icons.Contains(biMinimize)) hints |= Qt::WindowMinimizeButtonHint;
    if (sizeButtons && icons.Contains(biMaximize)) hints |= Qt::WindowMaximizeButtonHint;
    if (icons.Contains(biHelp)) hints |= Qt::WindowContextHelpButtonHint;
    return hints;
  }

  FormWindow& Window() const { return *static_cast<FormWindow*>(m_widget); }

  // Bytes the toolkit cannot read leave the window without an icon of its own.
  void SyncIcon() {
    const std::vector<std::uint8_t>& bytes = m_form.Icon()->Bytes();
    if (m_iconShown && bytes == *m_iconShown) return;
    m_iconShown = bytes;
    QPixmap pixmap;
    if (!bytes.empty()) pixmap.loadFromData(bytes.data(), static_cast<uint>(bytes.size()));
    m_widget->setWindowIcon(pixmap.isNull() ? QIcon() : QIcon(pixmap));
  }

  // The menu tells this mirror of its changes while it is the form's menu.
  void SyncMenu() {
    if (m_menu == m_form.Menu()) return;
    // A menu being freed is past its own part; it calls no view any more.
    if (m_menu && !m_menu->IsDestroying()) m_menu->SetView(nullptr);
    m_menu = m_form.Menu();
    if (m_menu) m_menu->SetView(this);
    MenuChanged();
  }

  TCustomForm& m_form;
  TMainMenu* m_menu = nullptr;
  std::optional<std::vector<std::uint8_t>> m_iconShown;  // the bytes last put on the window
};

}  // namespace

std::unique_ptr<WidgetMirror> TCustomForm::CreateMirror() { return std::make_unique<FormMirror>(*this); }

}  // namespace vcl
