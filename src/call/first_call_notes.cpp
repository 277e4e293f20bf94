/*
 * Draws up to two warnings under the dial screen, about privilege and about the zone, each decided
 * independently of the other.
 */
#include "call/first_call_notes.h"

#include <cstdlib>

#include "call/call_state.h"
#include "clock/dos_clock_services.h"
#include "clock/standard_time.h"
#include "screen/drawing.h"

namespace horodial {

namespace {

namespace chr = std::chrono;

// Rows 11 and 13 lie between the call's outcome on row 9 and the carrier wait's seconds on row 14.
constexpr int kPrivilegeRow = 11;
constexpr int kZoneRow = 13;
constexpr int kNoteColumn = 5;

}  // namespace

std::string UtcOffsetText(chr::seconds offset) {
  const auto minutes = chr::duration_cast<chr::minutes>(offset).count();
  const long long whole = std::llabs(minutes);
  // The sign comes from the minutes before they are made positive, so -30 minutes give "UTC-0:30"
  // although the hour is 0.
  std::string text = std::string("UTC") + (minutes < 0 ? "-" : "+") + std::to_string(whole / 60);
  if (whole % 60 != 0)
    text += ":" + std::string(whole % 60 < 10 ? "0" : "") + std::to_string(whole % 60);
  return text;
}

std::optional<std::string> ZoneNote(chr::seconds standard, std::optional<chr::seconds> machine) {
  if (!machine || *machine == standard) return std::nullopt;
  return "Shown in " + UtcOffsetText(standard) + ", not the machine's zone " +
         UtcOffsetText(*machine);
}

void ShowFirstCallNotes(CallRun run) {
  // An information call returns without setting the flag, so the notes still await the first time
  // call.
  if (run.call.firstCallNotesShown || run.call.timeSetCall == kFalse) return;
  run.call.firstCallNotesShown = true;
  DosClock& clock = run.console.platform.clock;
  if (!clock.MaySet()) PrintAt(run.console.screen, kPrivilegeRow, kNoteColumn, kNoPrivilegeNote);
  const chr::seconds standard = UtcOffsetOf(ShownZone(run.settings));
  if (const auto note = ZoneNote(standard, clock.MachineZoneOffset(clock.Now()))) {
    PrintAt(run.console.screen, kZoneRow, kNoteColumn, *note);
  }
}

}  // namespace horodial
