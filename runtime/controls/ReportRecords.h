// The records a report and its controls walk: a data component of the definitions form
// (data file, query, record buffer) found by name, seen as the report pack's data set.
#pragma once

#include <string>
#include <string_view>

#include "print/QuickReport.h"

namespace vcl {
class TComponent;
}

namespace kv {

class BoundSource;
class RecordDataSet;

class ReportRecords : public print::ReportDataSet {
public:
  // The data component of that name, or none; listener is told when it is freed (its
  // Notification calls Forget).
  void Bind(const std::string& name, vcl::TComponent& listener);
  void Forget(const vcl::TComponent* gone);
  bool Bound() const { return m_component != nullptr; }
  BoundSource* Source() const;
  // The current record; null while the component shows none.
  RecordDataSet* Records() const;

  void First() override;
  void Next() override;
  bool Eof() const override;
  int RecordCount() const override;
  std::string FieldText(std::string_view field) const override;
  std::optional<double> FieldNumber(std::string_view field) const override;
  std::vector<std::uint8_t> FieldBytes(std::string_view field) const override;
  const void* Identity() const override { return m_component; }

private:
  // Components without moves (a record buffer) hold one record.
  bool Moves() const;
  vcl::TComponent* m_component = nullptr;
  bool m_pastSingle = false;
};

}  // namespace kv
