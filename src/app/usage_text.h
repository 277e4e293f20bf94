#pragma once
// What --help and --version print.

#include <string>
#include <string_view>
#include <vector>

namespace horodial {

inline constexpr const char* kVersion = "3.41";

// One option a line; the simulated world's fault names follow --sim-fault.
std::string UsageText(const std::vector<std::string_view>& simFaults);

// "HORODIAL 3.41, Linux edition" and the build's compiler.
std::string VersionText();

}  // namespace horodial
