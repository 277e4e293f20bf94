#pragma once
// Names for the cases of parameterised suites. Without one, a case is
// known by its index and listed with the raw bytes of its parameter, which
// differ from build to build where it holds a pointer.

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace horodial::testing {

// The text as a test name: letters and digits kept, each run of anything
// else one underscore, none at either end.
inline std::string Identifier(std::string_view text) {
  std::string name;
  bool gap = false;
  for (const char c : text) {
    const bool kept = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (!kept) {
      gap = !name.empty();
      continue;
    }
    if (gap) name += '_';
    gap = false;
    name += c;
  }
  return name;
}

// Names parameterised cases by their `name` field.
struct CaseName {
  template <typename Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    return info.param.name;
  }
};

// Names cases by a text field of theirs, or by the text parameter itself.
template <auto kField = nullptr>
struct TextName {
  template <typename Case>
  std::string operator()(const ::testing::TestParamInfo<Case>& info) const {
    if constexpr (kField == nullptr) {
      return Identifier(info.param);
    } else {
      return Identifier(info.param.*kField);
    }
  }
};

}  // namespace horodial::testing
