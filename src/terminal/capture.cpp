/*
 * Collects received characters into lines and writes them to the capture file. CaptureChar builds
 * a line in capturePartial and StoreLine moves it to captureBuffer, where captureLines says how
 * many entries count. SaveCaptureBuffer asks the user and saves through SaveSoftly, which deals
 * with failures on the screen. SaveCaptureOnEnd serves an ending signal: it asks nothing, writes
 * straight to the state folder and leaves its result in endMessage.
 */
#include "terminal/capture.h"

#include <algorithm>
#include <optional>

#include "base/step_numbers.h"
#include "base/step_scope.h"
#include "clock/dos_clock_services.h"
#include "clock/timing.h"
#include "screen/drawing.h"
#include "settings/settings_place.h"
#include "settings/soft_save.h"
#include "terminal/terminal_state.h"

namespace horodial {

namespace {

constexpr std::int16_t kSavedNoticeSeconds = 5;
constexpr int kQuestionRow = 10;
constexpr int kAnswerRow = 12;
constexpr int kSaveColumn = 20;

bool BufferFull(const TerminalState& terminal) { return terminal.captureLines >= kCaptureCapacity; }

void StoreLine(TerminalState& terminal) {
  if (!BufferFull(terminal)) {
    terminal.captureBuffer[static_cast<std::size_t>(terminal.captureLines)] =
        terminal.capturePartial;
    ++terminal.captureLines;
  }
  // Emptied even when the buffer was full and the line was not stored, so the next line starts
  // afresh.
  terminal.capturePartial.clear();
}

std::string CaptureFilePath(const SettingsState& settings) {
  return BesideSettings(settings.place, std::string(kCaptureFileName));
}

std::string CaptureCopyPath(const SettingsState& settings) {
  return InStateFolder(settings.place, std::string(kCaptureFileName));
}

// The time and date are those of the save, not of the capture.
std::string CurrentCaptureBytes(TerminalRun run) {
  return CaptureFileBytes(run.terminal, TimeOfDayText(run), DateText(run));
}

// The path written, or "" when the user went on without saving.
std::string WriteCaptureFile(TerminalRun run) {
  // Should the save fail, its question starts in row 12, below the one asked in row 10.
  const SoftSave save{"Captured data", CaptureFilePath(run.settings), CaptureCopyPath(run.settings),
                      kAnswerRow};
  // The bytes are made once, so each retry writes the same text and heading; the temporary lives
  // until SaveSoftly returns.
  return SaveSoftly(run, run.settings.place, save, CurrentCaptureBytes(run));
}

// The notice names the file as written; a long path starts further left.
void ShowSavedNotice(SettingsRun run, const std::string& written) {
  constexpr std::size_t kNoticeWidth = 79;
  const std::string before = " Captured data saved in '";
  const std::string after = "' ";
  const std::string path =
      ShownPath(run.settings.place, written, kNoticeWidth - before.size() - after.size());
  const std::string notice = before + path + after;
  // The frame takes 27 characters, leaving 52 for the path. A notice of up to 60 starts in column
  // 20; a path of 40 makes it 67 long and moves it to column 13, so that it ends in column 79.
  const int column = std::min<int>(kSaveColumn, static_cast<int>(kNoticeWidth + 1 - notice.size()));
  run.console.screen.MoveTo(kAnswerRow, column);
  run.console.screen.PrintLine(notice);
}

// Every key but the four answers is passed over.
std::string AwaitYesOrNo(TerminalRun run) {
  for (;;) {
    run.console.lastKey = WaitForAnyKey(run);
    const std::string& key = run.console.lastKey;
    if (key == "N" || key == "n" || key == "Y" || key == "y") return key;
  }
}

}  // namespace

void CaptureChar(TerminalRun run, char c) {
  run.terminal.capturePartial += c;
  if (c == '\r') {
    // The line feed is added here, so "AB" and a carriage return are stored as "AB" with CR LF.
    run.terminal.capturePartial += '\n';
    StoreLine(run.terminal);
  }
  // Tested after each character, not just at a line's end: the 1000th line switches capture off at
  // once, and if it is switched on again with the buffer still full, the next character switches
  // it off again.
  if (!BufferFull(run.terminal)) return;
  run.console.screen.Beep();
  run.terminal.captureOn = kFalse;
  run.console.screen.PrintLine("");
  run.console.screen.PrintLine("Capture Buffer full");
}

std::string CaptureFileBytes(const TerminalState& terminal, std::string_view timeOfDay,
                             std::string_view date) {
  std::string bytes = "Recorded - " + std::string(timeOfDay) + " " + std::string(date) + "\r\n";
  // Entries from captureLines on may hold older text and are left out, as is an unfinished line in
  // capturePartial.
  for (std::int16_t i = 0; i < terminal.captureLines; ++i) {
    bytes += terminal.captureBuffer[static_cast<std::size_t>(i)];
  }
  return bytes;
}

void AnswerTheQuestion(TerminalRun run) {
  const std::string answer = AwaitYesOrNo(run);
  const std::string written =
      answer == "N" || answer == "n" ? std::string() : WriteCaptureFile(run);
  // An empty path means N or going on without saving, and both forget the lines. After a save the
  // count stays, so lines captured later are added to those already written.
  if (written.empty()) {
    run.terminal.captureLines = 0;
    PrintAt(run.console.screen, kAnswerRow, kSaveColumn, "Buffer data not saved");
  } else {
    ShowSavedNotice(run, written);
  }
}

void SaveCaptureBuffer(TerminalRun run) {
  StepScope scope(run.console.step, kProceduresStep);
  run.console.SetColour(run.console.colours.inverseColour);
  PrintAt(run.console.screen, kQuestionRow, kSaveColumn, " Save Capture Buffer to Disk ? (Y/N) ");
  run.console.SetColour(run.console.colours.normalColour);
  // The guard covers the question and the write. The wait comes after it, when the lines have been
  // saved or given up, so a signal then does not save them a second time from here.
  KeepingCaptureOnEnd(run, [&] { AnswerTheQuestion(run); });
  WaitSeconds(run, kSavedNoticeSeconds);
}

void SaveCaptureOnEnd(TerminalRun run, int signalNumber) {
  if (run.terminal.captureLines <= 0) return;
  const std::string copy = CaptureCopyPath(run.settings);
  const std::string ending = "ended by signal " + std::to_string(signalNumber) + "; ";
  if (copy.empty()) {
    run.console.endMessage = ending + "captured data lost: no state folder to save it in";
    return;
  }
  const std::optional<FailureNumber> failed =
      TryWriting(run.console.platform.files, copy, CurrentCaptureBytes(run));
  run.console.endMessage = ending + (failed ? "captured data not saved in '" + copy +
                                                  "': " + std::string(FailureText(*failed))
                                            : "captured data saved in '" + copy + "'");
  // Cleared whether or not the write worked: if the signal's exception passes a second
  // KeepingCaptureOnEnd further out, that one finds no lines and leaves endMessage as it is.
  run.terminal.captureLines = 0;
}

}  // namespace horodial
