#include "core/ArithmeticServices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "ServiceTestSupport.h"
#include "core/ServiceTable.h"

namespace {

using kvtest::S;

TEST(ArithmeticServices, RoundTakesHalvesUp) {
  const struct {
    double x;
    double rounded;
  } cases[] = {{2.5, 3.0}, {-2.5, -2.0}, {-2.6, -3.0}, {2.4, 2.0}, {0.5, 1.0}, {-0.5, 0.0}, {-1.4, -1.0}, {7.0, 7.0}};
  for (const auto& c : cases) EXPECT_EQ(S().Round(c.x), c.rounded) << c.x;
}

TEST(ArithmeticServices, FracAndIntKeepTheSign) {
  EXPECT_DOUBLE_EQ(S().Frac(-2.75), -0.75);
  EXPECT_DOUBLE_EQ(S().Int(-2.75), -2.0);
  EXPECT_DOUBLE_EQ(S().Frac(2.75), 0.75);
  EXPECT_DOUBLE_EQ(S().Int(2.75), 2.0);
}

TEST(ArithmeticServices, PowerOfIntegralAndOtherExponents) {
  kvtest::CleanServices clean;
  EXPECT_EQ(S().Power(2, -1), 0.5);
  EXPECT_EQ(S().Power(2, 10), 1024.0);
  EXPECT_EQ(S().Power(0, 0), 1.0);
  EXPECT_EQ(S().Power(-2, 3), -8.0);
  EXPECT_DOUBLE_EQ(S().Power(4, 0.5), 2.0);
  EXPECT_EQ(S().Power(1, 2147483647.0), 1.0);
  kv::SetHandleExceptions(true);
  EXPECT_EQ(S().Power(-8, 1.0 / 3), 0.0);
  EXPECT_EQ(kv::ExceptionMessage(), "Ung\xfcltige Gleitkommaoperation");
  EXPECT_EQ(S().Power(0, -1), 0.0);
  EXPECT_EQ(kv::ExceptionMessage(), "Gleitkommadivision durch Null");
}

TEST(ArithmeticServices, InvalidOperationsRaiseThePlatformsMessages) {
  const struct {
    double (*service)(double);
    double x;
    const char* message;
  } cases[] = {
      {kv::services::Ln, -1.0, "Ung\xfcltige Gleitkommaoperation"},
      {kv::services::Ln, 0.0, "Gleitkommadivision durch Null"},
      {kv::services::Sqrt, -4.0, "Ung\xfcltige Gleitkommaoperation"},
      {kv::services::Exp, 1000.0, "Gleitkomma\xfc" "berlauf"},
      {kv::services::Sin, INFINITY, "Ung\xfcltige Gleitkommaoperation"},
  };
  for (const auto& c : cases) {
    try {
      c.service(c.x);
      ADD_FAILURE() << "no exception for " << c.x;
    } catch (const std::exception& e) {
      EXPECT_STREQ(e.what(), c.message) << c.x;
    }
  }
}

TEST(ArithmeticServices, PlainValues) {
  EXPECT_DOUBLE_EQ(S().Sqrt(2.25), 1.5);
  EXPECT_DOUBLE_EQ(S().Ln(std::exp(2.0)), 2.0);
  EXPECT_DOUBLE_EQ(S().Art(1.0), std::atan(1.0));
  EXPECT_EQ(S().Abs(-3.5), 3.5);
  EXPECT_DOUBLE_EQ(S().Cos(0.0), 1.0);
  EXPECT_EQ(S().Exp(-1000.0), 0.0);  // underflow is no error
}

}  // namespace
