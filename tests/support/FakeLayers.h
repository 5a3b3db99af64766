// Upper layers for a test that has no run: each entry the test sets stands in for the layer
// above the core, every other entry is Base's (the core's defaults, or a real layer such as
// kv::DataLayer). Plugged while the object lives.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/UpperLayers.h"

namespace kvtest {

// Lets a test replace single calls to the layer above the core with callables, without deriving a
// class of its own. The object plugs itself in on construction, so calls made through the plugged
// layer reach the overrides here; each looks at the callable or callables belonging to it and
// otherwise hands the call to Base. The callables are read anew at each call, so a test may set or
// clear them while the object lives, and the Has... answers change with them.
template <class Base = kv::UpperLayers>
class FakeLayers : public Base {
public:
  FakeLayers() { kv::PlugUpperLayers(this); }
  // Plugs null, not whatever was plugged before: of two objects whose lives overlap, the first to
  // go unplugs the other as well.
  ~FakeLayers() override { kv::PlugUpperLayers(nullptr); }
  // A copy would skip the plugging constructor, yet its destructor would unplug the original.
  FakeLayers(const FakeLayers&) = delete;
  FakeLayers& operator=(const FakeLayers&) = delete;

  std::function<vcl::TComponent*(vcl::TComponent* start, std::string_view name)> lookUp;
  std::function<std::optional<kv::DebugVariable>(std::string_view name)> debugVariable;
  std::function<void(vcl::TComponent& created)> componentCreated;
  std::function<void(const std::exception& e)> handlerError;
  std::function<void(vcl::TWinControl& field)> storeText;
  std::function<void(vcl::TWinControl& field)> restoreText;
  std::function<void(vcl::TComponent& form, const std::string& file, const std::vector<std::string>& lines)> runLines;
  std::function<bool()> confirmPrint;
  std::function<void(vcl::TCustomForm& form)> printImage;
  std::function<void(const std::string& reference)> openPropertyDialog;
  std::function<int(base::TDateTime& date)> calendar;

  vcl::TComponent* LookUpComponent(vcl::TComponent* start, std::string_view name) override {
    // A set callable has the last word: a null it returns goes to the caller and Base is not
    // asked.
    return lookUp ? lookUp(start, name) : Base::LookUpComponent(start, name);
  }
  std::optional<kv::DebugVariable> DebugVariableOf(std::string_view name) override {
    return debugVariable ? debugVariable(name) : Base::DebugVariableOf(name);
  }
  void ComponentCreated(vcl::TComponent& created) override {
    if (componentCreated) componentCreated(created);
    else Base::ComponentCreated(created);
  }
  void ShowHandlerError(const std::exception& e) override {
    if (handlerError) handlerError(e);
    else Base::ShowHandlerError(e);
  }
  void StoreFieldText(vcl::TWinControl& field) override {
    if (storeText) storeText(field);
    else Base::StoreFieldText(field);
  }
  void RestoreFieldText(vcl::TWinControl& field) override {
    if (restoreText) restoreText(field);
    else Base::RestoreFieldText(field);
  }
  bool HasLineRunner() const override { return runLines ? true : Base::HasLineRunner(); }
  void RunLines(vcl::TComponent& form, const std::string& file, const std::vector<std::string>& lines) override {
    if (runLines) runLines(form, file, lines);
    else Base::RunLines(form, file, lines);
  }
  // Printing takes both steps, so both callables must be set; with confirmPrint alone, Base's
  // answer decides.
  bool HasFormPrinter() const override { return (confirmPrint && printImage) || Base::HasFormPrinter(); }
  bool ConfirmPrintDialog() override { return confirmPrint ? confirmPrint() : Base::ConfirmPrintDialog(); }
  void PrintFormImage(vcl::TCustomForm& form) override {
    if (printImage) printImage(form);
    else Base::PrintFormImage(form);
  }
  bool HasPropertyDialogs() const override { return openPropertyDialog ? true : Base::HasPropertyDialogs(); }
  void OpenPropertyDialog(const std::string& reference) override {
    if (openPropertyDialog) openPropertyDialog(reference);
    else Base::OpenPropertyDialog(reference);
  }
  // The date goes in by reference, so the callable can change it. Its int is always wrapped, so an
  // empty result can come only from Base.
  std::optional<int> ShowCalendarDialog(base::TDateTime& date) override {
    return calendar ? std::optional<int>(calendar(date)) : Base::ShowCalendarDialog(date);
  }
};

}  // namespace kvtest
