#pragma once
// The process time zones the end-to-end time calls run under: the program's
// clock must read the same instant in each.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace horodial::e2e {

inline const auto kZoneCases = ::testing::Values("UTC", "America/New_York");

// "AmericaNew_York": a test name has no slash.
inline std::string ZoneCaseName(const ::testing::TestParamInfo<const char*>& info) {
  std::string name = info.param;
  std::erase(name, '/');
  return name;
}

// Whether the machine has the zone's data (the tests are skipped without).
inline bool HaveZoneData(const std::string& zone) {
  return std::filesystem::exists("/usr/share/zoneinfo/" + zone);
}

}  // namespace horodial::e2e
