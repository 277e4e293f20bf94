#pragma once
// Names parameterised cases by their `name` field.

#include <gtest/gtest.h>

#include <string>

namespace horodial::testing {

struct CaseName {
  template <typename Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return info.param.name;
  }
};

}  // namespace horodial::testing
