/*
 * Reads one entry from the keyboard into a string, echoing it over a bar of shaded cells. The
 * caller draws the prompt and bar first, since reading starts echoing wherever the cursor stands.
 * Each key then passes through a chain of tests: ending keys, Backspace, Return, and last the
 * field's own character rules. A test either ends the entry or asks for another key, and the text
 * gathered so far is handed along by reference.
 */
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

// An extended key arrives as a zero character followed by its scan code, so a plain typed
// character fails on size alone.
bool IsEndingExtendedKey(std::string_view key) {
  if (key.size() != 2 || key[0] != '\0') return false;
  const int scanCode = static_cast<unsigned char>(key[1]);
  return scanCode >= kFirstEndingScanCode && scanCode <= kLastEndingScanCode;
}

// An extended key has no letters to raise.
std::string NextKey(Console& console, const FieldDescriptor& field) {
  StepScope scope(console.step, kFieldKeyWaitStep);
  std::string key = WaitForAnyKey(console);
  if (field.upperCase != kFalse && key.size() == 1) key = AsciiUpper(key);
  console.lastKey = key;
  return key;
}

void Backspace(Console& console, std::string& result) {
  StepScope scope(console.step, kFieldBackspaceStep);
  // With nothing typed the cursor is on the first cell, and a rub-out would move it off the bar.
  if (result.empty()) {
    console.screen.Beep();
    return;
  }
  console.screen.Print(kRubOut);
  result.pop_back();
}

bool IsSingleKey(const FieldDescriptor& field, const std::string& key, const std::string& result) {
  if (field.singleKey == kFalse) return false;
  if (field.singleKeys.empty()) return key.size() == static_cast<std::size_t>(field.maxLength);
  // The keys count only as the first character: with "12" set, "1" ends an empty entry at once,
  // but in "/dev/ttyS1" the final 1 is ordinary text.
  return result.empty() && key.size() == 1 && field.singleKeys.find(key) != std::string::npos;
}

KeyOutcome TypedKey(Console& console, const FieldDescriptor& field, const std::string& key,
                    std::string& result) {
  StepScope scope(console.step, kFieldTypedKeyStep);
  if (field.allowed.find(key) == std::string::npos) {
    console.screen.Beep();
    return KeyOutcome::ReadOn;
  }
  const auto maxLength = static_cast<std::size_t>(field.maxLength);
  // Tested before the length limit and the echo, so the key becomes the whole result and is not
  // printed.
  if (IsSingleKey(field, key, result)) {
    result = key;
    return KeyOutcome::EndEntry;
  }
  if (result.size() >= maxLength) {
    console.screen.Beep();
    return KeyOutcome::ReadOn;
  }
  console.screen.Print(key);
  result += key;
  return KeyOutcome::ReadOn;
}

KeyOutcome ExamineKey(Console& console, const FieldDescriptor& field, const std::string& key,
                      std::string& result) {
  StepScope scope(console.step, kFieldKeyExamineStep);
  // The key replaces whatever was typed before it, so the caller gets the key alone and the
  // partial text is dropped.
  if (IsEndingExtendedKey(key) || key == kEscKey) {
    result = key;
    return KeyOutcome::EndEntry;
  }
  if (key.size() == 1 && key[0] == kBackspace) {
    Backspace(console, result);
    return KeyOutcome::ReadOn;
  }
  if (key.size() == 1 && key[0] == kReturn) return KeyOutcome::EndEntry;
  return TypedKey(console, field, key, result);
}

}  // namespace

void PrepareInputField(Console& console, const FieldDescriptor& field) {
  StepScope scope(console.step, kPrepareFieldStep);
  TextScreen& screen = console.screen;
  const std::string blanks(kEntryRowWidth, ' ');
  PrintAt(screen, kPromptRow, 1, blanks);
  PrintAt(screen, kBarRow, 1, blanks);
  PrintAt(screen, kPromptRow, 1, field.prompt);
  PrintAt(screen, kBarRow, 1, Repeat(field.maxLength, kBarCell));
  // Printing the bar leaves the cursor just past it; for a length of 40 that is column 41, and 41
  // - 40 brings it back to column 1.
  screen.MoveToColumn(screen.CursorColumn() - field.maxLength);
}

std::string ReadFieldInput(Console& console, FieldDescriptor& field) {
  StepScope scope(console.step, kFieldStartStep);
  std::string result;
  while (ExamineKey(console, field, NextKey(console, field), result) == KeyOutcome::ReadOn) {
  }
  StepScope end(console.step, kFieldEndStep);
  // This changes the caller's descriptor, so a screen that offers the field again must set the
  // flag anew or pass a fresh copy.
  field.singleKey = kFalse;
  return result;
}

void ClearFieldRow(Console& console, int row) {
  StepScope scope(console.step, kFieldEndStep);
  PrintAt(console.screen, row, 1, std::string(kEntryRowWidth, ' '));
  console.screen.MoveToColumn(1);
}

bool IsEndingKey(std::string_view result) {
  return result == kEscKey || IsEndingExtendedKey(result);
}

}  // namespace horodial
