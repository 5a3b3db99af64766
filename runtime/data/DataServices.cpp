#include "data/DataServices.h"

#include "data/DataFile.h"
#include "data/FieldHelpers.h"
#include "data/InputLoop.h"
#include "data/RecordBuffer.h"
#include "data/RecordServices.h"
#include "data/SystemCalls.h"
#include "data/V3DataFile.h"
#include "data/VariableServices.h"

namespace kv {

void InstallDataServices() {
  RegisterDataFileClasses();
  RegisterRecordBufferClasses();
  RegisterVersion3DataFileClasses();
  PlugVariableServices();
  PlugRecordServices();
  PlugInputService();
  PlugSystemCalls();
  PlugFieldHelpers();
}

}  // namespace kv
