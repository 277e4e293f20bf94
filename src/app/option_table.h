#pragma once
// The long options: their names, whether they take a value, what a value
// must be, and how a good one is kept in the command line.

#include <span>
#include <string>

#include "app/command_line.h"

namespace horodial {

struct LongOption {
  const char* name;  // without the leading "--"
  bool takesValue;
  // For a value option: what the value must be, said in a usage message
  // ("dcd or replies"); keep takes a value and says whether it was good.
  const char* needs;
  bool (*keep)(CommandLine& line, const std::string& value);
};

std::span<const LongOption> LongOptions();

}  // namespace horodial
