/*
 * Registers the data layer's stream classes, then plugs in its variable, record, input and
 * field-helper services, in one fixed order and with no state kept here.
 */
#include "data/DataServices.h"

#include "data/DataFile.h"
#include "data/FieldHelpers.h"
#include "data/InputLoop.h"
#include "data/RecordBuffer.h"
#include "data/RecordServices.h"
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
  PlugFieldHelpers();
}

}  // namespace kv
