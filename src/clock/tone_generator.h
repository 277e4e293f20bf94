#pragma once

#include <cstdint>

namespace horodial {

struct SettingsContext;

// Sounds tone 1, 2 or any other number (the low tone) and returns when it
// has ended.
void PlayTone(SettingsContext& program, std::int16_t number);

}  // namespace horodial
