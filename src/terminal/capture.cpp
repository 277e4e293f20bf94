#include "terminal/capture.h"

#include <algorithm>

#include "base/step_numbers.h"
#include "base/step_scope.h"
#include "clock/dos_clock_services.h"
#include "clock/timing.h"
#include "screen/drawing.h"
#include "settings/settings_place.h"
#include "terminal/terminal_context.h"

namespace horodial {

namespace {

constexpr std::int16_t kSavedNoticeSeconds = 5;
constexpr int kQuestionRow = 10;
constexpr int kAnswerRow = 12;
constexpr int kSaveColumn = 20;

bool BufferFull(const TerminalContext& program) {
  return program.state.captureLines >= kCaptureCapacity;
}

void StoreLine(TerminalContext& program) {
  if (!BufferFull(program)) {
    program.captureBuffer[static_cast<std::size_t>(program.state.captureLines)] =
        program.capturePartial;
    ++program.state.captureLines;
  }
  program.capturePartial.clear();
}

std::string CaptureFilePath(const TerminalContext& program) {
  return BesideSettings(program.settingsPlace, std::string(kCaptureFileName));
}

void WriteCaptureFile(TerminalContext& program) {
  const std::string bytes = CaptureFileBytes(program, TimeOfDayText(program), DateText(program));
  RunFailable(program, [&] { program.platform.files.WriteWhole(CaptureFilePath(program), bytes); });
}

// The notice names the file as written; a long path starts further left.
void ShowSavedNotice(TerminalContext& program) {
  constexpr std::size_t kNoticeWidth = 79;
  const std::string before = " Captured data saved in '";
  const std::string after = "' ";
  const std::string path = ShownPath(program.settingsPlace, CaptureFilePath(program),
                                     kNoticeWidth - before.size() - after.size());
  const std::string notice = before + path + after;
  const int column = std::min<int>(kSaveColumn, static_cast<int>(kNoticeWidth + 1 - notice.size()));
  program.screen.MoveTo(kAnswerRow, column);
  program.screen.PrintLine(notice);
}

// Every key but the four answers is passed over.
std::string AwaitYesOrNo(TerminalContext& program) {
  for (;;) {
    program.state.lastKey = WaitForAnyKey(program);
    const std::string& key = program.state.lastKey;
    if (key == "N" || key == "n" || key == "Y" || key == "y") return key;
  }
}

}  // namespace

void CaptureChar(TerminalContext& program, char c) {
  program.capturePartial += c;
  if (c == '\r') {
    program.capturePartial += '\n';
    StoreLine(program);
  }
  if (!BufferFull(program)) return;
  program.screen.Beep();
  program.state.captureOn = kFalse;
  program.screen.PrintLine("");
  program.screen.PrintLine("Capture Buffer full");
}

std::string CaptureFileBytes(const TerminalContext& program, std::string_view timeOfDay,
                             std::string_view date) {
  std::string bytes = "Recorded - " + std::string(timeOfDay) + " " + std::string(date) + "\r\n";
  for (std::int16_t i = 0; i < program.state.captureLines; ++i) {
    bytes += program.captureBuffer[static_cast<std::size_t>(i)];
  }
  return bytes;
}

void SaveCaptureBuffer(TerminalContext& program) {
  StepScope scope(program.step, kProceduresStep);
  TextScreen& screen = program.screen;
  program.SetColour(program.colours.inverseColour);
  PrintAt(screen, kQuestionRow, kSaveColumn, " Save Capture Buffer to Disk ? (Y/N) ");
  program.SetColour(program.colours.normalColour);
  const std::string answer = AwaitYesOrNo(program);
  if (answer == "N" || answer == "n") {
    program.state.captureLines = 0;
    PrintAt(screen, kAnswerRow, kSaveColumn, "Buffer data not saved");
  } else {
    WriteCaptureFile(program);
    ShowSavedNotice(program);
  }
  WaitSeconds(program, kSavedNoticeSeconds);
}

}  // namespace horodial
