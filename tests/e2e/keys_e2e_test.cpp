// Keys typed on a real terminal reach the program in their DOS forms: one
// character, or 0 and the PC scan code. `horodial --show-keys` prints the
// codes of each key on a line of its own, below its one-line heading.

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>
#include <string>
#include <vector>

#include "key_viewer_reading.h"
#include "program_run.h"
#include "pty_screen.h"

namespace horodial::e2e {
namespace {

// A lone Esc must not wait for the rest of an escape sequence that never
// comes; ncurses' own default would hold it for a whole second.
constexpr Millis kLoneEscLimit{500};

class ShowKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(pty_.WaitForText(kShowKeysHeading, kStartTimeout)) << pty_.ScreenText();
  }

  std::string Line(int row) const { return TrimRight(pty_.RowText(row)); }
  bool LineShows(int row) const { return !Line(row).empty(); }

  // Types one key and waits for the line it makes.
  bool TypeKey(const std::string& bytes, int row) {
    pty_.Type(bytes);
    return pty_.WaitUntil([&] { return LineShows(row); }, kReactTimeout);
  }

  ProgramRun run_{{"--show-keys"}};
  PtyScreen& pty_ = run_.pty;
};

// Esc then the character, as a terminal sends Alt with it.
std::string Alt(const char* character) { return std::string("\x1b") + character; }

struct KeyCase {
  std::string name;
  std::string bytes;
  std::string codes;
};

// Names the case and shows its bytes escaped, instead of a raw dump.
void PrintTo(const KeyCase& key, std::ostream* out) {
  *out << key.name << " (";
  for (const char c : key.bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x20 && byte < 0x7F) {
      *out << c;
    } else {
      *out << "\\x" << std::hex << static_cast<int>(byte) << std::dec;
    }
  }
  *out << ")";
}

class KeyFormTest : public ShowKeysTest, public ::testing::WithParamInterface<KeyCase> {};

// Each key is followed by a plain "z" once its line shows: the key must make
// exactly one line, with nothing of its sequence left over for the next key.
TEST_P(KeyFormTest, MakesOneLineWithItsCodes) {
  const KeyCase& key = GetParam();
  ASSERT_TRUE(TypeKey(key.bytes, 2)) << pty_.ScreenText();
  ASSERT_TRUE(TypeKey("z", 3)) << pty_.ScreenText();
  EXPECT_EQ(Line(2), key.codes);
  EXPECT_EQ(Line(3), "122");
  EXPECT_EQ(Line(4), "");
}

INSTANTIATE_TEST_SUITE_P(
    PlainCharacters, KeyFormTest,
    ::testing::Values(KeyCase{"LowerA", "a", "97"}, KeyCase{"UpperZ", "Z", "90"},
                      KeyCase{"Digit", "7", "55"}, KeyCase{"Space", " ", "32"},
                      KeyCase{"Enter", "\r", "13"}, KeyCase{"Tab", "\t", "9"},
                      KeyCase{"BackspaceDel", "\x7f", "8"}, KeyCase{"BackspaceCtrlH", "\x08", "8"},
                      KeyCase{"CtrlS", "\x13", "19"}, KeyCase{"CtrlQ", "\x11", "17"}),
    [](const auto& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    FunctionKeys, KeyFormTest,
    ::testing::Values(KeyCase{"F1", "\x1bOP", "0 59"}, KeyCase{"F2", "\x1bOQ", "0 60"},
                      KeyCase{"F5", "\x1b[15~", "0 63"}, KeyCase{"F10", "\x1b[21~", "0 68"},
                      KeyCase{"F11", "\x1b[23~", "0 133"}, KeyCase{"F12", "\x1b[24~", "0 134"},
                      KeyCase{"ShiftTab", "\x1b[Z", "0 15"}),
    [](const auto& info) { return info.param.name; });

// Both the normal and the application cursor-key forms: which one a
// terminal sends depends on the mode it was left in.
INSTANTIATE_TEST_SUITE_P(
    CursorKeys, KeyFormTest,
    ::testing::Values(KeyCase{"Up", "\x1b[A", "0 72"}, KeyCase{"Down", "\x1b[B", "0 80"},
                      KeyCase{"Right", "\x1b[C", "0 77"}, KeyCase{"Left", "\x1b[D", "0 75"},
                      KeyCase{"UpApp", "\x1bOA", "0 72"}, KeyCase{"DownApp", "\x1bOB", "0 80"},
                      KeyCase{"RightApp", "\x1bOC", "0 77"}, KeyCase{"LeftApp", "\x1bOD", "0 75"}),
    [](const auto& info) { return info.param.name; });

INSTANTIATE_TEST_SUITE_P(
    EditingKeys, KeyFormTest,
    ::testing::Values(KeyCase{"Home", "\x1b[H", "0 71"}, KeyCase{"HomeApp", "\x1bOH", "0 71"},
                      KeyCase{"HomeVt", "\x1b[1~", "0 71"}, KeyCase{"End", "\x1b[F", "0 79"},
                      KeyCase{"EndApp", "\x1bOF", "0 79"}, KeyCase{"EndVt", "\x1b[4~", "0 79"},
                      KeyCase{"PageUp", "\x1b[5~", "0 73"}, KeyCase{"PageDown", "\x1b[6~", "0 81"},
                      KeyCase{"Insert", "\x1b[2~", "0 82"}, KeyCase{"Delete", "\x1b[3~", "0 83"}),
    [](const auto& info) { return info.param.name; });

// Alt as an Esc prefix, and as xterm's eight-bit input (Alt-c as U+00E3).
INSTANTIATE_TEST_SUITE_P(AltKeys, KeyFormTest,
                         ::testing::Values(KeyCase{"AltCEsc", Alt("c"), "0 46"},
                                           KeyCase{"AltCEightBit", "\xc3\xa3", "0 46"},
                                           KeyCase{"AltQEsc", Alt("q"), "0 16"},
                                           KeyCase{"AltAEsc", Alt("a"), "0 30"},
                                           KeyCase{"AltMEsc", Alt("m"), "0 50"},
                                           KeyCase{"Alt1Esc", Alt("1"), "0 120"}),
                         [](const auto& info) { return info.param.name; });

TEST_F(ShowKeysTest, LoneEscShowsAtOnce) {
  const auto start = std::chrono::steady_clock::now();
  ASSERT_TRUE(TypeKey("\x1b", 2)) << pty_.ScreenText();
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_EQ(Line(2), "27");
  EXPECT_LT(elapsed, kLoneEscLimit);
}

TEST_F(ShowKeysTest, KeysArrivingTogetherStaySeparate) {
  pty_.Type("a\x1b[Bb\x1bOP\r");
  ASSERT_TRUE(pty_.WaitUntil([&] { return LineShows(6); }, kReactTimeout)) << pty_.ScreenText();
  const std::vector<std::string> expected{"97", "0 80", "98", "0 59", "13"};
  for (int i = 0; i < static_cast<int>(expected.size()); ++i) EXPECT_EQ(Line(2 + i), expected[i]);
  EXPECT_EQ(Line(7), "");
}

}  // namespace
}  // namespace horodial::e2e
