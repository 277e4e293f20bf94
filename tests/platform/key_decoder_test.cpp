/*
 * Checks which DOS key DecodeKey makes of terminal input: curses key names, single characters, and
 * escape sequences that arrive byte by byte. A key is one code page 437 character, or a zero byte
 * followed by a scan code; an empty string means the input made no key. DecodeKey gets the first
 * event and the source, so it can read on through a sequence and push back an event that belongs
 * to the next key. ScriptedInput is that source, a queue whose state after one call decides what
 * the next call sees.
 */
#include "platform/posix/key_decoder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "support/case_name.h"

namespace horodial::posix {
namespace {

// The braces build a string of two characters; a literal that starts with a zero byte would give
// an empty one. Codes above 127 keep their byte through the cast: 133 is stored as 0x85.
std::string Ext(int scanCode) { return std::string{'\0', static_cast<char>(scanCode)}; }

InputEvent Ch(char32_t c) { return InputEvent::Character(c); }
InputEvent Key(std::string name) { return InputEvent::Special(std::move(name)); }

// Events as the terminal delivered them, read one key at a time.
class ScriptedInput : public InputSource {
 public:
  explicit ScriptedInput(std::vector<InputEvent> events) : events_(events.begin(), events.end()) {}
  // An empty queue means that nothing more is waiting right now, which is how a lone Esc differs
  // from the start of a sequence.
  std::optional<InputEvent> ReadNow() override {
    if (events_.empty()) return std::nullopt;
    InputEvent next = events_.front();
    events_.pop_front();
    return next;
  }
  // Goes to the front, so the event is read again before those that came after it.
  void PushBack(InputEvent event) override { events_.push_front(std::move(event)); }

  // Every key the events make, "" for those that make none.
  std::vector<std::string> DecodeAll() {
    // One turn of the loop may use up several events, since DecodeKey reads on from this same
    // queue.
    std::vector<std::string> keys;
    while (std::optional<InputEvent> first = ReadNow()) keys.push_back(DecodeKey(*first, *this));
    return keys;
  }

 private:
  std::deque<InputEvent> events_;
};

struct NamedKeyCase {
  std::string name;
  std::string key;
};

class NamedKeyTest : public ::testing::TestWithParam<NamedKeyCase> {};

TEST_P(NamedKeyTest, GivesTheDosKey) {
  // Has no events, so the name alone must be enough to decode the key.
  ScriptedInput none({});
  EXPECT_EQ(DecodeKey(Key(GetParam().name), none), GetParam().key);
}

// The numbers run in groups of twelve: 1 to 12 plain, 13 to 24 with Shift, 25 to 36 with Ctrl, 49
// to 60 with Alt. KEY_F(34) is thus Ctrl with F10 (34 - 24), and as Ctrl-F1 is 94 it gives 94 + 9
// = 103. Number 40, between the Ctrl and Alt groups, gives no key, nor do 0 and 61 outside them.
INSTANTIATE_TEST_SUITE_P(
    FunctionKeys, NamedKeyTest,
    ::testing::Values(NamedKeyCase{"KEY_F(1)", Ext(59)}, NamedKeyCase{"KEY_F(10)", Ext(68)},
                      NamedKeyCase{"KEY_F(11)", Ext(133)}, NamedKeyCase{"KEY_F(12)", Ext(134)},
                      NamedKeyCase{"KEY_F(13)", Ext(84)}, NamedKeyCase{"KEY_F(22)", Ext(93)},
                      NamedKeyCase{"KEY_F(25)", Ext(94)}, NamedKeyCase{"KEY_F(34)", Ext(103)},
                      NamedKeyCase{"KEY_F(49)", Ext(104)}, NamedKeyCase{"KEY_F(58)", Ext(113)},
                      NamedKeyCase{"KEY_F(40)", ""}, NamedKeyCase{"KEY_F(0)", ""},
                      NamedKeyCase{"KEY_F(61)", ""}),
    horodial::testing::TextName<&NamedKeyCase::name>{});

// Shift-Left gives the same 75 as Left, while Shift-Tab has a code of its own, 15. Mouse and
// resize events arrive through the same input but type nothing.
INSTANTIATE_TEST_SUITE_P(
    CursorPad, NamedKeyTest,
    ::testing::Values(NamedKeyCase{"KEY_HOME", Ext(71)}, NamedKeyCase{"KEY_UP", Ext(72)},
                      NamedKeyCase{"KEY_PPAGE", Ext(73)}, NamedKeyCase{"KEY_LEFT", Ext(75)},
                      NamedKeyCase{"KEY_RIGHT", Ext(77)}, NamedKeyCase{"KEY_END", Ext(79)},
                      NamedKeyCase{"KEY_DOWN", Ext(80)}, NamedKeyCase{"KEY_NPAGE", Ext(81)},
                      NamedKeyCase{"KEY_IC", Ext(82)}, NamedKeyCase{"KEY_DC", Ext(83)},
                      NamedKeyCase{"KEY_BTAB", Ext(15)}, NamedKeyCase{"KEY_ENTER", "\r"},
                      NamedKeyCase{"KEY_BACKSPACE", "\b"}, NamedKeyCase{"KEY_SLEFT", Ext(75)},
                      NamedKeyCase{"kb3", Ext(77)}, NamedKeyCase{"kpADD", "+"},
                      NamedKeyCase{"KEY_MOUSE", ""}, NamedKeyCase{"KEY_RESIZE", ""}),
    horodial::testing::TextName<&NamedKeyCase::name>{});

// The digit at the end is one more than the sum of 1 for Shift, 2 for Alt and 4 for Ctrl. Shift
// adds nothing here: kRIT6 gives the 116 of kRIT5, and kDN2 the plain 80. Ctrl with Alt (kRIT7)
// and an unknown name give no key.
INSTANTIATE_TEST_SUITE_P(
    ModifiedCursorPad, NamedKeyTest,
    ::testing::Values(NamedKeyCase{"kLFT5", Ext(115)}, NamedKeyCase{"kRIT5", Ext(116)},
                      NamedKeyCase{"kEND5", Ext(117)}, NamedKeyCase{"kNXT5", Ext(118)},
                      NamedKeyCase{"kHOM5", Ext(119)}, NamedKeyCase{"kPRV5", Ext(132)},
                      NamedKeyCase{"kUP5", Ext(141)}, NamedKeyCase{"kDN5", Ext(145)},
                      NamedKeyCase{"kUP3", Ext(152)}, NamedKeyCase{"kLFT3", Ext(155)},
                      NamedKeyCase{"kRIT3", Ext(157)}, NamedKeyCase{"kDN3", Ext(160)},
                      NamedKeyCase{"kHOM3", Ext(151)}, NamedKeyCase{"kEND3", Ext(159)},
                      NamedKeyCase{"kPRV3", Ext(153)}, NamedKeyCase{"kNXT3", Ext(161)},
                      NamedKeyCase{"kRIT6", Ext(116)}, NamedKeyCase{"kDN2", Ext(80)},
                      NamedKeyCase{"kRIT7", ""}, NamedKeyCase{"kXYZ5", ""}),
    horodial::testing::TextName<&NamedKeyCase::name>{});

struct SequenceCase {
  std::string what;
  std::vector<InputEvent> events;
  // One entry for each DecodeKey call, so a swallowed sequence shows up as an empty string.
  std::vector<std::string> keys;
};

class SequenceTest : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(SequenceTest, GivesTheseKeys) {
  ScriptedInput input(GetParam().events);
  EXPECT_EQ(input.DecodeAll(), GetParam().keys) << GetParam().what;
}

const std::string kEsc = "\x1b";

// Both 127 and 8 become backspace, as terminals differ in what that key sends. A zero can't be
// passed on as it is, because it marks an extended key, so it turns into scan code 3. Other
// characters go from Unicode to code page 437; one that is not in it gives no key and leaves the
// next one alone.
INSTANTIATE_TEST_SUITE_P(Characters, SequenceTest,
                         ::testing::Values(SequenceCase{"letter", {Ch('a')}, {"a"}},
                                           SequenceCase{"enter", {Ch('\r')}, {"\r"}},
                                           SequenceCase{"delete is backspace", {Ch(127)}, {"\b"}},
                                           SequenceCase{"ctrl-h is backspace", {Ch(8)}, {"\b"}},
                                           SequenceCase{"ctrl-at", {Ch(0)}, {Ext(3)}},
                                           SequenceCase{"cp437 letter", {Ch(U'ü')}, {"\x81"}},
                                           SequenceCase{"box glyph", {Ch(U'═')}, {"\xCD"}},
                                           SequenceCase{
                                               "not in cp437", {Ch(U'€'), Ch('x')}, {"", "x"}}),
                         horodial::testing::TextName<&SequenceCase::what>{});

// Some terminals send Alt by setting the top bit: 0xE3 - 0x80 is 0x63, a c, so Alt-C. The same
// values are also Latin-1 characters, so the cases sit at the edges: 0xE1 and 0xFA are still Alt
// with a and z, but 0xE0 and 0xFB next to them stay letters, and 0xBA just after Alt-9 stays a
// sign.
INSTANTIATE_TEST_SUITE_P(
    EightBitAlt, SequenceTest,
    ::testing::Values(SequenceCase{"alt-c", {Ch(0xE3)}, {Ext(46)}},
                      SequenceCase{"alt-a lowest", {Ch(0xE1)}, {Ext(30)}},
                      SequenceCase{"alt-z highest", {Ch(0xFA)}, {Ext(44)}},
                      SequenceCase{"alt-shift-a", {Ch(0xC1)}, {Ext(30)}},
                      SequenceCase{"alt-shift-z", {Ch(0xDA)}, {Ext(44)}},
                      SequenceCase{"alt-0", {Ch(0xB0)}, {Ext(129)}},
                      SequenceCase{"alt-9", {Ch(0xB9)}, {Ext(128)}},
                      SequenceCase{"a grave is a letter", {Ch(0xE0)}, {"\x85"}},
                      SequenceCase{"u circumflex is a letter", {Ch(0xFB)}, {"\x96"}},
                      SequenceCase{"masculine ordinal", {Ch(0xBA)}, {"\xA7"}}),
    horodial::testing::TextName<&SequenceCase::what>{});

// Esc with an ASCII letter or digit right behind it is Alt with that key, in either case of
// letter. Before Enter, another Esc, a named key or a non-ASCII letter it stays Esc, and the
// second event makes its own key. O also opens sequences, so it is Alt-O only when nothing
// follows. An unknown sequence is swallowed up to its final byte, but a named key or an Esc cuts
// it short and still counts: Esc [ Esc x gives an empty string, then Alt-X.
INSTANTIATE_TEST_SUITE_P(
    Escape, SequenceTest,
    ::testing::Values(
        SequenceCase{"lone", {Ch(27)}, {kEsc}}, SequenceCase{"alt-q", {Ch(27), Ch('q')}, {Ext(16)}},
        SequenceCase{"alt-p", {Ch(27), Ch('P')}, {Ext(25)}},
        SequenceCase{"alt-l", {Ch(27), Ch('l')}, {Ext(38)}},
        SequenceCase{"alt-m", {Ch(27), Ch('M')}, {Ext(50)}},
        SequenceCase{"alt-1", {Ch(27), Ch('1')}, {Ext(120)}},
        SequenceCase{"alt-0", {Ch(27), Ch('0')}, {Ext(129)}},
        SequenceCase{"alt-o alone", {Ch(27), Ch('O')}, {Ext(24)}},
        SequenceCase{"then enter", {Ch(27), Ch('\r')}, {kEsc, "\r"}},
        SequenceCase{"twice", {Ch(27), Ch(27)}, {kEsc, kEsc}},
        SequenceCase{"then a key", {Ch(27), Key("KEY_F(1)")}, {kEsc, Ext(59)}},
        SequenceCase{"then non-ascii", {Ch(27), Ch(U'ü')}, {kEsc, "\x81"}},
        SequenceCase{"unknown csi",
                     {Ch(27), Ch('['), Ch('1'), Ch(';'), Ch('9'), Ch('X'), Ch('a')},
                     {"", "a"}},
        SequenceCase{"unknown ss3", {Ch(27), Ch('O'), Ch('z'), Ch('b')}, {"", "b"}},
        SequenceCase{"csi cut by a key", {Ch(27), Ch('['), Ch('2'), Key("KEY_UP")}, {"", Ext(72)}},
        SequenceCase{"csi cut by esc", {Ch(27), Ch('['), Ch(27), Ch('x')}, {"", Ext(45)}},
        SequenceCase{"csi without end", {Ch(27), Ch('['), Ch('5')}, {""}}),
    horodial::testing::TextName<&SequenceCase::what>{});

// Sequences as terminals send them when their description does not list
// the key, so curses passes them on byte by byte.
struct ByteCase {
  // Begins with a two-byte introducer, which SequenceName cuts off unchecked.
  std::string bytes;
  std::string key;
};

class UnlistedSequenceTest : public ::testing::TestWithParam<ByteCase> {};

// The bytes as a name: the introducers spelled, the separators and
// punctuation too ("\x1b[1;5C" is Csi1_5C).
std::string SequenceName(const ::testing::TestParamInfo<ByteCase>& info) {
  std::string_view bytes = info.param.bytes;
  std::string name;
  if (bytes.starts_with("\x1b[")) name = "Csi";
  if (bytes.starts_with("\x1bO")) name = "Ss3";
  bytes.remove_prefix(2);
  for (const char c : bytes) {
    // GoogleTest accepts only letters, digits and underscores in a name and wants each one unique,
    // so "\x1b[3;5~" becomes Csi3_5Tilde.
    if (c == ';')
      name += '_';
    else if (c == '~')
      name += "Tilde";
    else if (c == '?')
      name += "Query";
    else
      name += c;
  }
  return name;
}

// Stopping short would leave bytes that show up as extra keys before the z; reading too far would
// lose the z.
TEST_P(UnlistedSequenceTest, DecodesOrSwallowsTheWholeSequence) {
  std::vector<InputEvent> events;
  for (char c : GetParam().bytes + "z") events.push_back(Ch(static_cast<unsigned char>(c)));
  ScriptedInput input(events);
  // The "z" typed after it must come through on its own.
  EXPECT_EQ(input.DecodeAll(), (std::vector<std::string>{GetParam().key, "z"}));
}

// Before a tilde the first number picks the key, otherwise the final letter does; the number after
// the semicolon is the modifier, counted as in the curses names. So 3;5 is Ctrl-Del, 147, and 1;2D
// is Shift-Left, the plain 75. The first number may be left out before a letter: ;5A is still
// Ctrl-Up.
INSTANTIATE_TEST_SUITE_P(
    EditingKeys, UnlistedSequenceTest,
    ::testing::Values(
        ByteCase{"\x1b[1~", Ext(71)}, ByteCase{"\x1b[7~", Ext(71)}, ByteCase{"\x1b[4~", Ext(79)},
        ByteCase{"\x1b[8~", Ext(79)}, ByteCase{"\x1b[2~", Ext(82)}, ByteCase{"\x1b[3;5~", Ext(147)},
        ByteCase{"\x1b[5;3~", Ext(153)}, ByteCase{"\x1b[6~", Ext(81)}, ByteCase{"\x1b[A", Ext(72)},
        ByteCase{"\x1b[1;5C", Ext(116)}, ByteCase{"\x1b[1;2D", Ext(75)},
        ByteCase{"\x1b[1;3H", Ext(151)}, ByteCase{"\x1bOA", Ext(72)}, ByteCase{"\x1bOF", Ext(79)},
        ByteCase{"\x1b[Z", Ext(15)}, ByteCase{"\x1bOM", "\r"}, ByteCase{"\x1b[;5A", Ext(141)}),
    SequenceName);

// The tilde numbers have gaps: 15 is F5, but F6 is 17. Modifiers pick the group as before: 20;5 is
// Ctrl-F9, 94 + 8 = 102, and 1;3S is Alt-F4, 104 + 3 = 107.
INSTANTIATE_TEST_SUITE_P(
    FunctionKeys, UnlistedSequenceTest,
    ::testing::Values(ByteCase{"\x1bOP", Ext(59)}, ByteCase{"\x1bOS", Ext(62)},
                      ByteCase{"\x1b[11~", Ext(59)}, ByteCase{"\x1b[15~", Ext(63)},
                      ByteCase{"\x1b[17~", Ext(64)}, ByteCase{"\x1b[21~", Ext(68)},
                      ByteCase{"\x1b[23~", Ext(133)}, ByteCase{"\x1b[24;2~", Ext(136)},
                      ByteCase{"\x1b[1;5P", Ext(94)}, ByteCase{"\x1b[1;3S", Ext(107)},
                      ByteCase{"\x1b[20;5~", Ext(102)}),
    SequenceName);

// Complete sequences that match no key, among them the gap at 16, modifier 7 and a third number.
// Each must vanish as one empty string, or its tail would be typed into the program.
INSTANTIATE_TEST_SUITE_P(NotKeys, UnlistedSequenceTest,
                         ::testing::Values(ByteCase{"\x1b[16~", ""}, ByteCase{"\x1b[1;7A", ""},
                                           ByteCase{"\x1b[200~", ""}, ByteCase{"\x1b[?1;2c", ""},
                                           ByteCase{"\x1b[1;5;7A", ""}, ByteCase{"\x1bOx", ""}),
                         SequenceName);

TEST(CtrlC, EndsTheRunAsAnInterrupt) {
  // The Esc must not take the Ctrl-C with it: the first call returns Esc and leaves the 3 for the
  // second call, which throws. The events are read by hand because DecodeAll would lose its keys
  // when the exception passes through.
  ScriptedInput input({Ch(27), Ch(3), Ch('a')});
  std::optional<InputEvent> first = input.ReadNow();
  EXPECT_EQ(DecodeKey(*first, input), kEsc);
  first = input.ReadNow();
  try {
    DecodeKey(*first, input);
    ADD_FAILURE() << "Ctrl-C came back as a key";
  } catch (const EndRequested& end) {
    EXPECT_EQ(end.signalNumber, SIGINT);
  }
  // The exception uses up only the 3; what was typed after it can still be read.
  EXPECT_EQ(input.DecodeAll(), std::vector<std::string>{"a"});
}

}  // namespace
}  // namespace horodial::posix
