// TTabbedNotebook and TTabPage: pages, the page list and the table. The widget is in
// qt/QtTabNotBk.cpp.
#include "vcl/TabNotBk.h"

#include <algorithm>

namespace vcl {

namespace {

// Pages as a string list: each line is a page's caption.
class TTabPageList : public TStrings {
public:
  explicit TTabPageList(TTabbedNotebook& book) : m_book(book) {}
  int Count() const override { return m_book.PageCount(); }
  std::string Get(int index) const override { return CheckedPage(index).Caption(); }
  void Put(int index, const std::string& s) override { CheckedPage(index).SetCaption(s); }
  void Insert(int index, const std::string& s) override {
    if (index < 0 || index > Count()) ThrowIndex(index);
    m_book.InsertPage(index, s);
  }
  void Delete(int index) override {
    CheckedPage(index);
    m_book.DeletePage(index);
  }
  void Clear() override {
    while (Count() > 0) m_book.DeletePage(Count() - 1);
  }

private:
  TTabPage& CheckedPage(int index) const {
    if (index < 0 || index >= Count()) ThrowIndex(index);
    return *m_book.Page(index);
  }
  [[noreturn]] static void ThrowIndex(int index) {
    throw EStringListError("Listenindex überschreitet das Maximum (" + std::to_string(index) + ")");
  }
  TTabbedNotebook& m_book;
};

}  // namespace

// ---- TTabPage ----

const TMetaClass& TTabPage::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TTabPage, TWinControl>("TTabPage").Props({
      Prop("Caption", &TTabPage::Caption, &TTabPage::SetCaption, TypeName{"TCaption"}),
      // The notebook shows the active page; streams do not say which.
      Prop("Visible", &TTabPage::Visible, &TTabPage::SetVisible, Stored<TTabPage>{false}),
      // Its size and place in the tab order come from the notebook.
      Prop("Width", &TTabPage::Width, &TTabPage::SetWidth, Stored<TTabPage>{false}),
      Prop("Height", &TTabPage::Height, &TTabPage::SetHeight, Stored<TTabPage>{false}),
      Prop("TabOrder", &TTabPage::TabOrder, &TTabPage::SetTabOrder, Stored<TTabPage>{false}),
  });
  return meta;
}

TTabPage::TTabPage(TComponent* owner) : TWinControl(owner) {}

TTabPage::~TTabPage() {
  if (auto* book = dynamic_cast<TTabbedNotebook*>(Parent())) book->PageRemoved(this);
}

void TTabPage::SetParent(TWinControl* parent) {
  if (parent == Parent()) return;
  if (auto* old = dynamic_cast<TTabbedNotebook*>(Parent())) old->PageRemoved(this);
  TWinControl::SetParent(parent);
  if (auto* book = dynamic_cast<TTabbedNotebook*>(parent)) book->PageInserted(this);
}

// ---- TTabbedNotebook ----

const TMetaClass& TTabbedNotebook::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TTabbedNotebook, TWinControl>("TTabbedNotebook").Props({
      Prop("ActivePage", &TTabbedNotebook::ActivePage, &TTabbedNotebook::SetActivePage, Stored<TTabbedNotebook>{false}),
      Prop("PageIndex", &TTabbedNotebook::PageIndex, &TTabbedNotebook::SetPageIndex, Default{0}),
      Prop("Pages", &TTabbedNotebook::Pages, &TTabbedNotebook::SetPages, Stored<TTabbedNotebook>{false}),
      Prop("TabFont", &TTabbedNotebook::TabFont, &TTabbedNotebook::SetTabFont),
      Prop("TabsPerRow", &TTabbedNotebook::TabsPerRow, &TTabbedNotebook::SetTabsPerRow, Default{3}),
      Prop("TabStop", &TTabbedNotebook::TabStop, &TTabbedNotebook::SetTabStop, Default{true}),
      Prop("AllowChange", &TTabbedNotebook::AllowChange, &TTabbedNotebook::SetAllowChange, Stored<TTabbedNotebook>{false}),
      Prop("NewTab", &TTabbedNotebook::NewTab, &TTabbedNotebook::SetNewTab, Stored<TTabbedNotebook>{false}),
      Event("OnChange", &TTabbedNotebook::m_onChange, "TPageChangeEvent"),
  });
  return meta;
}

TTabbedNotebook::TTabbedNotebook(TComponent* owner)
    : TWinControl(owner), m_pageList(std::make_unique<TTabPageList>(*this)), m_tabFont(std::make_unique<TFont>()) {
  SetBounds(0, 0, 300, 250);
  SetTabStop(true);
  InsertPage(0, "Default");
  m_defaultPage = m_pages.front();
}

TTabbedNotebook::~TTabbedNotebook() {
  Destroying();
  // The pages go with their controls; the form's own list lets go of them.
  while (!m_pages.empty()) delete m_pages.back();
}

void TTabbedNotebook::InsertPage(int index, const std::string& caption) {
  // Pages belong to the form like the controls on them, so that the form streams them.
  auto* page = new TTabPage(Owner() ? Owner() : this);
  page->SetCaption(caption);
  page->SetParent(this);  // appends
  std::rotate(m_pages.begin() + index, m_pages.end() - 1, m_pages.end());
  ShowPage();
}

void TTabbedNotebook::DeletePage(int index) {
  delete m_pages.at(static_cast<std::size_t>(index));
}

void TTabbedNotebook::MovePage(int from, int to) {
  if (from < 0 || from >= PageCount() || to < 0 || to >= PageCount())
    throw EStringListError("Listenindex überschreitet das Maximum (" + std::to_string(from < 0 || from >= PageCount() ? from : to) + ")");
  TTabPage* shown = m_pageIndex >= 0 && m_pageIndex < PageCount() ? m_pages[static_cast<std::size_t>(m_pageIndex)] : nullptr;
  TTabPage* page = m_pages[static_cast<std::size_t>(from)];
  m_pages.erase(m_pages.begin() + from);
  m_pages.insert(m_pages.begin() + to, page);
  if (shown) m_pageIndex = static_cast<int>(std::find(m_pages.begin(), m_pages.end(), shown) - m_pages.begin());
  ShowPage();
}

void TTabbedNotebook::GetChildren(const std::function<void(TComponent&)>& proc, TComponent* root) const {
  TComponent::GetChildren(proc, root);
  for (TTabPage* page : std::vector<TTabPage*>(m_pages))
    if (page->Owner() == root) proc(*page);
  for (int i = 0; i < ControlCount(); ++i) {
    TControl* c = Controls(i);
    if (c->Owner() == root && !dynamic_cast<TTabPage*>(c)) proc(*c);
  }
}

void TTabbedNotebook::PageInserted(TTabPage* page) {
  // The first page of a stream replaces the page the constructor made.
  if (IsLoading() && m_defaultPage) {
    TTabPage* made = std::exchange(m_defaultPage, nullptr);
    delete made;
  }
  m_pages.push_back(page);
  PlacePage(*page);
  ShowPage();
}

void TTabbedNotebook::PageRemoved(TTabPage* page) {
  if (page == m_defaultPage) m_defaultPage = nullptr;
  auto it = std::find(m_pages.begin(), m_pages.end(), page);
  if (it == m_pages.end()) return;
  m_pages.erase(it);
  if (IsLoading()) return;  // the stream's PageIndex waits for the stream's pages
  if (m_pageIndex >= PageCount()) m_pageIndex = std::max(0, PageCount() - 1);
  if (!IsDestroying()) ShowPage();
}

void TTabbedNotebook::SetPageIndex(int v) {
  if (IsLoading()) {
    m_pageIndex = v;
    return;
  }
  if (v < 0 || v >= PageCount() || v == m_pageIndex) return Sync(Aspect::Specific);
  bool allow = true;
  m_onChange(this, v, allow);
  if (allow) m_pageIndex = v;
  ShowPage();
}

std::string TTabbedNotebook::ActivePage() const {
  return m_pageIndex < PageCount() ? m_pages[static_cast<std::size_t>(m_pageIndex)]->Caption() : std::string();
}

void TTabbedNotebook::SetActivePage(const std::string& caption) {
  int index = m_pageList->IndexOf(caption);
  if (index >= 0) SetPageIndex(index);
}

void TTabbedNotebook::Loaded() {
  TWinControl::Loaded();
  m_defaultPage = nullptr;
  if (m_pageIndex >= PageCount()) m_pageIndex = 0;
  ShowPage();
}

void TTabbedNotebook::SetBounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) {
  TWinControl::SetBounds(left, top, width, height);
  for (TTabPage* page : m_pages) PlacePage(*page);
}

// Below the tabs, inside the frame, as the class library lays a notebook's pages out.
void TTabbedNotebook::PlacePage(TTabPage& page) const {
  page.SetBounds(4, 24, std::max(0, Width() - 8), std::max(0, Height() - 28));
}

void TTabbedNotebook::ShowPage() {
  for (int i = 0; i < PageCount(); ++i) m_pages[static_cast<std::size_t>(i)]->SetVisible(i == m_pageIndex);
  Sync(Aspect::Specific);
}

}  // namespace vcl
