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
#include "terminal/terminal_context.h"

namespace horodial {

namespace {

constexpr std::int16_t kSavedNoticeSeconds = 5;
constexpr int kQuestionRow = 10;
constexpr int kAnswerRow = 12;
constexpr int kSaveColumn = 20;

bool BufferFull(const TerminalContext& program) { return program.captureLines >= kCaptureCapacity; }

void StoreLine(TerminalContext& program) {
  if (!BufferFull(program)) {
    program.captureBuffer[static_cast<std::size_t>(program.captureLines)] = program.capturePartial;
    ++program.captureLines;
  }
  program.capturePartial.clear();
}

std::string CaptureFilePath(const TerminalContext& program) {
  return BesideSettings(program.settingsPlace, std::string(kCaptureFileName));
}

std::string CaptureCopyPath(const TerminalContext& program) {
  return InStateFolder(program.settingsPlace, std::string(kCaptureFileName));
}

std::string CurrentCaptureBytes(TerminalContext& program) {
  return CaptureFileBytes(program, TimeOfDayText(program), DateText(program));
}

// The path written, or "" when the user went on without saving.
std::string WriteCaptureFile(TerminalContext& program) {
  const SoftSave save{"Captured data", CaptureFilePath(program), CaptureCopyPath(program),
                      kAnswerRow};
  return SaveSoftly(program, program.settingsPlace, save, CurrentCaptureBytes(program));
}

// The notice names the file as written; a long path starts further left.
void ShowSavedNotice(TerminalContext& program, const std::string& written) {
  constexpr std::size_t kNoticeWidth = 79;
  const std::string before = " Captured data saved in '";
  const std::string after = "' ";
  const std::string path =
      ShownPath(program.settingsPlace, written, kNoticeWidth - before.size() - after.size());
  const std::string notice = before + path + after;
  const int column = std::min<int>(kSaveColumn, static_cast<int>(kNoticeWidth + 1 - notice.size()));
  program.screen.MoveTo(kAnswerRow, column);
  program.screen.PrintLine(notice);
}

// Every key but the four answers is passed over.
std::string AwaitYesOrNo(TerminalContext& program) {
  for (;;) {
    program.lastKey = WaitForAnyKey(program);
    const std::string& key = program.lastKey;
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
  program.captureOn = kFalse;
  program.screen.PrintLine("");
  program.screen.PrintLine("Capture Buffer full");
}

std::string CaptureFileBytes(const TerminalContext& program, std::string_view timeOfDay,
                             std::string_view date) {
  std::string bytes = "Recorded - " + std::string(timeOfDay) + " " + std::string(date) + "\r\n";
  for (std::int16_t i = 0; i < program.captureLines; ++i) {
    bytes += program.captureBuffer[static_cast<std::size_t>(i)];
  }
  return bytes;
}

void AnswerTheQuestion(TerminalContext& program) {
  const std::string answer = AwaitYesOrNo(program);
  const std::string written =
      answer == "N" || answer == "n" ? std::string() : WriteCaptureFile(program);
  if (written.empty()) {
    program.captureLines = 0;
    PrintAt(program.screen, kAnswerRow, kSaveColumn, "Buffer data not saved");
  } else {
    ShowSavedNotice(program, written);
  }
}

void SaveCaptureBuffer(TerminalContext& program) {
  StepScope scope(program.step, kProceduresStep);
  program.SetColour(program.colours.inverseColour);
  PrintAt(program.screen, kQuestionRow, kSaveColumn, " Save Capture Buffer to Disk ? (Y/N) ");
  program.SetColour(program.colours.normalColour);
  KeepingCaptureOnEnd(program, [&] { AnswerTheQuestion(program); });
  WaitSeconds(program, kSavedNoticeSeconds);
}

void SaveCaptureOnEnd(TerminalContext& program, int signalNumber) {
  if (program.captureLines <= 0) return;
  const std::string copy = CaptureCopyPath(program);
  const std::string ending = "ended by signal " + std::to_string(signalNumber) + "; ";
  if (copy.empty()) {
    program.endMessage = ending + "captured data lost: no state folder to save it in";
    return;
  }
  const std::optional<FailureNumber> failed =
      TryWriting(program.platform.files, copy, CurrentCaptureBytes(program));
  program.endMessage = ending + (failed ? "captured data not saved in '" + copy +
                                              "': " + std::string(FailureText(*failed))
                                        : "captured data saved in '" + copy + "'");
  program.captureLines = 0;
}

}  // namespace horodial
