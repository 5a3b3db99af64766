/*
 * Checks that one call to kv::InstallDataServices, made after CleanServices is set up, registers
 * the data layer's classes by name and fills the service table.
 */
#include "data/DataServices.h"

#include "core/ServiceTable.h"
#include "runtime/core/ServiceTestSupport.h"
#include "vcl/Classes.h"

#include <gtest/gtest.h>

namespace {

TEST(DataServices, StartUpGetsEveryClassAndServiceOfTheDataLayer) {
  kvtest::CleanServices clean;
  kv::InstallDataServices();
  // A missing class is reported by name and the remaining checks still run.
  for (const char* name : {"TDataFile", "TDatenDatei", "TSatz", "TSpeicher", "TKV3DataFile", "TKv3DB"})
    EXPECT_NE(vcl::GetClass(name), nullptr) << name;
  const kv4::ServiceTable& s = kv::ServiceBodies();
  EXPECT_NE(s.KVRead, nullptr);
  EXPECT_NE(s.KVWrite, nullptr);
  EXPECT_NE(s.KVDelete, nullptr);
  EXPECT_NE(s.KVInput, nullptr);
  EXPECT_NE(s.GetCharField, nullptr);
  EXPECT_NE(s.SetBoolField, nullptr);
}

}  // namespace
