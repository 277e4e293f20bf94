#include "clock/timing.h"

#include <cfenv>
#include <cmath>

#include "clock/dos_clock_services.h"
#include "screen/ordered_wait.h"
#include "settings/settings_state.h"

namespace horodial {

namespace {

// The whole-second reading R first shows just after R - 0.5 (a half goes to
// the even neighbour), so a wait for R wakes a hundredth after that.
constexpr double kRoundingLead = 0.49;
constexpr Delay kMinimumSleep = std::chrono::milliseconds(1);

// A start mark moved back a day is at most 0 (the whole-second reading can
// be 86400 just before midnight); readings still on that old day are taken
// as negative so the interval runs on across midnight.
double Unwrapped(std::int32_t start, double reading) {
  if (start <= 0 && reading >= start + kSecondsPerDay) return reading - kSecondsPerDay;
  return reading;
}

Delay SecondsToDelay(double seconds) {
  const auto delay = std::chrono::duration_cast<Delay>(std::chrono::duration<double>(seconds));
  return delay < kMinimumSleep ? kMinimumSleep : delay;
}

}  // namespace

float SecondsOfDay(const DosTime& time) {
  return static_cast<float>(time.hour) * 3600.0F + static_cast<float>(time.minute) * 60.0F +
         static_cast<float>(time.second) + static_cast<float>(time.hundredths) / 100.0F;
}

std::int32_t RoundHalfEven(float seconds) {
  // nearbyint rounds in the current mode, which is to-nearest-even unless
  // someone changed it; say so explicitly rather than rely on it.
  const int saved = std::fegetround();
  std::fesetround(FE_TONEAREST);
  const auto whole = static_cast<std::int32_t>(std::nearbyint(seconds));
  std::fesetround(saved);
  return whole;
}

float SecondsNow(SettingsRun run) { return SecondsOfDay(ClockTimeOfDay(run)); }

std::int32_t WholeSecondsNow(SettingsRun run) { return RoundHalfEven(SecondsNow(run)); }

std::int32_t TimeoutStartAt(std::int32_t wholeSeconds, std::int32_t n) {
  return wholeSeconds + n < kSecondsPerDay ? wholeSeconds : wholeSeconds - kSecondsPerDay;
}

std::int32_t TimeoutStart(SettingsRun run, std::int16_t n) {
  return TimeoutStartAt(WholeSecondsNow(run), n);
}

bool TimeoutRunning(std::int32_t start, std::int32_t n, double reading) {
  return start + n > Unwrapped(start, reading);
}

bool PastDeadline(std::int32_t start, std::int32_t n, double reading) {
  return Unwrapped(start, reading) > start + n;
}

double SecondsLeft(SettingsRun run, std::int32_t start, std::int32_t n) {
  return start + n - Unwrapped(start, SecondsNow(run));
}

Delay UntilPastDeadline(SettingsRun run, std::int32_t start, std::int32_t n) {
  constexpr double kJustPast = 0.01;
  return SecondsToDelay(start + n + kJustPast - Unwrapped(start, SecondsNow(run)));
}

void WaitSeconds(SettingsRun run, std::int16_t n) {
  const std::int32_t start = TimeoutStart(run, n);
  std::int32_t reading = 0;
  for (;;) {
    reading = WholeSecondsNow(run);
    if (!TimeoutRunning(start, n, reading)) return;
    const double now = Unwrapped(start, SecondsNow(run));
    SleepFor(run, SecondsToDelay(start + n - kRoundingLead - now));
  }
}

// The keyboard, then the clock.
std::string WaitForKeyWithin(SettingsRun run, std::int16_t n) {
  const std::int32_t start = TimeoutStart(run, n);
  return AwaitFirst<std::string>(
      run.console,
      {[&]() -> std::optional<std::string> {
         std::string key = run.console.platform.keyboard.PollKey();
         if (!key.empty()) return key;
         return std::nullopt;
       },
       [&]() -> std::optional<std::string> {
         if (!TimeoutRunning(start, n, SecondsNow(run))) return "";
         return std::nullopt;
       }},
      {[&] { return UntilPastDeadline(run, start, n); }, WakeOn::KeysOrDeadline});
}

}  // namespace horodial
