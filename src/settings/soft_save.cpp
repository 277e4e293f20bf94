/*
 * Writes bytes to a file and, when that fails, lets the user choose what happens next. SaveSoftly
 * loops: TryWriting turns a failure into a number, DrawQuestion shows it, and AwaitChoice gives
 * the path for the next round or ends the loop. When no key can come, SaveCopyUnasked takes over
 * and hands a second failure to the trap. The bytes are a view, so the caller must keep them alive
 * until SaveSoftly returns.
 */
#include "settings/soft_save.h"

#include "base/cp437_codes.h"
#include "platform/files.h"
#include "screen/console.h"
#include "screen/drawing.h"
#include "screen/showing.h"
#include "settings/settings_place.h"

namespace horodial {

namespace {

constexpr int kColumn = 5;
constexpr std::size_t kRowEnd = 79;

enum class Choice { TryAgain, SaveCopy, GoOn };

// The room counts both quotes, so it must be at least 2 or the subtraction wraps. ShownPath
// shortens nothing below a width of 5, so the result keeps to the room from 7 upwards.
std::string Quoted(const SettingsPlace& place, const std::string& path, std::size_t room) {
  return "'" + ShownPath(place, path, room - 2) + "'";
}

void ClearRows(Console& console, int firstRow) {
  console.screen.MoveTo(firstRow, 1);
  console.screen.ClearFromCursorRow();
  console.screen.MoveTo(firstRow, 1);
}

// A key in the highlight colour, then what it does.
void DrawKey(Console& console, int row, std::string_view key, std::string_view text) {
  console.SetColour(console.colours.highlightColour);
  PrintAt(console.screen, row, kColumn, key);
  console.SetColour(console.colours.normalColour);
  console.screen.Print(text);
}

void DrawQuestion(Console& console, const SettingsPlace& place, const SoftSave& save,
                  const std::string& tried, FailureNumber number) {
  const int row = save.firstRow;
  ClearRows(console, row);
  console.SetColour(console.colours.normalColour);
  PrintAt(console.screen, row, kColumn,
          std::string(save.what) + " not saved: " + std::string(FailureText(number)));
  // The 3 is the length of "in ": 79 - 5 - 3 leaves 71 for the quoted path, which then ends in
  // column 78.
  PrintAt(console.screen, row + 1, kColumn, "in " + Quoted(place, tried, kRowEnd - kColumn - 3));
  DrawKey(console, row + 3, "R", " to try again");
  if (!save.copy.empty()) {
    const std::string before = " to save it in ";
    DrawKey(console, row + 4, "S",
            before + Quoted(place, save.copy, kRowEnd - kColumn - 1 - before.size()));
  }
  DrawKey(console, row + 5, "Esc", " to go on without saving");
}

// Every key but the answers is passed over.
Choice AwaitChoice(Console& console, bool copyOffered) {
  for (;;) {
    console.lastKey = WaitForAnyKey(console);
    const std::string& key = console.lastKey;
    if (key == "R" || key == "r") return Choice::TryAgain;
    // S counts as an answer just when DrawQuestion has offered it; otherwise it is passed over
    // like other keys.
    if (copyOffered && (key == "S" || key == "s")) return Choice::SaveCopy;
    if (key == kEscKey) return Choice::GoOn;
  }
}

std::string NotSavedEvent(const SoftSave& save, const std::string& path, FailureNumber number) {
  return std::string(save.what) + " not saved in " + path + ": " + std::string(FailureText(number));
}

// Nobody can answer: the copy is made, or its failure (the first one's
// when there is no state folder) goes to the trap.
std::string SaveCopyUnasked(Console& console, const SoftSave& save, std::string_view bytes,
                            FailureNumber first) {
  RunFailable(console, [&] {
    // With no copy to make, the trap gets the number of the save that failed.
    if (save.copy.empty()) RaiseFailure(first);
    if (const std::optional<FailureNumber> number =
            TryWriting(console.platform.files, save.copy, bytes)) {
      LogEvent(console, NotSavedEvent(save, save.copy, *number));
      // TryWriting has caught the failure, so it is raised afresh here to reach the trap once it
      // is logged.
      RaiseFailure(*number);
    }
  });
  LogEvent(console, std::string(save.what) + " saved in " + save.copy + " instead");
  return save.copy;
}

}  // namespace

std::optional<FailureNumber> TryWriting(Files& files, const std::string& path,
                                        std::string_view bytes) {
  try {
    // A bare name has no folder to make; it goes into the current directory.
    if (const std::string folder = FolderOf(path); !folder.empty()) files.MakeFolders(folder);
    files.WriteWhole(path, bytes);
    return std::nullopt;
  } catch (const Failure& failure) {
    return failure.number;
  }
}

std::string SaveSoftly(Console& console, const SettingsPlace& place, const SoftSave& save,
                       std::string_view bytes) {
  std::string path = save.file;
  // Stays false when the first write succeeds, and the screen is then left untouched.
  bool asked = false;
  for (;;) {
    const std::optional<FailureNumber> number = TryWriting(console.platform.files, path, bytes);
    if (!number) break;
    LogEvent(console, NotSavedEvent(save, path, *number));
    DrawQuestion(console, place, save, path, *number);
    asked = true;
    Choice choice = Choice::SaveCopy;
    try {
      choice = AwaitChoice(console, !save.copy.empty());
    } catch (const NoKeyCanCome&) {
      // The question was drawn before it was known that nobody can answer, so its rows are cleared
      // here.
      ClearRows(console, save.firstRow);
      return SaveCopyUnasked(console, save, bytes, *number);
    }
    if (choice == Choice::GoOn) {
      path.clear();
      break;
    }
    // R goes back to the file's own path even when it was the copy that failed last; S tries the
    // copy again.
    path = choice == Choice::SaveCopy ? save.copy : save.file;
  }
  if (asked) ClearRows(console, save.firstRow);
  return path;
}

}  // namespace horodial
