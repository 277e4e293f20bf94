#pragma once
// A call's state: what the command line asks of the calls, the decoded
// time signal, the sample and how the run ends.

#include <optional>
#include <string>
#include <vector>

#include "clock/decoded_signal.h"
#include "clock/step_bounds.h"
#include "clock/time_sample.h"
#include "modem/line_state.h"
#include "settings/settings_record.h"

namespace horodial {

// What the command line asks of the calls.
struct CallOptions {
  // An unattended run ends after this many calls that did not set the
  // clock; 0 for no end.
  int maxCalls = 0;
  // Report the computer's offset from the service instead of setting it.
  bool query = false;
  // Added to the announced time at the mark: the delay of the telephone
  // path and the modems.
  Delay lineDelay{0};
  bool lineDelayGiven = false;
  // The on-time marks whose median sets the clock; 1 takes the first
  // plausible mark as it comes.
  int marksNeeded = kDefaultMarks;
  // An unattended run calls only when the kernel's clock is unsynchronised.
  bool ifUnsynced = false;
  // A clock that another program keeps is stepped all the same.
  bool force = false;
  // What a time from the line may do to the clock.
  StepBounds bounds;
  // The service called; with NIST's the marks are echoed for the service
  // to measure the line.
  ServiceChoice service = ServiceChoice::kUsno;
  // The time-line numbers in the order a failed call tries them; empty:
  // only the settings' number.
  std::vector<std::string> timeLines;
};

// How the line's delay entered the call's sample: the user's --line-delay
// added on the time line; with ACTS the advance its mark was sent early by,
// measured by the service ('#' marks) or its standing assumption ('*').
enum class AdvanceKind { kNone, kMeasured, kAssumed };
struct LineDelayUse {
  Delay added{0};  // added to the sample's offset
  AdvanceKind kind = AdvanceKind::kNone;
  Delay advance{0};  // the service's advance, with ACTS
};

// The status of an unattended run whose last call's time was refused by
// the bounds: before the build date, or a large step not confirmed.
inline constexpr int kExitTimeRefused = 8;

struct CallState {
  CallOptions options;
  // The call being made sets the clock (not the information call), to
  // this number.
  Flag timeSetCall = kFalse;
  std::string numberToDial;
  int callsMade = 0;  // by this unattended run
  DecodedSignal signal;
  // The call's one time sample, from which the clock is set, the offset
  // reported and the step logged.
  std::optional<TimeSample> sample;
  LineDelayUse lineDelayUse;
  // The status the run ends with at EndProgram: an unattended run that
  // ends without having set the clock says so.
  int exitStatus = 0;
  bool callSucceeded = false;  // the clock was set, or read in query mode
  bool firstCallNotesShown = false;
  // A step over the limit that a call of this unattended run asked for and
  // did not make, for the next call to confirm; callAgain makes that next
  // call whatever the redials.
  std::optional<Delay> unconfirmedStep;
  bool callAgain = false;
  bool timeRefused = false;  // by the bounds, in the call last made
};

// What a call works with: the line and everything below it, and the
// call's own state.
struct CallRun {
  Console& console;
  SettingsState& settings;
  LineState& line;
  CallState& call;

  operator Console&() const { return console; }
  operator SettingsRun() const { return {console, settings}; }
  operator LineRun() const { return {console, settings, line}; }
};

}  // namespace horodial
