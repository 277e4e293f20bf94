// The settings editor through the whole program on the simulated world:
// its screens cell by cell, what the keys of each screen do, and the file
// it ends in.

#include "editor/settings_editor.h"

#include <gtest/gtest.h>

#include <map>

#include "app/program.h"
#include "base/ascii_text.h"
#include "editor/editor_run.h"
#include "platform/sim/emulated_serial_ports.h"
#include "settings/settings_file.h"
#include "settings/settings_file_format.h"

namespace horodial {
namespace {

using testing::kDefaultFileText;
using testing::kKeepEveryField;
using testing::PressAll;
using testing::ProgramRunner;
using testing::RowText;
using testing::Settle;
using testing::TrimRight;
using testing::TypeText;

// Tests wait for these fragments to learn which screen has come up, so they must match the
// program's own wording letter for letter.
constexpr char kMissingScreenText[] = "to exit HORODIAL";
constexpr char kMenuText[] = "Esc to exit program";
constexpr char kIdentHeading[] = "IDENTIFICATION STRING - (All Caps)";
constexpr char kStringPrompt[] = "Enter new string..(Return for no change)";
constexpr char kPortPrompt[] = "Enter new number 1 or 2, or a device path ..(Return for no change)";
constexpr char kTimeStandardText[] = "Press Number of Time-Standard you Desire";

// The entry bar drawn on row 25. Its length is the width offered for typing: 70 cells for the
// identification, 40 for the other fields.
std::string Bar(int length) { return std::string(static_cast<std::size_t>(length), '\xB2'); }

// Fills a text with blanks to the full row, so a comparison also catches leftovers to the right of
// it. A text longer than the row would be cut here without notice.
std::string Padded(std::string text) {
  text.resize(kScreenColumns, ' ');
  return text;
}

// Every row as given (blank where not given), every cell in the colours.
void ExpectScreen(const ScreenFrame& frame, const std::map<int, std::string>& rows,
                  ColourPair colours) {
  // Rows and columns count from 1, as in the frame itself.
  for (int row = 1; row <= kScreenRows; ++row) {
    const auto given = rows.find(row);
    // A wrong row is reported and the loop goes on, so one run shows each row that differs. The
    // colour checks below stop at the first wrong cell, which keeps one wrong colour from
    // producing a failure for each cell of the screen.
    EXPECT_EQ(RowText(frame, row), Padded(given == rows.end() ? "" : given->second)) << row;
    for (int column = 1; column <= kScreenColumns; ++column) {
      const Cell& cell = frame.At(row, column);
      ASSERT_EQ(cell.fg, colours.fg) << row << "," << column;
      // A cell holds a background of three bits, so a colour of 9 appears in the frame as 1.
      ASSERT_EQ(cell.bg, colours.bg & 7) << row << "," << column;
    }
  }
}

// From the missing-settings screen of a first run into the editor.
void StartFirstRun(ProgramRunner& runner) {
  // A failed ASSERT leaves this helper but not the test that called it; the test then carries on
  // from whatever screen is up.
  ASSERT_TRUE(runner.RunUntilText(kMissingScreenText));
  runner.Press("\r");
  ASSERT_TRUE(runner.RunUntilText(kIdentHeading));
}

// Reads the simulated disk and not the program's memory. Empty when there is no such file, which
// is how a test tells a deleted file from an empty one.
std::optional<std::string> SavedFile(ProgramRunner& runner) {
  return runner.World().files.Contents(kSettingsFileName);
}

TEST(SettingsEditor, FieldScreensBuildUpOnOneScreen) {
  ProgramRunner runner;
  StartFirstRun(runner);
  // Taken from the running program, so the check follows whichever colour scheme it started with.
  const ColourPair normal = runner.TheProgram().console.colours.normalColour;
  ExpectScreen(runner.Screen(),
               {{3, kIdentHeading},
                {4, "Form - 'YOUR NAME/COMPANY INITIALS/CITY STATE'"},
                {5, "Example - JJ SMITH/A.B.C./ANYTOWN US"},
                {6, "Current:  "},
                {24, kStringPrompt},
                {25, Bar(70)}},
               normal);
  // The cursor waits on the first cell of the entry bar.
  EXPECT_EQ(runner.Screen().cursorRow, 25);
  EXPECT_EQ(runner.Screen().cursorColumn, 1);

  // Each field's heading and entry rows as Return moves on to it.
  const struct {
    const char* heading;
    int headingRow;
    const char* prompt;
    int barLength;
  } fields[] = {
      {"MODEM WAKE-UP STRING - (Resets Modem)", 8, kStringPrompt, 40},
      {"MODEM SET-UP STRING - (Sets modem defaults)", 11, kStringPrompt, 40},
      {"MODEM DIAL STRING - (Incl Long Distance access codes)", 15, kStringPrompt, 40},
      {"COMMUNICATIONS PORT NUMBER (COM1 to COM2)", 18, kPortPrompt, 40},
  };
  // Each Return keeps the current value and opens the next field. Rows 24 and 25 are compared at
  // full width: going from the identification to the wake-up string, the bar shrinks from 70 cells
  // to 40, and the 30 cells left over must have been blanked.
  for (const auto& field : fields) {
    runner.Press("\r");
    ASSERT_TRUE(runner.RunUntilText(field.heading));
    EXPECT_EQ(TrimRight(RowText(runner.Screen(), field.headingRow)), field.heading);
    EXPECT_EQ(RowText(runner.Screen(), 24), Padded(field.prompt)) << field.heading;
    EXPECT_EQ(RowText(runner.Screen(), 25), Padded(Bar(field.barLength))) << field.heading;
  }
  // The fields already passed stay on the screen with their values, and the rows not listed here
  // must be blank.
  ExpectScreen(runner.Screen(),
               {{3, kIdentHeading},
                {4, "Form - 'YOUR NAME/COMPANY INITIALS/CITY STATE'"},
                {5, "Example - JJ SMITH/A.B.C./ANYTOWN US"},
                {6, "Current:  "},
                {8, "MODEM WAKE-UP STRING - (Resets Modem)"},
                {9, "Current: ATZ"},
                {11, "MODEM SET-UP STRING - (Sets modem defaults)"},
                {12, "Current: ATE1F1M1Q0V1S0=0"},
                {15, "MODEM DIAL STRING - (Incl Long Distance access codes)"},
                {16, "Current: ATDT1202"},
                {18, "COMMUNICATIONS PORT NUMBER (COM1 to COM2)"},
                {19, "Current: COM1:"},
                {24, kPortPrompt},
                {25, Bar(40)}},
               normal);
}

TEST(SettingsEditor, ZeroSecondsScreenShowsTheDelayLiveAndReturnLeavesIt) {
  ProgramRunner runner;
  StartFirstRun(runner);
  // Five Returns pass the four text fields and the port, which brings up a fresh screen with none
  // of the field rows left on it.
  PressAll(runner, std::vector<std::string>(5, "\r"));
  ExpectScreen(runner.Screen(),
               {{5, "   Some Computers set Seconds to Zero anytime the"},
                {6, "   time is set.  (AT&T-Olivetti..)"},
                {7, "   If your machine is of this type, or if you are"},
                {8, "   not sure - answer 'Y' to the following."},
                {9, "   ([Enter] for no change)"},
                {11, " Does your Computer need 'Zero' seconds setting ? (Y/N)"},
                {12, " Current: Countdown Delay is NOT ACTIVE"}},
               runner.TheProgram().console.colours.normalColour);

  // The steps run in order on one screen, so each starts from what the one before left. "x" and
  // "1" follow an active delay and F1 follows another, which shows that keys other than Y and N,
  // in either case, change nothing.
  const struct {
    std::string key;
    // Both texts are 38 characters and fill columns 2 to 39: "ACTIVE" carries four trailing blanks
    // so that it wipes out the end of "NOT ACTIVE".
    const char* shown;  // row 12 from column 2
    std::int16_t delay;
  } steps[] = {
      {"y", "Current: Countdown Delay is ACTIVE    ", -1},
      {"x", "Current: Countdown Delay is ACTIVE    ", -1},
      {"n", "Current: Countdown Delay is NOT ACTIVE", 0},
      {"Y", "Current: Countdown Delay is ACTIVE    ", -1},
      {ExtendedKey(59), "Current: Countdown Delay is ACTIVE    ", -1},
      {"1", "Current: Countdown Delay is ACTIVE    ", -1},
      {"N", "Current: Countdown Delay is NOT ACTIVE", 0},
      {"y", "Current: Countdown Delay is ACTIVE    ", -1},
  };
  for (const auto& step : steps) {
    PressAll(runner, {step.key});
    EXPECT_EQ(RowText(runner.Screen(), 12, 2, 39), step.shown) << step.key;
    // The record changes with the key itself, before Return is pressed. Active is stored as -1 and
    // inactive as 0.
    EXPECT_EQ(runner.TheProgram().settings.record.countdownDelay, step.delay) << step.key;
  }
  runner.Press("\r");
  ASSERT_TRUE(runner.RunUntilText(kTimeStandardText));
  runner.Press("\r");
  ASSERT_TRUE(runner.RunUntilText(kMenuText));
  const std::string saved = SavedFile(runner).value_or("");
  // The last two items of the file are the time standard and the delay: 2 was kept with Return,
  // and -1 comes from the final "y" above. A missing file becomes an empty string, which fails
  // here and prints.
  EXPECT_TRUE(saved.ends_with("\r\n2\r\n-1\r\n")) << saved;
}

TEST(SettingsEditor, ReturnEverywhereOnAFirstRunSavesTheStartUpValues) {
  ProgramRunner runner;
  StartFirstRun(runner);
  PressAll(runner, kKeepEveryField);
  ASSERT_TRUE(runner.RunUntilText(kTimeStandardText));
  runner.Press("\r");
  ASSERT_TRUE(runner.RunUntilText(kMenuText));
  // Comparing the optional itself makes a missing file a plain mismatch.
  EXPECT_EQ(SavedFile(runner), kDefaultFileText);
  // Time standard 2, the start-up value, as the menu names it.
  EXPECT_EQ(TrimRight(RowText(runner.Screen(), 11, 48, 74)), "Eastern Daylight Time");
}

TEST(SettingsEditor, TypedValuesAreSavedAndShownOnTheMenu) {
  ProgramRunner runner;
  StartFirstRun(runner);
  // Typed in lower case on purpose: the identification is turned into capitals on its way in.
  TypeText(runner, "jj smith/a.b.c./anytown us\r");
  // The new value on row 6 and the field offered again.
  EXPECT_EQ(TrimRight(RowText(runner.Screen(), 6)), "Current: JJ SMITH/A.B.C./ANYTOWN US");
  EXPECT_EQ(RowText(runner.Screen(), 25), Padded(Bar(70)));
  // Row 8 is where the wake-up heading would be, so a blank row shows that the editor has not
  // moved on yet.
  EXPECT_EQ(TrimRight(RowText(runner.Screen(), 8)), "");
  PressAll(runner, {"\r", "\r", "\r"});  // ident done, wake-up and set-up kept
  // The first Return takes the new dial string, and the second leaves the field, which is offered
  // again after a change.
  TypeText(runner, "ATDT9,1303\r\r");
  // The digits need no Return to take effect: "2" sets the port and the following Return leaves
  // it, "y" switches the delay on and Return leaves that screen, and "5" chooses the time standard
  // and ends the editor.
  PressAll(runner, {"2", "\r", "y", "\r", "5"});
  ASSERT_TRUE(runner.RunUntilText(kMenuText));
  // Strings are written in quotes and numbers bare, one item to a line. The comma in the dial
  // string stays inside its quotes and does not split the item. Three strings that the editor
  // never asks for, such as "PLS IDENTIFY", are written along with the rest.
  EXPECT_EQ(
      SavedFile(runner),
      "\"COM2:\"\r\n\"JJ SMITH/A.B.C./ANYTOWN US\"\r\n\"PLS IDENTIFY\"\r\n\"ATZ\"\r\n"
      "\"ATE1F1M1Q0V1S0=0\"\r\n\"ATDT9,1303\"\r\n\"CONNECT\"\r\n\"NO CARRIER\"\r\n5\r\n-1\r\n");
  const ScreenFrame& menu = runner.Screen();
  EXPECT_EQ(TrimRight(RowText(menu, 11, 48, 74)), "Mountain Standard Time");
  EXPECT_EQ(TrimRight(RowText(menu, 13, 48, 74)), "Modem Port COM2:");
  EXPECT_EQ(TrimRight(RowText(menu, 15, 48, 74)), "Dial Prefix ATDT9,1303");
  EXPECT_EQ(TrimRight(RowText(menu, 17, 48, 74)), "Countdown Delay ACTIVE");
}

// A digit takes effect at once; a path, or a name in /dev, is typed and
// taken with Return; a number that is no port sounds the bell.
TEST(SettingsEditor, PortDigitTakesEffectAtOnceAndAPathWithReturn) {
  ProgramRunner runner;
  StartFirstRun(runner);
  // Four Returns pass the text fields and stop at the port.
  PressAll(runner, std::vector<std::string>(4, "\r"));
  // One run takes the steps in order, so "3" with Return must leave the COM2 set just before it.
  // The paths also contain digits: the 1 that ends "/dev/ttyACM1" does not choose COM1, because a
  // digit takes effect at once just as the first key of an entry. Letters keep their case here,
  // unlike in the identification.
  const struct {
    std::string keys;
    const char* current;  // row 19
    int bells;
  } steps[] = {{"2", "Current: COM2:", 0},
               {"3\r", "Current: COM2:", 1},
               {"1", "Current: COM1:", 0},
               {"ttyUSB0\r", "Current: /dev/ttyUSB0", 0},
               {"/dev/serial/by-id/usb-X\r", "Current: /dev/serial/by-id/usb-X", 0},
               {"2", "Current: COM2:", 0},
               {"/dev/ttyACM1\r", "Current: /dev/ttyACM1", 0}};
  for (const auto& step : steps) {
    // The bell count runs on for the whole run, so each step is judged by the difference.
    const int bellsBefore = runner.Screen().bellCount;
    std::vector<std::string> keys;
    // One key press for each character, as a person would type it.
    for (char c : step.keys) keys.emplace_back(1, c);
    PressAll(runner, keys);
    EXPECT_EQ(TrimRight(RowText(runner.Screen(), 19)), step.current) << step.keys;
    EXPECT_EQ(runner.Screen().bellCount - bellsBefore, step.bells) << step.keys;
    // After each entry, taken or refused, the port field is offered again with its prompt and an
    // empty bar.
    EXPECT_EQ(RowText(runner.Screen(), 24), Padded(kPortPrompt)) << step.keys;
    EXPECT_EQ(RowText(runner.Screen(), 25), Padded(Bar(40))) << step.keys;
  }
  runner.Press("\r");
  EXPECT_TRUE(runner.RunUntilText("Does your Computer need 'Zero' seconds"));
  // The record holds the full path, including the "/dev/" that a bare name is given.
  EXPECT_EQ(runner.TheProgram().settings.record.portName, "/dev/ttyACM1");
}

// Esc and the extended keys that end an entry leave the value as it is and
// move on, in a text field and in the port field alike.
TEST(SettingsEditor, EscAndArrowKeysAreNoChange) {
  const struct {
    const char* what;
    int fieldsBefore;  // Returns before the field
    std::vector<std::string> keys;
    const char* nextHeading;
  } cases[] = {
      {"Esc in the identification", 0, {"\x1B"}, "MODEM WAKE-UP STRING"},
      {"typed, then Esc", 0, {"a", "b", "\x1B"}, "MODEM WAKE-UP STRING"},
      {"an arrow key in the wake-up string", 1, {"x", ExtendedKey(72)}, "MODEM SET-UP STRING"},
      {"F1 in the dial string", 3, {ExtendedKey(59)}, "COMMUNICATIONS PORT NUMBER"},
      {"Esc in the port", 4, {"\x1B"}, "Does your Computer need"},
      {"an arrow key in the port", 4, {ExtendedKey(80)}, "Does your Computer need"},
  };
  for (const auto& c : cases) {
    // A new program for each case, so no value typed in one can reach the file of another.
    ProgramRunner runner;
    StartFirstRun(runner);
    PressAll(runner, std::vector<std::string>(static_cast<std::size_t>(c.fieldsBefore), "\r"));
    PressAll(runner, c.keys);
    // A single ending key must be enough to reach the next field. Characters typed before it are
    // dropped, so the field is not offered again.
    EXPECT_TRUE(testing::ScreenShows(runner.Screen(), c.nextHeading)) << c.what;
    // Six moves lead from the first field to the time standards: five fields and the zero seconds
    // screen. The case itself makes one of them, which leaves 5 minus those made before. For the
    // dial string that is 3 + 1 + 2 = 6.
    PressAll(runner, std::vector<std::string>(static_cast<std::size_t>(5 - c.fieldsBefore), "\r"));
    ASSERT_TRUE(runner.RunUntilText(kTimeStandardText)) << c.what;
    runner.Press("\r");
    ASSERT_TRUE(runner.RunUntilText(kMenuText)) << c.what;
    // Equal to the start-up file, so nothing typed before the ending key was stored.
    EXPECT_EQ(SavedFile(runner), kDefaultFileText) << c.what;
  }
}

// Control characters typed into a value are written and read back as they
// were; a line feed, which would end the value inside the file, rings.
TEST(SettingsEditor, TypedControlCharactersSurviveTheFile) {
  ProgramRunner runner;
  StartFirstRun(runner);
  const int bellsBefore = runner.Screen().bellCount;
  // The line feed between "d" and "e" is refused and leaves no gap, so the value reads on as "DE".
  PressAll(runner, {"a", "\a", "b", "\x1C", "c", "\x1D", "d", "\n", "e", "\r"});
  EXPECT_EQ(runner.Screen().bellCount - bellsBefore,
            3);  // typed, the line feed refused, "Current:" row
  // Split into pieces because a hex escape in C++ swallows each hex digit that follows it: "\x1CC"
  // would be read as one escape and not as a control character and a C.
  const std::string typed =
      "A\aB\x1C"
      "C\x1D"
      "DE";
  EXPECT_EQ(runner.TheProgram().settings.record.identString, typed);
  // The identification is offered again after the change, so keeping each field starts from it
  // once more.
  PressAll(runner, kKeepEveryField);
  ASSERT_TRUE(runner.RunUntilText(kTimeStandardText));
  runner.Press("\r");
  ASSERT_TRUE(runner.RunUntilText(kMenuText));
  const std::string saved = SavedFile(runner).value_or("");
  EXPECT_TRUE(saved.starts_with("\"COM1:\"\r\n\"" + typed + "\"\r\n")) << saved;
  // The restart read the file again: the whole record came back.
  runner.TheProgram().settings.record.identString.clear();
  // Memory was cleared just before, so the value checked next can have come from the file alone.
  LoadSettings(runner.TheProgram());
  EXPECT_EQ(runner.TheProgram().settings.record.identString, typed);
  // Encoding the loaded record must give the same bytes, which covers the fields not checked one
  // by one.
  EXPECT_EQ(EncodeSettingsFile(runner.TheProgram().settings.record), saved);
}

TEST(SettingsEditor, MenuKeyRStartsFromTheFileAndKeepsMemoryWhenItIsGone) {
  for (const bool fileRemoved : {false, true}) {
    ProgramRunner runner;
    SettingsRecord settings = DefaultSettings();
    settings.identString = "OLD/X/Y";
    // With a complete file in place before the start, the program goes straight to the menu and
    // skips the missing-settings screen.
    runner.PutSettingsFile(settings);
    ASSERT_TRUE(runner.RunUntilText(kMenuText));
    // Now file and memory differ, and the value offered on row 6 tells which of the two the editor
    // started from.
    runner.TheProgram().settings.record.identString = "IN MEMORY";
    // Removed after the start, so the program has its settings in memory but finds no file when R
    // is pressed.
    if (fileRemoved) runner.World().files.Remove(kSettingsFileName);
    runner.Press("r");
    ASSERT_TRUE(runner.RunUntilText(kIdentHeading)) << fileRemoved;
    EXPECT_EQ(TrimRight(RowText(runner.Screen(), 6)),
              fileRemoved ? "Current: IN MEMORY" : "Current: OLD/X/Y");
    // Entered from the menu, whose frame hides the cursor, it stays hidden.
    EXPECT_FALSE(runner.Screen().cursorVisible);
    PressAll(runner, kKeepEveryField);
    runner.Press("\r");
    ASSERT_TRUE(runner.RunUntilText(kMenuText));
    // The quotes in the search text make it match a whole item and not part of a longer value.
    EXPECT_NE(SavedFile(runner)->find(fileRemoved ? "\"IN MEMORY\"" : "\"OLD/X/Y\""),
              std::string::npos);
  }
}

TEST(SettingsEditor, FileCutShortIsDeletedAndItsValuesAreOffered) {
  ProgramRunner runner;
  // All eight strings are there, but the two numbers that should follow are not, so reading runs
  // out after the last string.
  runner.World().files.Put(kSettingsFileName,
                           "\"COM2:\"\r\n\"A/B/C\"\r\n\"P\"\r\n\"W\"\r\n\"S\"\r\n"
                           "\"D\"\r\n\"C\"\r\n\"N\"\r\n");
  ASSERT_TRUE(runner.RunUntilText(kMissingScreenText));
  // The file is already gone when the missing-settings screen appears, before anything is edited.
  EXPECT_EQ(SavedFile(runner), std::nullopt);
  runner.Press("\r");
  ASSERT_TRUE(runner.RunUntilText(kIdentHeading));
  EXPECT_EQ(TrimRight(RowText(runner.Screen(), 6)), "Current: A/B/C");
  // Four Returns bring up the remaining fields on the same screen, so their values can be read
  // together.
  PressAll(runner, std::vector<std::string>(4, "\r"));
  EXPECT_EQ(TrimRight(RowText(runner.Screen(), 9)), "Current: W");
  EXPECT_EQ(TrimRight(RowText(runner.Screen(), 12)), "Current: S");
  EXPECT_EQ(TrimRight(RowText(runner.Screen(), 16)), "Current: D");
  EXPECT_EQ(TrimRight(RowText(runner.Screen(), 19)), "Current: COM2:");
  PressAll(runner, {"\r", "\r"});
  ASSERT_TRUE(runner.RunUntilText(kTimeStandardText));
  runner.Press("\r");
  ASSERT_TRUE(runner.RunUntilText(kMenuText));
  // What was read before the file ran out is kept, including "P", "C" and "N", which no screen
  // shows. The two missing numbers get their start-up values, 2 and 0.
  EXPECT_EQ(SavedFile(runner),
            "\"COM2:\"\r\n\"A/B/C\"\r\n\"P\"\r\n\"W\"\r\n\"S\"\r\n\"D\"\r\n\"C\"\r\n\"N\"\r\n"
            "2\r\n0\r\n");
}

// A save that fails keeps the old file and the edits: the copy chosen is
// what the program goes on with.
TEST(SettingsEditor, FailedSaveKeepsTheOldFileAndGoesOnWithTheCopy) {
  ProgramRunner runner;
  SettingsRecord settings = DefaultSettings();
  settings.identString = "OLD/X/Y";
  runner.PutSettingsFile(settings);
  // The folder in which the copy is expected further down.
  runner.TheProgram().settings.place.stateFolder = "state/horodial";
  const std::string oldFile = SavedFile(runner).value_or("");
  ASSERT_TRUE(runner.RunUntilText(kMenuText));
  runner.Press("r");
  ASSERT_TRUE(runner.RunUntilText(kIdentHeading));
  TypeText(runner, "NEW\r");
  PressAll(runner, kKeepEveryField);
  ASSERT_TRUE(runner.RunUntilText(kTimeStandardText));
  // Set just before the save, so that loading and editing run as usual and the writing alone
  // fails.
  runner.World().files.FailWritesTo(kSettingsFileName, failure::kPermissionDenied);
  // Chooses time standard 4 and starts the save at once, without Return.
  runner.Press("4");
  ASSERT_TRUE(runner.RunUntilText("Settings not saved: Permission denied"));
  // Takes the offer to save a copy, after which the program goes on to the menu.
  runner.Press("s");
  ASSERT_TRUE(runner.RunUntilText(kMenuText));
  EXPECT_EQ(SavedFile(runner), oldFile);
  const std::optional<std::string> copy = runner.World().files.Contents("state/horodial/HD340.DAT");
  ASSERT_TRUE(copy.has_value());
  // The copy is read with the same item reader as a settings file, so it must be in the same
  // format to give these values.
  StringByteSource source(*copy);
  SettingsItemReader reader(source);
  SettingsRecord read;
  ReadSettingsItems(reader, read);
  EXPECT_EQ(read.identString, "NEW");
  EXPECT_EQ(read.timeStandard, 4);
  EXPECT_EQ(runner.TheProgram().settings.record.identString, "NEW");
}

// An open serial line stays on its port: a new port number is saved and
// shown, and used from the next opening after the line was closed. Here
// only COM1 has a modem.
TEST(SettingsEditor, ChangedPortIsSavedButAnOpenLineStaysOnItsPort) {
  // From the menu the line is already open on COM1, so the menu comes back showing the new port.
  // On a first run nothing is open yet: the program opens COM2, finds no modem and says so.
  const struct {
    bool fromMenu;
    const char* after;
  } cases[] = {{true, "Modem Port COM2:"}, {false, "MODEM NOT RESPONDING"}};
  for (const auto& c : cases) {
    ProgramRunner runner;
    sim::EmulatedSerialPorts onlyCom1(runner.World().time, sim::EmulatedPortSetup::Modem());
    runner.World().serial.PlugIn(onlyCom1);
    if (c.fromMenu) {
      runner.PutDefaultSettingsFile();
      ASSERT_TRUE(runner.RunUntilText(kMenuText));
      runner.Press("r");
      ASSERT_TRUE(runner.RunUntilText(kIdentHeading));
    } else {
      StartFirstRun(runner);
    }
    // Four Returns reach the port, "2" changes it, and the last two leave the port and the zero
    // seconds screen.
    PressAll(runner, {"\r", "\r", "\r", "\r", "2", "\r", "\r"});
    ASSERT_TRUE(runner.RunUntilText(kTimeStandardText));
    runner.Press("\r");
    EXPECT_TRUE(runner.RunUntilText(c.after)) << c.after;
    // The first item with its quotes and line end is 9 characters: 5 for COM2:, 2 quotes and 2 for
    // the line end. It is checked in both cases, so the new port is in the file even when the
    // modem does not answer.
    EXPECT_EQ(SavedFile(runner)->substr(0, 9), "\"COM2:\"\r\n");
  }
}

}  // namespace
}  // namespace horodial
