// Small component classes for the class-library tests: a form-like root with published
// methods and a box that nests, carries every property kind and refers to a sibling.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "vcl/Classes.h"
#include "vcl/Collections.h"
#include "vcl/Graphics.h"
#include "vcl/Strings.h"

namespace vcltest {

using namespace vcl;

enum TBoxAlign { baNone, baTop, baBottom, baClient };
enum TBoxOption { boBorder, boShadow, boRound };
using TBoxOptions = TSet<TBoxOption>;

}  // namespace vcltest

namespace vcl {
extern const EnumName kBoxAlignNames[4];
extern const EnumName kBoxOptionNames[3];
KV_ENUM_TYPE(vcltest::TBoxAlign, kBoxAlignNames);
KV_ENUM_TYPE(vcltest::TBoxOption, kBoxOptionNames);
}  // namespace vcl

namespace vcltest {

class TColumn : public TCollectionItem {
public:
  KV_CLASS(TColumn)
  using TCollectionItem::TCollectionItem;
  int Width() const { return m_width; }
  void SetWidth(int v) { m_width = v; }
  std::string Title() const { return m_title; }
  void SetTitle(const std::string& v) { m_title = v; }

private:
  int m_width = 64;
  std::string m_title;
};

class TBox : public TComponent {
public:
  KV_CLASS(TBox)
  explicit TBox(TComponent* owner);
  ~TBox() override;

  TBox* Parent() const { return m_parent; }
  void SetParent(TBox* p);
  const std::vector<TBox*>& Children() const { return m_children; }

  std::string Caption() const { return m_caption; }
  void SetCaption(const std::string& v) { m_caption = v; }
  int Width() const { return m_width; }
  void SetWidth(int v) { m_width = v; }
  int Height() const { return m_height; }
  void SetHeight(int v) { m_height = v; }
  TColor Color() const { return m_color; }
  void SetColor(TColor v) { m_color = v; }
  TBoxAlign Align() const { return m_align; }
  void SetAlign(TBoxAlign v) { m_align = v; }
  TBoxOptions Options() const { return m_options; }
  void SetOptions(TBoxOptions v) { m_options = v; }
  bool Visible() const { return m_visible; }
  void SetVisible(bool v) { m_visible = v; }
  double Ratio() const { return m_ratio; }
  void SetRatio(double v) { m_ratio = v; }
  char Accel() const { return m_accel; }
  void SetAccel(char v) { m_accel = v; }
  std::int64_t Big() const { return m_big; }
  void SetBig(std::int64_t v) { m_big = v; }
  TFont* Font() const { return m_font.get(); }
  void SetFont(TFont* f) { m_font->Assign(*f); }
  TStrings* Items() const { return m_items.get(); }
  void SetItems(TStrings* s) { m_items->Assign(*s); }
  TCollection* Columns() const { return m_columns.get(); }
  void SetColumns(TCollection* c) { m_columns->Assign(*c); }
  TBox* Buddy() const { return m_buddy; }
  void SetBuddy(TBox* b);
  std::string Kind() const { return "box"; }
  std::vector<std::uint8_t>& Blob() { return m_blob; }
  int LoadedCount() const { return m_loadedCount; }
  std::string CaptionAtLoaded() const { return m_captionAtLoaded; }

  TNotifyEvent m_onClick;

  bool HasParent() const override { return m_parent != nullptr; }
  TComponent* GetParentComponent() const override { return m_parent; }
  void SetParentComponent(TComponent* p) override { SetParent(dynamic_cast<TBox*>(p)); }
  void GetChildren(const std::function<void(TComponent&)>& proc, TComponent* root) const override;
  void Loaded() override;
  void DefineProperties(TFiler& filer) override;

protected:
  void Notification(TComponent* c, TOperation op) override;

private:
  TBox* m_parent = nullptr;
  std::vector<TBox*> m_children;
  std::string m_caption;
  int m_width = 0;
  int m_height = 0;
  TColor m_color = clBtnFace;
  TBoxAlign m_align = baNone;
  TBoxOptions m_options{boBorder};
  bool m_visible = true;
  double m_ratio = 0;
  char m_accel = 'A';
  std::int64_t m_big = 0;
  std::unique_ptr<TFont> m_font = std::make_unique<TFont>();
  std::unique_ptr<TStringList> m_items = std::make_unique<TStringList>();
  std::unique_ptr<TCollection> m_columns;
  TBox* m_buddy = nullptr;
  std::vector<std::uint8_t> m_blob;
  int m_loadedCount = 0;
  std::string m_captionAtLoaded;
};

// A non-visual component: no parent, a place on the form ("Left", "Top").
class TTicker : public TComponent {
public:
  KV_CLASS(TTicker)
  using TComponent::TComponent;
  int Interval() const { return m_interval; }
  void SetInterval(int v) { m_interval = v; }

private:
  int m_interval = 1000;
};

// A form-like root: owns everything, lists its top-level boxes, publishes handlers.
class TTestForm : public TBox {
public:
  KV_CLASS(TTestForm)
  explicit TTestForm(TComponent* owner) : TBox(owner) {}
  void CompClick(TObject* sender) { clicks.push_back(sender); }
  void FormClick(TObject*) { ++formClicks; }
  void CompKey(TObject*, int& key) { key = 0; }
  std::vector<TObject*> clicks;
  int formClicks = 0;
};

void RegisterTestClasses();

}  // namespace vcltest
