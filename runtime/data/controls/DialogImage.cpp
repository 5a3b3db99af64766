#include "data/controls/DialogImage.h"

#include "base/AnsiCase.h"
#include "core/Finder.h"
#include "core/KeywordList.h"
#include "core/RuntimeError.h"
#include "core/StrUtils.h"
#include "data/FieldCache.h"
#include "data/RecordBuffer.h"
#include "data/controls/Graphik.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace kv {
namespace {

std::vector<std::uint8_t> ImageFileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw RuntimeError("Datei " + path + " nicht gefunden");
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A field's bytes as a picture; none for bytes that are no picture.
vcl::EncodedImage ImageOfBytes(std::vector<std::uint8_t> bytes) {
  const vcl::GraphicKind kind = GraphicKindOfBytes(bytes);
  vcl::EncodedImage image{kind, std::move(bytes)};
  if (kind == vcl::GraphicKind::None || !vcl::DecodesAsGraphic(image)) return {};
  return image;
}

std::vector<std::uint8_t> BytesOfValue(const db::Value& value) {
  const std::string& text = value.AsText();
  return {text.begin(), text.end()};
}

db::Value ValueOfBytes(const std::vector<std::uint8_t>& bytes) {
  return db::Value::Bytes(std::string(bytes.begin(), bytes.end()));
}

vcl::TComponent* ImageTarget(const vcl::TComponent& self, const std::string& path) {
  vcl::TComponent* found = Finder() ? Finder()->FindComponentByPath(self.Owner(), path) : nullptr;
  if (!found && self.Owner()) found = self.Owner()->FindComponent(path);
  return found;
}

}  // namespace

const vcl::TMetaClass& TDialogImage::StaticClass() {
  using I = TDialogImage;
  static const vcl::TMetaClass meta = vcl::MetaClassOf<I, vcl::TWinControl>("TDialogImage").Props({
      vcl::Prop("DataSet", &I::DataSet, &I::SetDataSet),
      vcl::Prop("DataField", &I::DataField, &I::SetDataField),
      vcl::Prop("AnDatenSatz", &I::AnDatenSatz, &I::SetAnDatenSatz, vcl::Stored<I>{false}),
      vcl::Prop("Stretch", &I::Stretch, &I::SetStretch, vcl::Default{false}),
      vcl::Prop("Order", &I::Order, &I::SetOrder, vcl::Stored<I>{false}),
  }).FinishedByLoaded();
  return meta;
}

TDialogImage::TDialogImage(vcl::TComponent* owner) : vcl::TWinControl(owner), m_image(new vcl::TImage(this)) {
  // The picture is the image's own part: owned by it, so that no stream writes it.
  m_image->SetParent(this);
  m_image->SetAlign(vcl::alClient);
  SetTabStop(true);
  SetBounds(Left(), Top(), 105, 105);
  m_link.OnChange = [this] { ShowField(); };
}

void TDialogImage::SetDataSet(const std::string& name) { m_link.SetDataSetName(name, *this); }

void TDialogImage::SetAnDatenSatz(TSatz* buffer) {
  if (!buffer) return;
  m_buffer = buffer;
  m_link.BindTo(&buffer->DataSourceOf());
  SetStretch(true);
}

void TDialogImage::Loaded() {
  vcl::TWinControl::Loaded();
  m_link.BindPendingDataSet(*this);
  CompleteLoading();
}

void TDialogImage::CompleteLoading() {
  if (!m_link.Source()) BindToVariable(m_link, Name(), &m_buffer);
}

void TDialogImage::ShowField() {
  const std::optional<db::Value> value = m_link.FieldValue();
  vcl::EncodedImage image = value && !value->IsNull() ? ImageOfBytes(BytesOfValue(*value)) : vcl::EncodedImage{};
  if (image != Picture()->Graphic()) Picture()->SetGraphic(std::move(image));
}

void TDialogImage::RequireField() const {
  if (m_link.FieldIndex() < 0) throw RuntimeError("Feld " + base::AnsiUpperCase(Name()) + " nicht gefunden");
}

void TDialogImage::LoadFieldFrom(std::vector<std::uint8_t> bytes) {
  if (!bytes.empty() && ImageOfBytes(bytes).Empty()) throw RuntimeError("Ungültiges Bild");
  m_link.SetFieldValue(bytes.empty() ? db::Value() : ValueOfBytes(bytes));
  WriteBack();
}

void TDialogImage::SetOrder(const std::string& v) {
  m_order = v;
  std::string rest = v;
  const std::string word = Lower(TranslateToEnglish(Lower(NextWord(rest))));
  const std::size_t first = rest.find_first_not_of(' ');
  const std::string argument = first == std::string::npos ? std::string() : rest.substr(first);
  if (word == "clear") {
    RequireField();
    LoadFieldFrom({});
  } else if (word == "loadfromfile") {
    RequireField();
    LoadFieldFrom(ImageFileBytes(argument));
  } else if (word == "savetofile") {
    if (Picture()->Empty()) throw RuntimeError("Kein Bild zum Speichern vorhanden");
    Picture()->SaveToFile(argument);
  } else if (word == "writeto") {
    WriteTo(argument);
  } else if (word == "readfrom") {
    RequireField();
    ReadFrom(argument);
  }
}

void TDialogImage::WriteTo(const std::string& path) {
  vcl::TComponent* target = ImageTarget(*this, path);
  if (auto* picture = dynamic_cast<vcl::TImage*>(target)) {
    picture->Picture()->Assign(*Picture());
  } else if (auto* image = dynamic_cast<TDialogImage*>(target); image && image != this) {
    const std::optional<db::Value> value = m_link.FieldValue();
    image->RequireField();
    image->Link().SetFieldValue(value.value_or(db::Value()));
  }
}

void TDialogImage::ReadFrom(const std::string& path) {
  vcl::TComponent* source = ImageTarget(*this, path);
  if (auto* picture = dynamic_cast<vcl::TImage*>(source)) {
    if (!picture->Picture()->Empty()) LoadFieldFrom(picture->Picture()->Graphic().bytes);
  } else if (auto* image = dynamic_cast<TDialogImage*>(source); image && image != this) {
    const std::optional<db::Value> value = image->Link().FieldValue();
    m_link.SetFieldValue(value.value_or(db::Value()));
    WriteBack();
  }
}

void TDialogImage::WriteBack() {
  if (IsDesigning()) return;
  std::vector<TMemField*> fields;
  if (!m_link.FieldName().empty()) TheFieldCache().GetFieldsByName(m_link.FieldName(), &fields);
  if (fields.empty()) throw RuntimeError("Feld " + base::AnsiUpperCase(Name()) + " nicht gefunden");
  const db::Value value = m_link.FieldValue().value_or(db::Value());
  const RecordDataSet* own = m_link.Source() ? m_link.Source()->Records() : nullptr;
  for (TMemField* f : fields)
    if (!own || own->Identity() != &f->DataSet()) SetVariableValue(*f, value);
}

void TDialogImage::DoExit() {
  if (!IsDesigning()) WriteBack();
  vcl::TWinControl::DoExit();
}

}  // namespace kv
