// The line editor on its own: the entry rows, the keys of an entry, and
// blanking a field's row.

#include "editor/line_editor.h"

#include <gtest/gtest.h>

#include "base/ascii_text.h"
#include "platform/sim/sim_world.h"
#include "screen/console.h"
#include "screen/drawing.h"
#include "settings/settings_record.h"
#include "support/row_text.h"

namespace horodial {
namespace {

using testing::RowText;

// Fills the part of an entry row that has not been typed over.
constexpr char kBar = '\xB2';
const std::string kBlanks79(79, ' ');

std::string Bar(int length) { return std::string(static_cast<std::size_t>(length), kBar); }

// A plain text field: small letters come back as capitals, and Return ends the entry.
FieldDescriptor TextField(std::int16_t maxLength) {
  return {maxLength, "Enter new string..(Return for no change)", EditCharSet(), kTrue, kFalse, ""};
}

// Takes 1 or 2 without waiting for Return while its singleKey flag is set.
FieldDescriptor PortField() {
  return {1, "Enter new number 1 or 2 ..(Return for no change)", "12", kFalse, kTrue, ""};
}

// The port field as the editor has it: a digit at once, or a typed path.
FieldDescriptor PortOrPathField() {
  // The last string names the keys that end the entry when typed first. Both digits are in the
  // allowed set too, so a path such as /dev/ttyS1 can still contain them.
  return {40,     "port", "/abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789._-",
          kFalse, kTrue,  "12"};
}

// The members are built in the order they are declared, and that order is needed: the platform
// comes from the world and the console from the platform.
class LineEditorTest : public ::testing::Test {
 protected:
  LineEditorTest() : platform(world.platform()), console(platform) {
    console.screen.SetWindowWhole();
  }

  // Presses the keys, then reads one entry into the field's bar.
  std::string Enter(FieldDescriptor& field, const std::vector<std::string>& keys) {
    // The keys are queued before the read begins, so the list must hold one that ends the entry;
    // otherwise the read would run out of keys.
    for (const std::string& key : keys) world.keyboard.Press(key);
    PrepareInputField(console, field);
    // The bell count is taken after the rows are prepared, so Bells counts just the rings of the
    // entry itself.
    bellsBefore = console.screen.Frame().bellCount;
    return ReadFieldInput(console, field);
  }
  int Bells() { return console.screen.Frame().bellCount - bellsBefore; }

  sim::SimWorld world;
  Platform platform;
  Console console;
  int bellsBefore = 0;
};

// One key for each character. Arrow and other extended keys do not fit this and are listed whole
// through ExtendedKey.
std::vector<std::string> Keys(std::string_view typed) {
  std::vector<std::string> keys;
  for (char c : typed) keys.emplace_back(1, c);
  return keys;
}

TEST_F(LineEditorTest, PreparedRowsShowThePromptAndTheBarWithTheCursorOnIt) {
  // The bar is expected in the colour set here, which the check of the cell at row 25, column 1
  // confirms.
  console.screen.SetColour(14, 1);
  // Both rows are filled with x so that what is left shows how far the clearing goes: the x in
  // column 80 must survive. For the prompt row that is 40 characters of prompt, 39 blanks and the
  // x.
  PrintAt(console.screen, 24, 1, std::string(80, 'x'));
  PrintAt(console.screen, 25, 1, std::string(80, 'x'));
  const FieldDescriptor field = TextField(40);
  PrepareInputField(console, field);
  const ScreenFrame& frame = console.screen.Frame();
  EXPECT_EQ(RowText(frame, 24),
            "Enter new string..(Return for no change)" + std::string(39, ' ') + "x");
  EXPECT_EQ(RowText(frame, 25), Bar(40) + std::string(39, ' ') + "x");
  EXPECT_EQ(frame.At(25, 1), (Cell{0xB2, 14, 1}));
  EXPECT_EQ(frame.cursorRow, 25);
  EXPECT_EQ(frame.cursorColumn, 1);
}

TEST_F(LineEditorTest, KeysOfAnEntry) {
  struct Case {
    const char* what;
    std::int16_t maxLength;
    std::vector<std::string> keys;
    std::string result;
    int bells;
    // The parts add up to 79 cells: typed text, what remains of the bar, then blanks, as in 8 + 62
    // + 9 for "JJ SMITH" in a field of 70.
    std::string barRow;  // columns 1-79 of row 25 afterwards
  };
  const std::string name70(70, 'Q');
  // One key more than the field holds: 70 are stored as capitals and the 71st rings.
  std::vector<std::string> keys71 = Keys(std::string(71, 'q'));
  keys71.push_back("\r");
  std::vector<std::string> keys41 = Keys(std::string(41, 'Z'));
  keys41.push_back("\r");
  // An ending key replaces the result but not the screen: A, B, Esc returns Esc alone while AB
  // stays in the bar. Scan codes 17 and 83 end an entry where 16 and 84 ring, which pins both ends
  // of the accepted range.
  const Case cases[] = {
      {"small letters are raised", 70, Keys("jj smith\r"), "JJ SMITH", 0,
       "JJ SMITH" + Bar(62) + std::string(9, ' ')},
      {"Return alone", 40, {"\r"}, "", 0, Bar(40) + std::string(39, ' ')},
      {"the 71st key rings and is not stored", 70, keys71, name70, 1, name70 + std::string(9, ' ')},
      {"the 41st key rings and is not stored", 40, keys41, std::string(40, 'Z'), 1,
       std::string(40, 'Z') + std::string(39, ' ')},
      {"Backspace takes the last key and restores the bar", 40, Keys("AB\bC\r"), "AC", 0,
       "AC" + Bar(38) + std::string(39, ' ')},
      {"Backspace on an empty field rings", 40, Keys("\b\bA\r"), "A", 2,
       "A" + Bar(39) + std::string(39, ' ')},
      {"a double quote rings", 40, Keys("A\"B\r"), "AB", 1, "AB" + Bar(38) + std::string(39, ' ')},
      {"keys outside the set ring", 40, Keys("|~`\r"), "", 3, Bar(40) + std::string(39, ' ')},
      {"Esc ends the entry as itself",
       40,
       {"A", "B", "\x1B"},
       "\x1B",
       0,
       "AB" + Bar(38) + std::string(39, ' ')},
      {"an arrow key ends the entry as itself",
       40,
       {"A", ExtendedKey(72)},
       ExtendedKey(72),
       0,
       "A" + Bar(39) + std::string(39, ' ')},
      {"scan code 17 ends the entry",
       40,
       {ExtendedKey(17)},
       ExtendedKey(17),
       0,
       Bar(40) + std::string(39, ' ')},
      {"scan code 83 ends the entry",
       40,
       {ExtendedKey(83)},
       ExtendedKey(83),
       0,
       Bar(40) + std::string(39, ' ')},
      {"scan codes 16 and 84 ring",
       40,
       {ExtendedKey(16), ExtendedKey(84), "\r"},
       "",
       2,
       Bar(40) + std::string(39, ' ')},
  };
  for (const Case& c : cases) {
    // The cases share one keyboard, so a key left unread by one case would become the first key of
    // the next.
    world.keyboard.DiscardTypeAhead();
    FieldDescriptor field = TextField(c.maxLength);
    EXPECT_EQ(Enter(field, c.keys), c.result) << c.what;
    EXPECT_EQ(Bells(), c.bells) << c.what;
    EXPECT_EQ(RowText(console.screen.Frame(), 25, 1, 79), c.barRow) << c.what;
  }
}

// A, B and C fill columns 1 to 3; two Backspaces take C and B, which leaves the cursor in column
// 2, and Return does not move it.
TEST_F(LineEditorTest, BackspaceLeavesTheCursorWhereTheRemovedKeyWas) {
  FieldDescriptor field = TextField(40);
  EXPECT_EQ(Enter(field, Keys("ABC\b\b\r")), "A");
  EXPECT_EQ(console.screen.Frame().cursorColumn, 2);
}

TEST_F(LineEditorTest, TypedControlCharactersAreKeptAndActOnTheScreen) {
  // Bell rings, cursor right skips a bar cell, cursor left steps back so the
  // next key covers the one before.
  FieldDescriptor field = TextField(40);
  // The literals are split because C and D are hex digits: written together, "\x1C" and the C
  // after it would be read as one escape.
  EXPECT_EQ(Enter(field, Keys("A\aB\x1C"
                              "C\x1D"
                              "D\r")),
            "A\aB\x1C"
            "C\x1D"
            "D");
  EXPECT_EQ(Bells(), 1);
  // A and B take columns 1 and 2, cursor right skips column 3, and C lands in column 4. Cursor
  // left goes back to column 4, where D covers C, although the result still holds both letters and
  // the control characters.
  EXPECT_EQ(RowText(console.screen.Frame(), 25, 1, 6),
            "AB\xB2"
            "D\xB2\xB2");
}

TEST_F(LineEditorTest, PortFieldTakesOneDigitAtOnceWithoutEcho) {
  struct Case {
    std::vector<std::string> keys;
    std::string result;
    int bells;
  };
  const Case cases[] = {
      {{"1"}, "1", 0}, {{"2"}, "2", 0},       {{"3", "\r"}, "", 1},
      {{"\r"}, "", 0}, {{"\x1B"}, "\x1B", 0},
  };
  for (const Case& c : cases) {
    world.keyboard.DiscardTypeAhead();
    // Built anew for each case: an entry leaves singleKey cleared, so a used descriptor would wait
    // for Return on the next digit.
    FieldDescriptor field = PortField();
    EXPECT_EQ(Enter(field, c.keys), c.result) << c.keys.front();
    EXPECT_EQ(Bells(), c.bells) << c.keys.front();
    // The first cell still shows the bar, which is how the missing echo is seen.
    EXPECT_EQ(console.screen.Frame().At(25, 1).ch, 0xB2) << c.keys.front();
    EXPECT_EQ(field.singleKey, kFalse) << c.keys.front();
  }
}

// The single keys end the entry only as its first key; later they are typed
// like any other.
TEST_F(LineEditorTest, SingleKeysEndTheEntryOnlyWhenTypedFirst) {
  struct Case {
    std::string typed;
    std::string result;
    std::string bar;  // the bar's first cells afterwards
  };
  // The 1 in ttyS1 and the 2 in ttyUSB2 come later in the entry, so they are stored and Return is
  // needed. A 3 is allowed but is not a single key, so it is echoed and waits for Return as well.
  const Case cases[] = {
      {"1", "1", "\xB2\xB2"},
      {"2", "2", "\xB2\xB2"},
      {"/dev/ttyS1\r", "/dev/ttyS1", "/dev/ttyS1\xB2"},
      {"ttyUSB2\r", "ttyUSB2", "ttyUSB2\xB2"},
      {"3\r", "3", "3\xB2"},
  };
  for (const Case& c : cases) {
    world.keyboard.DiscardTypeAhead();
    FieldDescriptor field = PortOrPathField();
    EXPECT_EQ(Enter(field, Keys(c.typed)), c.result) << c.typed;
    // Compares one bar cell beyond the typed text, so a stray extra character would show.
    EXPECT_EQ(RowText(console.screen.Frame(), 25, 1, static_cast<int>(c.bar.size())), c.bar)
        << c.typed;
    EXPECT_EQ(field.singleKey, kFalse) << c.typed;
  }
}

TEST_F(LineEditorTest, WithoutTheSingleKeyFlagAOneKeyFieldWaitsForReturn) {
  FieldDescriptor field = PortField();
  field.singleKey = kFalse;
  // The 1 fills the one-character field, the 2 rings although it is in the allowed set, and Return
  // then ends the entry with "1".
  EXPECT_EQ(Enter(field, Keys("12\r")), "1");
  EXPECT_EQ(Bells(), 1);
  EXPECT_EQ(console.screen.Frame().At(25, 1).ch, '1');
}

TEST_F(LineEditorTest, ClearFieldRowBlanksColumnsOneTo79AndHomesTheCursor) {
  PrintAt(console.screen, 6, 1, std::string(80, 'x'));
  // The cursor is sent elsewhere first, so finding it at row 6, column 1 afterwards is the work of
  // ClearFieldRow.
  console.screen.MoveTo(20, 30);
  ClearFieldRow(console, 6);
  const ScreenFrame& frame = console.screen.Frame();
  EXPECT_EQ(RowText(frame, 6), kBlanks79 + "x");
  EXPECT_EQ(frame.cursorRow, 6);
  EXPECT_EQ(frame.cursorColumn, 1);
}

TEST(IsEndingKey, TellsEndingKeysFromTypedText) {
  EXPECT_TRUE(IsEndingKey("\x1B"));
  EXPECT_TRUE(IsEndingKey(ExtendedKey(72)));
  // Return alone gives an empty result, so this must not be taken for an ending key.
  EXPECT_FALSE(IsEndingKey(""));
  EXPECT_FALSE(IsEndingKey("AB"));
  // An extended key is not enough by itself: scan code 133 lies outside the range that ends an
  // entry.
  EXPECT_FALSE(IsEndingKey(ExtendedKey(133)));
}

}  // namespace
}  // namespace horodial
