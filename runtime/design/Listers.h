// The value lists of the own editors, one function per list. Each takes the component whose
// property is edited; sibling properties are read through EditProperty().
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "vcl/Classes.h"

namespace kv::design {

using Names = std::vector<std::string>;

Names DatabaseNames(vcl::TComponent& c);
Names IndexNames(vcl::TComponent& c);
Names SearchFieldNames(vcl::TComponent& c);
Names IndexFieldNames(vcl::TComponent& c);
Names MasterFieldNames(vcl::TComponent& c);
Names FieldDefNames(vcl::TComponent& c);
Names TableNames(vcl::TComponent& c);
Names V3TableFileNames(vcl::TComponent& c);
Names ExportAsciiFileNames(vcl::TComponent& c);
Names ImportAsciiFileNames(vcl::TComponent& c);
Names DataFieldNames(vcl::TComponent& c);
Names FieldNames(vcl::TComponent& c);
Names DataFileNames(vcl::TComponent& c);
Names LookupDataFieldNames(vcl::TComponent& c);
Names LookupComboFieldNames(vcl::TComponent& c);
// The fields of the data set behind a data-bound dialog control's own DataSet.
Names DialogDataFieldNames(vcl::TComponent& c);
Names DataSetNames(vcl::TComponent& c);
Names DataSetAndFileNames(vcl::TComponent& c);
Names BereichNames(vcl::TComponent& c);
Names DeviceNames(vcl::TComponent& c);
Names DialogFieldNames(vcl::TComponent& c);
Names MemoNames(vcl::TComponent& c);
Names ActivePageNames(vcl::TComponent& c);
Names DialogKindNames(vcl::TComponent& c);
Names FileModeNames(vcl::TComponent& c);
Names JobNames(vcl::TComponent& c);
// The parameters of a TKVServerProc's procedure, in order (inputs, then outputs).
Names ProcParamNames(vcl::TComponent& c);
Names ProcNames(vcl::TComponent& c);
Names AS400SystemNames(vcl::TComponent& c);
Names AS400ComponentNames(vcl::TComponent& c);

void SetReportPrinters(std::function<Names()> list);
void SetLibraryPrinters(std::function<Names()> list);
void SetAS400Systems(std::function<Names()> list);

}  // namespace kv::design
