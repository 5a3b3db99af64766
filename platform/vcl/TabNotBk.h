// TTabbedNotebook: pages with tabs. Each page is a TTabPage control, streamed without a name
// as a child of the notebook; Pages is the list of their captions, through which programs
// insert, delete and rename pages. Its widget (a tab bar over the pages) is in
// qt/QtTabNotBk.cpp. Not here: TNotebook and TPageControl.
#pragma once

#include <memory>

#include "vcl/Controls.h"
#include "vcl/Strings.h"

namespace vcl {

class TTabbedNotebook;

class TTabPage : public TWinControl {
public:
  KV_CLASS(TTabPage)
  explicit TTabPage(TComponent* owner);
  ~TTabPage() override;
  void SetParent(TWinControl* parent) override;
};

// Raised before the page changes; a handler that clears allowChange keeps the page.
using TPageChangeEvent = TEvent<TObject*, int, bool&>;

class TTabbedNotebook : public TWinControl {
public:
  KV_CLASS(TTabbedNotebook)
  explicit TTabbedNotebook(TComponent* owner);
  ~TTabbedNotebook() override;

  TStrings* Pages() const { return m_pageList.get(); }
  void SetPages(TStrings* v) { m_pageList->Assign(*v); }
  int PageCount() const { return static_cast<int>(m_pages.size()); }
  TTabPage* Page(int index) const { return m_pages.at(static_cast<std::size_t>(index)); }
  int PageIndex() const { return m_pageIndex; }
  // Asks OnChange first; -1 or an index beyond the pages is refused.
  void SetPageIndex(int v);
  std::string ActivePage() const;
  void SetActivePage(const std::string& caption);
  int TabsPerRow() const { return m_tabsPerRow; }
  void SetTabsPerRow(int v) { m_tabsPerRow = v; }
  TFont* TabFont() const { return m_tabFont.get(); }
  void SetTabFont(TFont* v) { m_tabFont->Assign(*v); }
  TPageChangeEvent& OnChange() { return m_onChange; }
  // Plain fields the run-time's page-change forwarder sets before it asks the module's
  // handler, and reads afterwards; not stored.
  bool AllowChange() const { return m_allowChange; }
  void SetAllowChange(bool v) { m_allowChange = v; }
  int NewTab() const { return m_newTab; }
  void SetNewTab(int v) { m_newTab = v; }

  // The page list and the pages keep each other in step.
  void PageInserted(TTabPage* page);
  void PageRemoved(TTabPage* page);
  void InsertPage(int index, const std::string& caption);
  void DeletePage(int index);
  // The page with its controls moves to another place; the shown page stays shown.
  void MovePage(int from, int to);
  // Streams the pages in their order, not in the order they were made.
  void GetChildren(const std::function<void(TComponent&)>& proc, TComponent* root) const override;
  void Loaded() override;
  void SetBounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) override;
  // A tab the user picks: the page changes (OnChange may refuse it), then OnClick runs, so
  // a click handler reads the page the user went to.
  void TabChosen(int index) {
    SetPageIndex(index);
    Click();
  }

protected:
  std::unique_ptr<WidgetMirror> CreateMirror() override;

private:
  void ShowPage();
  void PlacePage(TTabPage& page) const;

  std::vector<TTabPage*> m_pages;
  std::unique_ptr<TStrings> m_pageList;
  TTabPage* m_defaultPage = nullptr;  // made by the constructor, dropped when a stream gives pages
  int m_pageIndex = 0;
  int m_tabsPerRow = 3;
  std::unique_ptr<TFont> m_tabFont;
  TPageChangeEvent m_onChange;
  bool m_allowChange = true;
  int m_newTab = 0;
};

}  // namespace vcl
