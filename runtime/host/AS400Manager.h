// The AS/400 manager window ("StarteAS400Manager"): the object tree and the object list of
// the AS/400 client, two OLE controls linked with each other, beside a divider the user
// moves. No AS/400 client exists on Linux: without an OLE server for the two classes the
// link fails with "Keine AS/400-Client-Bibliothek installiert: Objektbaum und Objektliste
// sind nicht verfügbar", and so the window is not created.
#pragma once

#include <cstdint>

#include "vcl/Canvas.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Forms.h"
#include "vcl/OleCtrls.h"

namespace kv {

// The two client controls: fixed classes, each with SetLinkHandle (1) and GetLinkHandle (2).
class TAS400LinkedControl : public vcl::TOleControl {
public:
  KV_CLASS(TAS400LinkedControl)
  TAS400LinkedControl(vcl::TComponent* owner, const vcl::OleClassData& classData);
  void SetLinkHandle(std::int32_t handle);
  std::int32_t GetLinkHandle();

private:
  vcl::OleObject& ClientObject();
};

class TAS400Tree : public TAS400LinkedControl {
public:
  KV_CLASS(TAS400Tree)
  explicit TAS400Tree(vcl::TComponent* owner);
  static const vcl::OleClassData& ClassData();
};

class TAS400List : public TAS400LinkedControl {
public:
  KV_CLASS(TAS400List)
  explicit TAS400List(vcl::TComponent* owner);
  static const vcl::OleClassData& ClassData();
};

// A panel that tells when its size changed.
class TAS400Panel : public vcl::TPanel {
public:
  KV_CLASS(TAS400Panel)
  explicit TAS400Panel(vcl::TComponent* owner) : vcl::TPanel(owner) {}
  void SetBounds(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height) override;
  vcl::TNotifyEvent& OnResize() { return m_onResize; }

private:
  vcl::TNotifyEvent m_onResize;
};

class TAS400Manager : public vcl::TForm {
public:
  KV_CLASS(TAS400Manager)
  // Builds the window and links the two controls (FormCreate); raises what the link raises.
  explicit TAS400Manager(vcl::TComponent* owner);

  TAS400Panel* Panel1() const { return m_panel1; }
  vcl::TPanel* SizePanel() const { return m_sizePanel; }
  TAS400Panel* Panel2() const { return m_panel2; }
  TAS400Tree* AS400Tree() const { return m_tree; }
  TAS400List* AS400List() const { return m_list; }
  const vcl::TRect& DividerRect() const { return m_divider; }

  // The handlers, with the mouse position in SizePanel's coordinates.
  void SizePanelMouseDown(vcl::TMouseButton button, vcl::TShiftState shift, int x, int y);
  void SizePanelMouseMove(vcl::TShiftState shift, int x, int y);
  void Panel1Resize(vcl::TObject* sender);
  void Paint() override;

private:
  void FormCreate();

  TAS400Panel* m_panel1 = nullptr;
  vcl::TPanel* m_sizePanel = nullptr;
  TAS400Panel* m_panel2 = nullptr;
  TAS400Tree* m_tree = nullptr;
  TAS400List* m_list = nullptr;
  vcl::TRect m_divider{};
  bool m_dividerShown = false;
};

// Registers "startas400manager": the window, owned by the System component, shown modally
// and freed when it returns.
void InstallHostCommands();

}  // namespace kv
