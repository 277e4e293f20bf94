#pragma once
// The time of day as the program's waits and time-outs read it, and the
// waits themselves. Every wait sleeps through the platform's Waiter between
// its tests, so no loop burns the CPU.

#include <cstdint>
#include <string>

#include "platform/platform.h"
#include "screen/showing.h"

namespace horodial {

struct SettingsRun;

inline constexpr std::int32_t kSecondsPerDay = 86400;

// Hours, minutes, seconds and hundredths as single-precision seconds.
float SecondsOfDay(const DosTime& time);
// To the nearest integer, a half going to the even neighbour.
std::int32_t RoundHalfEven(float seconds);

float SecondsNow(SettingsRun run);
std::int32_t WholeSecondsNow(SettingsRun run);

// The start mark of an n-second time-out begun at whole second t: t, or
// t - 86400 when t + n reaches midnight.
std::int32_t TimeoutStartAt(std::int32_t wholeSeconds, std::int32_t n);
std::int32_t TimeoutStart(SettingsRun run, std::int16_t n);

// Whether a time-out with this start mark still runs at the clock reading.
// A start mark moved back a day keeps the interval whole across midnight:
// readings still on the old day count as negative, so the time-out lasts its
// full n seconds instead of ending at once.
bool TimeoutRunning(std::int32_t start, std::int32_t n, double reading);

// Whether the clock reading has gone past start + n, on the same terms.
bool PastDeadline(std::int32_t start, std::int32_t n, double reading);
// start + n less the clock reading, on the same terms.
double SecondsLeft(SettingsRun run, std::int32_t start, std::int32_t n);
// How long until the reading passes start + n (at least a millisecond).
Delay UntilPastDeadline(SettingsRun run, std::int32_t start, std::int32_t n);

// Returns when the whole-second reading first reaches start + n.
void WaitSeconds(SettingsRun run, std::int16_t n);

// At most n seconds for a key; "" when none came.
std::string WaitForKeyWithin(SettingsRun run, std::int16_t n);

}  // namespace horodial
