#include "editor/line_editor.h"

#include "base/ascii_text.h"
#include "base/cp437_codes.h"
#include "base/step_scope.h"
#include "screen/console.h"
#include "screen/drawing.h"
#include "screen/showing.h"

namespace horodial {

namespace {

constexpr int kPromptRow = 24;
constexpr int kBarRow = 25;
constexpr int kEntryRowWidth = 79;
constexpr char kBarCell = '\xB2';  // dark shade
constexpr char kBackspace = '\b';
constexpr char kReturn = '\r';
constexpr int kFirstEndingScanCode = 17;
constexpr int kLastEndingScanCode = 83;

// Cursor left, the bar cell back in place, cursor left again.
const std::string kRubOut = std::string("\x1D") + kBarCell + "\x1D";

enum class KeyOutcome { ReadOn, EndEntry };

bool IsEndingExtendedKey(std::string_view key) {
  if (key.size() != 2 || key[0] != '\0') return false;
  const int scanCode = static_cast<unsigned char>(key[1]);
  return scanCode >= kFirstEndingScanCode && scanCode <= kLastEndingScanCode;
}

// An extended key has no letters to raise.
std::string NextKey(Console& program, const FieldDescriptor& field) {
  StepScope scope(program.step, kFieldKeyWaitStep);
  std::string key = WaitForAnyKey(program);
  if (field.upperCase != kFalse && key.size() == 1) key = AsciiUpper(key);
  program.lastKey = key;
  return key;
}

void Backspace(Console& program, std::string& result) {
  StepScope scope(program.step, kFieldBackspaceStep);
  if (result.empty()) {
    program.screen.Beep();
    return;
  }
  program.screen.Print(kRubOut);
  result.pop_back();
}

bool IsSingleKey(const FieldDescriptor& field, const std::string& key, const std::string& result) {
  if (field.singleKey == kFalse) return false;
  if (field.singleKeys.empty()) return key.size() == static_cast<std::size_t>(field.maxLength);
  return result.empty() && key.size() == 1 && field.singleKeys.find(key) != std::string::npos;
}

KeyOutcome TypedKey(Console& program, const FieldDescriptor& field, const std::string& key,
                    std::string& result) {
  StepScope scope(program.step, kFieldTypedKeyStep);
  if (field.allowed.find(key) == std::string::npos) {
    program.screen.Beep();
    return KeyOutcome::ReadOn;
  }
  const auto maxLength = static_cast<std::size_t>(field.maxLength);
  if (IsSingleKey(field, key, result)) {
    result = key;
    return KeyOutcome::EndEntry;
  }
  if (result.size() >= maxLength) {
    program.screen.Beep();
    return KeyOutcome::ReadOn;
  }
  program.screen.Print(key);
  result += key;
  return KeyOutcome::ReadOn;
}

KeyOutcome ExamineKey(Console& program, const FieldDescriptor& field, const std::string& key,
                      std::string& result) {
  StepScope scope(program.step, kFieldKeyExamineStep);
  if (IsEndingExtendedKey(key) || key == kEscKey) {
    result = key;
    return KeyOutcome::EndEntry;
  }
  if (key.size() == 1 && key[0] == kBackspace) {
    Backspace(program, result);
    return KeyOutcome::ReadOn;
  }
  if (key.size() == 1 && key[0] == kReturn) return KeyOutcome::EndEntry;
  return TypedKey(program, field, key, result);
}

}  // namespace

void PrepareInputField(Console& program, const FieldDescriptor& field) {
  StepScope scope(program.step, kPrepareFieldStep);
  TextScreen& screen = program.screen;
  const std::string blanks(kEntryRowWidth, ' ');
  PrintAt(screen, kPromptRow, 1, blanks);
  PrintAt(screen, kBarRow, 1, blanks);
  PrintAt(screen, kPromptRow, 1, field.prompt);
  PrintAt(screen, kBarRow, 1, Repeat(field.maxLength, kBarCell));
  screen.MoveToColumn(screen.CursorColumn() - field.maxLength);
}

std::string ReadFieldInput(Console& program, FieldDescriptor& field) {
  StepScope scope(program.step, kFieldStartStep);
  std::string result;
  while (ExamineKey(program, field, NextKey(program, field), result) == KeyOutcome::ReadOn) {
  }
  StepScope end(program.step, kFieldEndStep);
  field.singleKey = kFalse;
  return result;
}

void ClearFieldRow(Console& program, int row) {
  StepScope scope(program.step, kFieldEndStep);
  PrintAt(program.screen, row, 1, std::string(kEntryRowWidth, ' '));
  program.screen.MoveToColumn(1);
}

bool IsEndingKey(std::string_view result) {
  return result == kEscKey || IsEndingExtendedKey(result);
}

}  // namespace horodial
