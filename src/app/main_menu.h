#pragma once
// The home screen: options, configuration, date and a running clock with a
// seconds scale that ticks. Returns with A, G, M, R or Esc in lastKey.

#include <cstdint>
#include <string>

namespace horodial {

struct Program;

void MainMenu(Program& program);

// The two clock texts for a time of day in whole seconds.
std::string Clock24Text(std::int32_t seconds);
std::string Clock12Text(std::int32_t seconds);

}  // namespace horodial
