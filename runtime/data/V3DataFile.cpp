/*
 * Serves records of a version-3 file in two ways: as a data file that fills a record buffer, and
 * as a bare reader component. Both keep their definition lines in a list of their own and hand
 * them to the reader again after opening it. While a form is loading, neither opens its file.
 * ReadVersion3Record carries the data: it reopens a closed reader, steps or searches, writes the
 * values into the buffer's data set by position and then has the buffer read that set.
 */
#include "data/V3DataFile.h"

#include "base/WinPath.h"
#include "core/RuntimeError.h"
#include "data/RecordBuffer.h"
#include "vcl/Dialogs.h"

#include <iostream>

namespace kv {

using namespace vcl;

namespace {

// A date stored as YYMMDD digits, written day.month.year; a field that rejects it takes the
// pairs in the stored order instead.
void StoreDate(TMemField& field, std::string digits) {
  // Restores lost leading zeros: "70315" becomes "070315", giving the pairs 07, 03, 15 and the
  // text "15.03.07". Digits after the sixth are ignored.
  if (digits.size() < 6) digits.insert(0, 6 - digits.size(), '0');
  const std::string a = digits.substr(0, 2), b = digits.substr(2, 2), c = digits.substr(4, 2);
  try {
    field.SetText(c + "." + b + "." + a);
  } catch (const std::exception&) {
    // A second refusal is not caught here and reaches the caller.
    field.SetText(a + "." + b + "." + c);
  }
}

}  // namespace

// ---- TKV3DataFile ----

const TMetaClass& TKV3DataFile::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TKV3DataFile, TDataFile>("TKV3DataFile").Props({
      Prop("KV3Definition", &TKV3DataFile::KV3Definition, &TKV3DataFile::SetKV3Definition),
  });
  return meta;
}

TKV3DataFile::TKV3DataFile(TComponent* owner) : TDataFile(owner), m_definition(std::make_unique<TStringList>()) {}

// The result of closing is dropped, since a destructor must not raise.
TKV3DataFile::~TKV3DataFile() { (void)m_reader.CloseFile(); }

void TKV3DataFile::SetKV3Definition(TStrings* lines) {
  // The getter hands out this very list, so a caller may pass it back; it is then not assigned to
  // itself.
  if (lines && lines != m_definition.get()) m_definition->Assign(*lines);
  m_reader.SetDefinition(LinesOf(*m_definition));  // takes effect only while the file is open
}

void TKV3DataFile::SetRecordCount(int) {
  // A count read from a form stream is accepted and ignored; the real one comes from the reader.
  if (!IsLoading()) throw RuntimeError("SatzZahl kann nicht gesetzt werden.");
}

std::string TKV3DataFile::FileName() const {
  const std::string alias = DatabaseName();
  if (alias.empty()) return TableName();
  return EngineSession().Alias(alias).Param("PATH") + "\\" + TableName();
}

void TKV3DataFile::SetActive(bool on) {
  // Asking for the state already recorded does nothing, even if the reader itself has been closed
  // meanwhile.
  if (on == m_active) return;
  m_active = on;
  if (IsLoading()) return;
  if (!on) {
    // m_active is already false here, so the component counts as closed even when closing fails.
    if (!m_reader.CloseFile()) throw RuntimeError(std::string(m_reader.Kv3ErrorText()));
    return;
  }
  // Every failure of opening is raised, "can not open file in readonly mode" included: a
  // component that counts as open over a closed reader would fail every later read.
  try {
    m_reader.SetDataBaseName(base::MapWinPath(FileName()));
  } catch (...) {
    m_active = false;
    throw;
  }
  if (!m_reader.OpenFile()) {
    m_active = false;
    throw RuntimeError(std::string(m_reader.Kv3ErrorText()));
  }
  // Must follow OpenFile, as a definition given to a closed reader has no effect.
  m_reader.SetDefinition(LinesOf(*m_definition));
}

void TKV3DataFile::Loaded() {
  TDataFile::Loaded();
  // Every version-3 data file of a form starts closed.
  m_active = false;
}

bool ReadVersion3Record(TKV3DataFile& file, TSatz& buffer, bool next) {
  TKv3DB& reader = file.Reader();
  // The component may still count as active over a closed reader, and SetActive(true) alone would
  // then return at once. Switching off first forces a real opening, which raises if it fails.
  if (!reader.Active()) {
    file.SetActive(false);
    file.SetActive(true);
  }
  bool ok = false;
  if (next) {
    ok = reader.ReadNext();
  } else {
    if (file.IndexName().empty()) throw RuntimeError("IndexName muß für Schlüsselzugriff gesetzt sein.");
    // The search value comes from the buffer itself, so the caller must have filled that field
    // beforehand.
    const std::string key = buffer.DataSet().FieldByName(file.IndexName()).AsText();
    ok = reader.FindKey(file.IndexName(), key);
  }
  // Two outcomes are kept apart: a failed read raises, while a read that finds no record returns
  // false and leaves the buffer as it was.
  if (!ok) throw RuntimeError(std::string(reader.Kv3ErrorText()));
  if (!reader.Found()) return false;
  TMemDataSet& set = buffer.DataSet();
  set.Edit();
  const auto& values = reader.FieldValues();
  // Fields and values are paired by position up to the shorter count: with five fields and three
  // values, the last two fields are not set here.
  for (int i = 0; i < set.FieldCount() && i < static_cast<int>(values.size()); ++i) {
    TMemField& field = set.Field(i);
    const std::string& value = values[static_cast<std::size_t>(i)];
    if (db::IsDateTimeType(field.Type())) StoreDate(field, value);
    else field.SetText(value);
  }
  MemRecordDataSet own(set);
  buffer.ReadRecordFrom(own, false);
  return true;
}

// ---- TKv3DB ----

const TMetaClass& TKv3DBComponent::StaticClass() {
  static const TMetaClass meta = MetaClassOf<TKv3DBComponent, TComponent>("TKv3DB").Props({
      Prop("About", &TKv3DBComponent::About, &TKv3DBComponent::SetAbout, Default{false}),
      Prop("Active", &TKv3DBComponent::Active, &TKv3DBComponent::SetActive, Default{false}),
      Prop("ConvMode", &TKv3DBComponent::ConvMode, &TKv3DBComponent::SetConvMode, Default{true}),
      Prop("DataBaseName", &TKv3DBComponent::DataBaseName, &TKv3DBComponent::SetDataBaseName),
      Prop("Definition", &TKv3DBComponent::Definition, &TKv3DBComponent::SetDefinition),
      Prop("ReadMode", &TKv3DBComponent::ReadMode, &TKv3DBComponent::SetReadMode, Default{true}),
      Prop("RecordReadCount", &TKv3DBComponent::RecordReadCount, nullptr, Stored<TKv3DBComponent>{false}),
      Prop("SecMode", &TKv3DBComponent::SecMode, &TKv3DBComponent::SetSecMode, Default{false}),
  });
  return meta;
}

TKv3DBComponent::TKv3DBComponent(TComponent* owner) : TComponent(owner), m_definition(std::make_unique<TStringList>()) {}

void TKv3DBComponent::SetAbout(bool on) {
  if (on && !IsLoading()) ShowMessage("TKv3DB Version 1.14");
}

void TKv3DBComponent::SetActive(bool on) {
  // Stream properties arrive one by one, so Active may come before the file name or definition.
  // The wish is only noted, and Loaded carries it out.
  if (IsLoading()) {
    m_wantActive = on;
    return;
  }
  m_reader.SetActive(on);
  if (on && m_reader.Active()) m_reader.SetDefinition(LinesOf(*m_definition));
}

void TKv3DBComponent::SetDefinition(TStrings* lines) {
  if (lines && lines != m_definition.get()) m_definition->Assign(*lines);
  if (!IsLoading()) m_reader.SetDefinition(LinesOf(*m_definition));
}

void TKv3DBComponent::Loaded() {
  TComponent::Loaded();
  if (m_wantActive) SetActive(true);
}

void RegisterVersion3DataFileClasses() {
  RegisterClasses({&TKV3DataFile::StaticClass(), &TKv3DBComponent::StaticClass()});
}

}  // namespace kv
