// TDialogImage: the data-bound image. It shows the picture of a graphic field, binds at the
// end of loading to the variable of its name while unbound, and leaving it copies its field
// into every other variable of that name. Order: "Leeren"/"AllesLöschen", "LadeDatei",
// "SichereDatei", "SchreibeIn", "LeseAus"; other words are ignored.
#pragma once

#include "data/controls/FieldLink.h"
#include "vcl/ExtCtrls.h"

#include <string>

namespace kv {

class TDialogImage : public vcl::TWinControl {
public:
  KV_CLASS(TDialogImage)
  explicit TDialogImage(vcl::TComponent* owner);

  std::string DataSet() const { return m_link.SourceName(); }
  void SetDataSet(const std::string& name);
  std::string DataField() const { return m_link.FieldName(); }
  void SetDataField(const std::string& name) { m_link.SetFieldName(name); }
  // Write only: binds to the buffer's source, remembers it and stretches the picture.
  TSatz* AnDatenSatz() const { return nullptr; }
  void SetAnDatenSatz(TSatz* buffer);
  TSatz* Buffer() const { return m_buffer; }
  bool Stretch() const { return m_image->Stretch(); }
  void SetStretch(bool v) { m_image->SetStretch(v); }
  std::string Order() const { return m_order; }
  void SetOrder(const std::string& v);

  // The picture shown: the bound field's, empty while there is none.
  vcl::TPicture* Picture() const { return m_image->Picture(); }
  FieldLink& Link() { return m_link; }

  void Loaded() override;
  void CompleteLoading();
  // Copies the own field into every other variable of its name; "Feld <NAME> nicht gefunden"
  // without one.
  void WriteBack();
  void DoExit() override;

private:
  void ShowField();
  // The bound field's index; "Feld <NAME> nicht gefunden" while there is none.
  void RequireField() const;
  void LoadFieldFrom(std::vector<std::uint8_t> bytes);
  void WriteTo(const std::string& path);
  void ReadFrom(const std::string& path);

  vcl::TImage* m_image;
  FieldLink m_link;
  TSatz* m_buffer = nullptr;
  std::string m_order;
};

}  // namespace kv
