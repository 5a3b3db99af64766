// Moves go through the component's own "first" and "next" commands, so that detail data
// files follow their master as they do for the 4GL's own moves.
#include "controls/ReportRecords.h"

#include "data/DataFinder.h"
#include "data/FieldHelpers.h"
#include "vcl/Classes.h"
#include "vcl/PropAccess.h"

namespace kv {

// Lets a report walk a data component found by name. First and Next write "first" and "next" to
// the component's Order when it has both Order and EoF; otherwise it counts as one record and
// m_pastSingle serves as its end flag. The field readers fetch the current record anew at each
// call and return an empty result when there is no record or no such field. The component is not
// owned, so Forget has to run when it is freed.
void ReportRecords::Bind(const std::string& name, vcl::TComponent& listener) {
  BoundSource* source = name.empty() ? nullptr : FindDataSource(name);
  m_component = source ? &source->Owner() : nullptr;
  m_pastSingle = false;
  if (m_component) m_component->FreeNotification(&listener);
}

void ReportRecords::Forget(const vcl::TComponent* gone) {
  // Only the bound component clears the pointer, since the listener may hear of others going too.
  // From then on Eof is true and RecordCount is 0.
  if (gone == m_component) m_component = nullptr;
}

BoundSource* ReportRecords::Source() const {
  // A dynamic_cast of null gives null, so the unbound case needs no test of its own here or in
  // Records.
  auto* data = dynamic_cast<DataComponent*>(m_component);
  return data ? &data->DataSourceOf() : nullptr;
}

RecordDataSet* ReportRecords::Records() const {
  BoundSource* source = Source();
  return source ? source->Records() : nullptr;
}

bool ReportRecords::Moves() const {
  // Dereferences m_component without a test; First, Next and Eof check it before they call.
  const vcl::TMetaClass& meta = m_component->ClassType();
  return meta.FindProp("EoF") != nullptr && meta.FindProp("Order") != nullptr;
}

void ReportRecords::First() {
  // Lets a single record be walked again: after First Eof is false if there is a record, after one
  // Next it is true.
  m_pastSingle = false;
  if (m_component && Moves()) vcl::SetStrProp(*m_component, "Order", "first");
}

void ReportRecords::Next() {
  if (m_component && Moves()) {
    vcl::SetStrProp(*m_component, "Order", "next");
    return;
  }
  m_pastSingle = true;
}

bool ReportRecords::Eof() const {
  if (!m_component) return true;
  if (Moves()) return vcl::GetOrdProp(*m_component, "EoF") != 0;
  // A single-record component that shows no record is at its end at once, so a loop over it does
  // nothing.
  return m_pastSingle || Records() == nullptr;
}

int ReportRecords::RecordCount() const {
  if (!m_component) return 0;
  if (m_component->ClassType().FindProp("RecordCount")) return static_cast<int>(vcl::GetOrdProp(*m_component, "RecordCount"));
  return Records() ? 1 : 0;
}

std::string ReportRecords::FieldText(std::string_view field) const {
  RecordDataSet* records = Records();
  if (!records) return {};
  const int index = records->FindField(field);
  if (index < 0) return {};
  return DisplayTextOf(records->FieldDefAt(index).type, records->Get(index), records->DisplayFormatAt(index));
}

std::optional<double> ReportRecords::FieldNumber(std::string_view field) const {
  RecordDataSet* records = Records();
  if (!records) return std::nullopt;
  const int index = records->FindField(field);
  if (index < 0) return std::nullopt;
  const db::Value value = records->Get(index);
  // Only values stored as numbers count; a text field holding "12" gives no number, as nothing is
  // parsed here.
  if (value.kind() == db::Value::Kind::Int || value.kind() == db::Value::Kind::Float) return value.AsFloat();
  return std::nullopt;
}

std::vector<std::uint8_t> ReportRecords::FieldBytes(std::string_view field) const {
  RecordDataSet* records = Records();
  if (!records) return {};
  const int index = records->FindField(field);
  if (index < 0) return {};
  // A copy: the field value is a temporary whose text would go with it.
  const std::string bytes = records->Get(index).AsText();
  return std::vector<std::uint8_t>(bytes.begin(), bytes.end());
}

}  // namespace kv
