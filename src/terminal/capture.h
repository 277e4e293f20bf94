#pragma once
// The capture of received text and its save to "usnocap1.txt" beside the
// settings file.

#include <string>
#include <string_view>

#include "platform/platform.h"
#include "terminal/terminal_state.h"

namespace horodial {

struct TerminalRun;

inline constexpr std::string_view kCaptureFileName = "usnocap1.txt";

// Adds one kept character: a carriage return completes the line (stored
// while fewer than 1000 are held). With the buffer full, capture goes off
// with the bell and "Capture Buffer full" at the cursor.
void CaptureChar(TerminalRun run, char c);

// "Recorded - HH:MM:SS MM-DD-YYYY" and CR LF, then the captured lines as
// stored.
std::string CaptureFileBytes(const TerminalState& terminal, std::string_view timeOfDay,
                             std::string_view date);

// Asks whether to save, then saves or forgets the buffer; five seconds for
// the answer to be read. A failed save asks again: try again, a copy in the
// state folder, or none.
void SaveCaptureBuffer(TerminalRun run);

// For an ending signal: the captured lines, if any, are saved in the state
// folder, and endMessage says where (or why not) for standard error.
void SaveCaptureOnEnd(TerminalRun run, int signalNumber);

// Runs the work; an ending signal during it saves the capture first.
template <typename Work>
void KeepingCaptureOnEnd(TerminalRun run, Work&& work) {
  try {
    work();
  } catch (const EndRequested& end) {
    SaveCaptureOnEnd(run, end.signalNumber);
    throw;
  }
}

}  // namespace horodial
