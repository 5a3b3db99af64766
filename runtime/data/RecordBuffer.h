// Record buffers: TSatz, the 4GL's record variable (one in-memory record of named, typed
// fields, a stack of saved records), and TSpeicher, the same used as a variable store. They
// show as small panels in the designer only.
#pragma once

#include "data/AskedFieldNumbers.h"
#include "data/DataFinder.h"
#include "data/FieldDisplay.h"
#include "data/MemDataSet.h"
#include "data/RecordDataSet.h"
#include "vcl/ExtCtrls.h"
#include "vcl/Strings.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kv {

class TSatz;

// The buffer's own data set seen as a record data set.
class MemRecordDataSet : public RecordDataSet {
public:
  explicit MemRecordDataSet(TMemDataSet& set) : m_set(set) {}
  int FieldCount() const override { return m_set.FieldCount(); }
  const db::FieldDef& FieldDefAt(int index) const override { return m_set.Field(index).Def(); }
  int FindField(std::string_view name) const override {
    TMemField* f = m_set.FindField(name);
    return f ? f->Index() : -1;
  }
  db::Value Get(int index) const override { return m_set.Field(index).Value(); }
  const db::Value* Peek(int index) const override { return &m_set.Field(index).Value(); }
  void Set(int index, const db::Value& value) override { m_set.Field(index).SetValue(value); }
  std::string DisplayFormatAt(int index) const override { return m_set.Field(index).DisplayFormat(); }
  bool Modifying() const override { return m_set.State() == MemState::Edit; }
  void Edit() override { m_set.Edit(); }
  void Post() override { m_set.Post(); }
  void Cancel() override {}
  std::uint64_t StructureStamp() const override { return m_set.StructureSerial(); }
  const void* Identity() const override { return &m_set; }

private:
  TMemDataSet& m_set;
};

class TSatz : public vcl::TPanel, public DataComponent {
public:
  KV_CLASS(TSatz)
  explicit TSatz(vcl::TComponent* owner);
  ~TSatz() override;

  TMemDataSet& DataSet() { return m_data; }
  const TMemDataSet& DataSet() const { return m_data; }

  // Published.
  std::string Order() const { return m_order; }
  void SetOrder(const std::string& order);
  int StackCount() const { return static_cast<int>(m_stack.size()); }
  void SetStackCount(int count);
  std::string DataFileName() const { return m_dataFileName; }
  void SetDataFileName(const std::string& name) { m_dataFileName = name; }
  bool Active() const { return true; }
  void SetActive(bool) {}
  vcl::TStrings* VisibleFields() const { return m_visibleFields.get(); }
  void SetVisibleFields(vcl::TStrings* lines);
  bool WriteNull() const { return m_writeNull; }
  void SetWriteNull(bool on) { m_writeNull = on; }
  std::string Field() const { return m_field; }
  void SetField(const std::string& name) { m_field = name; }
  double FieldValue() const;
  void SetFieldValue(double value);
  std::string FieldText() const;
  void SetFieldText(const std::string& text);
  vcl::TStrings* FieldDesc() const { return m_fieldDescLines.get(); }
  void SetFieldDesc(vcl::TStrings* lines);
  void SetFieldDescLines(std::vector<std::string> lines);
  bool AutoTrim() const { return m_data.AutoTrim(); }
  void SetAutoTrim(bool on) { m_data.SetAutoTrim(on); }

  void Loaded() override;
  void DefineProperties(vcl::TFiler& filer) override;

  // Copies the source's current record into the buffer; with remember, keeps a snapshot for
  // a later WriteRecordTo with compare.
  void ReadRecordFrom(RecordDataSet& source, bool remember);
  // Writes the buffer into the target and posts it. False only when a write is already
  // running for this buffer. excluded: lower-case names of fields left alone.
  bool WriteRecordTo(RecordDataSet& target, bool compare, const std::vector<std::string>& excluded = {});

  // The data source of bound controls, on the buffer's own record. Final: a bound control
  // that knows the buffer reaches it without a look at the buffer's class.
  BoundSource& DataSourceOf() final { return m_source; }
  MemRecordDataSet& Records() { return m_records; }

  // How the buffer's fields show (VisibleFields applied).
  DisplayFieldList& DisplayFields() { return m_display; }
  // Applies the VisibleFields lines to the buffer data set; the field helpers plug in here.
  static void (*ApplyVisibleFieldsHook)(TSatz& buffer);
  // "structurefrom <name>": the field helpers plug in the structure copy.
  static void (*StructureFromHook)(TSatz& buffer, const std::string& lowerName);

  // The temporary files of a converted "DataTable" (for the destructor to remove).
  const std::vector<std::string>& ConvertedTableFiles() const { return m_tableFiles; }

private:
  using SavedRecord = std::vector<db::Value>;
  struct Remembered {
    const void* source = nullptr;
    std::optional<db::RowId> rowId;
    std::vector<db::Value> raw;
  };

  // Where the buffer's fields meet one source's or target's, worked out once: per own
  // field the other's field number, and for reads whether it is a picture and the fields a
  // copy reaches (targetStart[i] to targetStart[i + 1] in targets). Checked on every use
  // against both structures, the field cache and DataSetGlobal (PlanFits).
  struct CopyPlan {
    const void* other = nullptr;
    std::uint64_t otherStamp = 0;
    int otherFields = -1;
    std::uint64_t cacheGeneration = 0;
    bool global = false;
    std::vector<TMemField*> own;
    std::vector<int> at;
    std::vector<db::TFieldType> targetTypes;  // writes: the type of each target field
    std::vector<bool> graphic;
    std::vector<std::size_t> targetStart;
    std::vector<TMemField*> targets;
  };

  // The fields ClearFields reaches, per own field (targetStart as in CopyPlan), kept while
  // the buffer's structure, the field cache and DataSetGlobal stay.
  struct ClearPlan {
    std::uint64_t structure = 0;
    std::uint64_t cacheGeneration = 0;
    bool global = false;
    std::vector<TMemField*> targets;
    std::vector<TMemDataSet*> sets;  // the targets' data sets, each once
  };

  // The field Field names, its number found once per spelling while the fields stay: a
  // module reads the same few fields record after record, and a look-up by name compares
  // the names one after another without case.
  TMemField& NamedField() const;
  struct FoundFields {
    std::uint64_t structure = 0;
    AskedFieldNumbers numbers;
  };

  const CopyPlan& ReadPlan(RecordDataSet& source, bool global);
  const ClearPlan& ClearTargets(bool global);
  const CopyPlan& WritePlan(RecordDataSet& target);
  bool PlanFits(const CopyPlan& plan, const RecordDataSet& other) const;
  void Execute(const std::string& command, const std::string& arguments);
  void ClearFields();
  void ReadDataTable(std::span<const std::uint8_t> bytes);
  std::vector<TMemField*> TargetsOf(TMemField& own, std::string_view name, bool everyBuffer);
  void ForgetRemembered();
  // The remembered record is the target's current one and a field of it is stored otherwise.
  bool DiffersFromRemembered(RecordDataSet& target) const;
  // One write of WriteRecordTo; with unlocked tried first, false when the record was found
  // changed since it was read (nothing written, the edit dropped).
  bool WriteOnce(RecordDataSet& target, bool compare, const std::vector<std::string>& excluded, bool unlocked);

  TMemDataSet m_data;
  std::string m_order;
  std::string m_dataFileName;
  std::unique_ptr<vcl::TStringList> m_visibleFields;
  std::unique_ptr<vcl::TStringList> m_fieldDescLines;
  bool m_writeNull = false;
  std::string m_field;
  mutable FoundFields m_foundFields;
  std::vector<SavedRecord> m_stack;  // the newest last
  Remembered m_remembered;
  bool m_writing = false;
  CopyPlan m_readPlan;
  CopyPlan m_writePlan;
  ClearPlan m_clearPlan;
  std::vector<db::Value> m_values;  // ReadRecordFrom's values, kept for their room
  std::vector<std::string> m_tableFiles;
  DisplayFieldList m_display;
  MemRecordDataSet m_records{m_data};
  BoundSource m_source{*this, m_records};
};

class TSpeicher : public TSatz {
public:
  KV_CLASS(TSpeicher)
  explicit TSpeicher(vcl::TComponent* owner) : TSatz(owner) {}
  std::string Bereich() const { return m_bereich; }
  void SetBereich(const std::string& v) { m_bereich = v; }

private:
  std::string m_bereich;
};

// Registers TSatz and TSpeicher for the form streams.
void RegisterRecordBufferClasses();

}  // namespace kv
