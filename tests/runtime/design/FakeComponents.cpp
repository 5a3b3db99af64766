/*
 * Publishes the text, component and dialog type properties of the fake base component under the
 * names design-time code looks them up by. The metaclass is built on the first call and shared
 * afterwards, and classes derived from it name it as their parent.
 */
#include "FakeComponents.h"

namespace designtest {

const vcl::TMetaClass& TFakeBase::StaticClass() {
  using F = TFakeBase;
  // A function-local static is initialised once, so the returned reference stays valid and its
  // address can identify the class. Each row ties a published name to a getter and setter; a new
  // property needs both the accessors in the header and a row here.
  static const vcl::TMetaClass meta = vcl::MetaClassOf<F, vcl::TComponent>("TFakeBase").Props({
      vcl::Prop("DataSetName", &F::DataSetName, &F::SetDataSetName),
      vcl::Prop("DataField", &F::DataField, &F::SetDataField),
      vcl::Prop("DataFileName", &F::DataFileName, &F::SetDataFileName),
      vcl::Prop("LookupFile", &F::LookupFile, &F::SetLookupFile),
      vcl::Prop("LookupDataField", &F::LookupDataField, &F::SetLookupDataField),
      vcl::Prop("MasterSource", &F::MasterSource, &F::SetMasterSource),
      vcl::Prop("MasterFields", &F::MasterFields, &F::SetMasterFields),
      vcl::Prop("SearchField", &F::SearchField, &F::SetSearchField),
      vcl::Prop("IndexName", &F::IndexName, &F::SetIndexName),
      vcl::Prop("JobName", &F::JobName, &F::SetJobName),
      vcl::Prop("Device", &F::Device, &F::SetDevice),
      vcl::Prop("DatabaseName", &F::DatabaseName, &F::SetDatabaseName),
      vcl::Prop("TableName", &F::TableName, &F::SetTableName),
      vcl::Prop("AsciiDatabase", &F::AsciiDatabase, &F::SetAsciiDatabase),
      vcl::Prop("AsciiFile", &F::AsciiFile, &F::SetAsciiFile),
      vcl::Prop("PatternMemo", &F::PatternMemo, &F::SetPatternMemo),
      vcl::Prop("Bereich", &F::Bereich, &F::SetBereich),
      vcl::Prop("DialogKind", &F::DialogKind, &F::SetDialogKind),
      vcl::Prop("FileMode", &F::FileMode, &F::SetFileMode),
      vcl::Prop("AS400Name", &F::AS400Name, &F::SetAS400Name),
      vcl::Prop("AS400", &F::AS400, &F::SetAS400),
      vcl::Prop("MessageDialogType", &F::MessageDialogType, &F::SetMessageDialogType),
  });
  return meta;
}

}  // namespace designtest
