/*
 * Feeds argument lists, without a program name, to ParseCommandLine and checks what comes out:
 * option fields, the command tail and a one-line error. The tail is followed one step further
 * through ApplyCommandTail, which turns it into automatic mode and a redial count. Most checks are
 * table rows run through a parameterised fixture, so a new case is usually a new row. Error texts
 * are compared whole, so changing the wording of a message means changing its row.
 */
#include "app/command_line.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "support/case_name.h"

namespace horodial {
namespace {

struct TailCase {
  const char* name;
  std::vector<std::string> arguments;
  Flag autoMode;
  std::int16_t redialsLeft;
};

class CommandTailTest : public ::testing::TestWithParam<TailCase> {};

TEST_P(CommandTailTest, WordsSetTheUnattendedRunAndTheRedials) {
  const CommandLine line = ParseCommandLine(GetParam().arguments);
  ASSERT_EQ(line.error, "");
  RunMode mode;
  ApplyCommandTail(mode, line.tail);
  EXPECT_EQ(mode.autoMode, GetParam().autoMode) << line.tail;
  EXPECT_EQ(mode.redialsLeft, GetParam().redialsLeft) << line.tail;
}

// A and R act apart: R alone gives 10 redials without automatic mode, A alone gives automatic mode
// with 0. The letters of --version and --simulate include an r and an a, so their row could catch
// option text leaking into the tail. The --query rows expect automatic mode though no A was typed,
// and adding R gives the 10 redials as usual.
INSTANTIATE_TEST_SUITE_P(
    Tails, CommandTailTest,
    ::testing::Values(TailCase{"Nothing", {}, kFalse, 0},
                      TailCase{"LowerLetters", {"a", "r"}, kTrue, 10},
                      TailCase{"SlashLetters", {"/a", "/R"}, kTrue, 10},
                      TailCase{"OneWordBoth", {"AR"}, kTrue, 10},
                      TailCase{"OneWordBothReversed", {"ra"}, kTrue, 10},
                      TailCase{"RedialsAlone", {"R"}, kFalse, 10},
                      TailCase{"ShortForms", {"-a", "-r"}, kTrue, 10},
                      TailCase{"AfterDoubleDash", {"--", "a"}, kTrue, 0},
                      TailCase{"OptionsNeverReachTheTail", {"--version", "--simulate"}, kFalse, 0},
                      TailCase{"QueryCallsByItself", {"--query"}, kTrue, 0},
                      TailCase{"QueryWithRedials", {"--query", "R"}, kTrue, 10}),
    testing::CaseName{});

// Arguments and the one-line message they give.
struct ErrorCase {
  const char* name;
  std::vector<std::string> arguments;
  std::string error;
};

// ErrorCase is shared with UsageMessageTest, but the fixtures are separate because GoogleTest runs
// each TEST_P of a fixture against every table instantiated for that fixture.
class CommandTailOperandTest : public ::testing::TestWithParam<ErrorCase> {};

// Any other word is a mistake: a word holding an A or an R no longer starts
// an unattended run, and a device path says where it belongs.
TEST_P(CommandTailOperandTest, IsAUsageError) {
  const CommandLine line = ParseCommandLine(GetParam().arguments);
  EXPECT_EQ(line.error, GetParam().error);
}

// Both constants are message endings; a row puts the quoted word in front. The std::string there
// is needed, as two character arrays cannot be joined with +.
constexpr char kTailWords[] = ": the command tail takes A, R, AR, RA, /A or /R";
constexpr char kDeviceHint[] = " is a device, not a word of the command tail: use --com1=DEVICE";

// Words are matched whole: AR and /A are accepted, /AR is not, and after the good words A and R
// the message names only dial. After -- even --r is a plain word. One device row uses a path under
// /dev that need not exist, the next a device that does. The escape byte 0x1B is quoted as ^[, so
// x, escape, [2J reads x^[[2J and does not reach the terminal raw.
INSTANTIATE_TEST_SUITE_P(
    Operands, CommandTailOperandTest,
    ::testing::Values(
        ErrorCase{"WordWithAnA", {"bar"}, std::string("unexpected argument 'bar'") + kTailWords},
        ErrorCase{"WordWithAnR", {"r2"}, std::string("unexpected argument 'r2'") + kTailWords},
        ErrorCase{"SlashBoth", {"/AR"}, std::string("unexpected argument '/AR'") + kTailWords},
        ErrorCase{"AfterGoodWords",
                  {"A", "R", "dial"},
                  std::string("unexpected argument 'dial'") + kTailWords},
        ErrorCase{"OptionAfterDoubleDash",
                  {"--", "--r"},
                  std::string("unexpected argument '--r'") + kTailWords},
        ErrorCase{"DevicePath", {"/dev/ttyACM0"}, std::string("'/dev/ttyACM0'") + kDeviceHint},
        ErrorCase{"ExistingDevice", {"/dev/null"}, std::string("'/dev/null'") + kDeviceHint},
        ErrorCase{"ControlsMadeVisible",
                  {"x\x1b[2J"},
                  std::string("unexpected argument 'x^[[2J'") + kTailWords}),
    testing::CaseName{});

// A character device outside /dev, by a link to it, is named as a device.
TEST(CommandTailOperand, ALinkToACharacterDeviceGetsTheDeviceHint) {
  // mkdtemp writes the chosen name over the six X characters in place, so the string must be
  // writable.
  std::string dir = ::testing::TempDir() + "tailXXXXXX";
  ASSERT_NE(::mkdtemp(dir.data()), nullptr);
  // The link lies outside /dev, so the hint can come only from following it to the character
  // device.
  const std::string link = dir + "/modem";
  ASSERT_EQ(::symlink("/dev/null", link.c_str()), 0);
  EXPECT_EQ(ParseCommandLine({link}).error, "'" + link + "'" + kDeviceHint);
  ::unlink(link.c_str());
  ::rmdir(dir.c_str());
}

// Only the leading blanks go; the one inside /a r stays, and a tail of nothing but blanks becomes
// empty.
TEST(CommandTail, NormalisingDropsLeadingBlanksAndRaisesLetters) {
  EXPECT_EQ(NormaliseCommandTail("   /a r"), "/A R");
  EXPECT_EQ(NormaliseCommandTail("   "), "");
  // The escape ends at E4 because z is no hexadecimal digit, so this is two characters: a byte
  // outside ASCII that must pass unchanged, then a z that is raised.
  EXPECT_EQ(NormaliseCommandTail("\xE4z"), "\xE4Z");  // only a to z are raised
}

// --query with A of its own adds none.
TEST(CommandTail, QueryKeepsAGivenA) { EXPECT_EQ(ParseCommandLine({"--query", "a"}).tail, "a"); }

class UsageMessageTest : public ::testing::TestWithParam<ErrorCase> {};

// Each says which option, what it needs, or the candidates.
TEST_P(UsageMessageTest, SaysWhatIsWrong) {
  EXPECT_EQ(ParseCommandLine(GetParam().arguments).error, GetParam().error);
}

// --com1 with no word after it and --com1= with an empty value give different messages. A
// shortened name is reported in full: --carr both speaks of --carrier. --ma fits three options and
// is refused, with the candidates listed. The speed is tried from just outside its limits: it
// takes 1 to 1000, so 0 and 1001 fail. With --bogus and dial both wrong, only --bogus, the first,
// is reported. Control bytes are made visible in two ways, 0x1B as ^[ and 0x9B as \x9B.
INSTANTIATE_TEST_SUITE_P(
    Messages, UsageMessageTest,
    ::testing::Values(
        ErrorCase{
            "MissingValue", {"--com1"}, "option '--com1' requires an argument (a device path)"},
        ErrorCase{"EmptyValue", {"--com1="}, "option '--com1' needs a device path, not ''"},
        ErrorCase{"CarrierChoice",
                  {"--carrier=foo"},
                  "option '--carrier' needs dcd or replies, not 'foo'"},
        ErrorCase{"AbbreviatedNamesTheOption",
                  {"--carr", "both"},
                  "option '--carrier' needs dcd or replies, not 'both'"},
        ErrorCase{
            "ClockChoice", {"--clock=sys"}, "option '--clock' needs system or virtual, not 'sys'"},
        ErrorCase{"CallsNotANumber",
                  {"--max-calls=abc"},
                  "option '--max-calls' needs a whole number, 0 to 999999, not 'abc'"},
        ErrorCase{"CallsNegative",
                  {"--max-calls=-1"},
                  "option '--max-calls' needs a whole number, 0 to 999999, not '-1'"},
        ErrorCase{"StepLimitNotANumber",
                  {"--max-step=1e4"},
                  "option '--max-step' needs seconds, 0 (no limit) to 999999, not '1e4'"},
        ErrorCase{"DelayFraction",
                  {"--line-delay=1.5"},
                  "option '--line-delay' needs milliseconds, 0 to 999999, not '1.5'"},
        ErrorCase{
            "MarksZero", {"--marks=0"}, "option '--marks' needs a number from 1 to 9, not '0'"},
        ErrorCase{
            "DigitsOnly", {"--time-line=76-21"}, "option '--time-line' needs digits, not '76-21'"},
        ErrorCase{"ServiceChoice",
                  {"--service=acts"},
                  "option '--service' needs usno or nist, not 'acts'"},
        ErrorCase{
            "Ambiguous",
            {"--ma=3"},
            "option '--ma' is ambiguous; possibilities: '--marks' '--max-calls' '--max-step'"},
        ErrorCase{"AmbiguousOfSix",
                  {"--sim"},
                  "option '--sim' is ambiguous; possibilities: '--simulate' '--sim-utc' "
                  "'--sim-clock' '--sim-fault' '--sim-line-delay' '--sim-kernel' '--sim-speed'"},
        ErrorCase{"Unknown", {"--bogus"}, "unrecognized option '--bogus'"},
        ErrorCase{"UnknownWithValue", {"--bogus=1"}, "unrecognized option '--bogus=1'"},
        ErrorCase{"FlagWithValue", {"--help=yes"}, "option '--help' doesn't allow an argument"},
        ErrorCase{"UnknownShort", {"-x"}, "invalid option -- 'x'"},
        ErrorCase{"ShortMissingValue", {"-C"}, "option requires an argument -- 'C' (a directory)"},
        ErrorCase{"SimWithoutSimulate",
                  {"--sim-fault=busy"},
                  "--sim-fault, --sim-utc, --sim-clock, --sim-line-delay, --sim-kernel and "
                  "--sim-speed need "
                  "--simulate"},
        ErrorCase{"SpeedWithoutSimulate",
                  {"--sim-speed=10"},
                  "--sim-fault, --sim-utc, --sim-clock, --sim-line-delay, --sim-kernel and "
                  "--sim-speed need "
                  "--simulate"},
        ErrorCase{"SpeedOnTheSystemClock",
                  {"--simulate", "--sim-speed=10", "--clock=system"},
                  "--sim-speed needs the program's own clock, not --clock=system"},
        ErrorCase{"SpeedZero",
                  {"--simulate", "--sim-speed=0"},
                  "option '--sim-speed' needs a number from 1 to 1000, not '0'"},
        ErrorCase{"SpeedTooHigh",
                  {"--simulate", "--sim-speed=1001"},
                  "option '--sim-speed' needs a number from 1 to 1000, not '1001'"},
        ErrorCase{"FirstMistakeIsSaid", {"--bogus", "dial"}, "unrecognized option '--bogus'"},
        ErrorCase{
            "ControlsMadeVisible", {"--x\x1b[2J\x9b"}, "unrecognized option '--x^[[2J\\x9B'"}),
    testing::CaseName{});

TEST(CommandLine, TakesOutLongOptions) {
  const CommandLine line =
      ParseCommandLine({"--help", "a", "--version", "--simulate", "--show-keys", "r"});
  EXPECT_TRUE(line.help);
  EXPECT_TRUE(line.version);
  EXPECT_TRUE(line.simulate);
  EXPECT_TRUE(line.showKeys);
  EXPECT_EQ(line.tail, "a r");
  EXPECT_EQ(line.error, "");
}

TEST(CommandLine, NumbersAndCarrier) {
  const CommandLine line =
      ParseCommandLine({"--time-line=7621594", "--info-line=5551234", "--carrier=replies", "A"});
  EXPECT_EQ(line.timeLines, std::vector<std::string>{"7621594"});
  EXPECT_EQ(line.infoLine, "5551234");
  EXPECT_EQ(line.carrier, CarrierChoice::Replies);
  EXPECT_EQ(ParseCommandLine({"--carrier=dcd"}).carrier, CarrierChoice::Dcd);
  EXPECT_EQ(ParseCommandLine({}).carrier, CarrierChoice::Auto);
  const CommandLine calls =
      ParseCommandLine({"--max-calls=3", "--query", "--line-delay=85", "--marks=9"});
  EXPECT_EQ(calls.maxCalls, 3);
  EXPECT_TRUE(calls.query);
  EXPECT_EQ(calls.lineDelayMs, 85);
  EXPECT_EQ(calls.marks, 9);
  EXPECT_EQ(ParseCommandLine({}).maxCalls, -1);  // not given: the run decides
  // Not given, the limit is 1000 seconds; 0 is a value of its own, meaning no limit, and must not
  // fall back to the default.
  EXPECT_EQ(ParseCommandLine({}).maxStepSeconds, 1000);
  EXPECT_EQ(ParseCommandLine({"--max-step=0"}).maxStepSeconds, 0);
  // --max-st is long enough to rule out --max-calls, and its value may be the next word.
  EXPECT_EQ(ParseCommandLine({"--max-st", "86400"}).maxStepSeconds, 86400);
  // -1 marks a delay that was not given, so that an explicit 0 can be told from it.
  EXPECT_EQ(ParseCommandLine({}).lineDelayMs, -1);
  EXPECT_EQ(ParseCommandLine({"--line-delay=0"}).lineDelayMs, 0);
  // Checked on the first line only; the second has --query, which brings an A of its own.
  EXPECT_EQ(line.tail, "A");
  EXPECT_EQ(ParseCommandLine({"--clock=virtual"}).clock, ClockChoice::Virtual);
}

// The service, and a list of numbers in the order given.
TEST(CommandLine, ServiceAndTimeLineList) {
  EXPECT_EQ(ParseCommandLine({}).service, ServiceChoice::kUsno);
  EXPECT_TRUE(ParseCommandLine({}).timeLines.empty());
  // Repeating --time-line adds to the list instead of replacing it, and both ways of giving a
  // value may be mixed.
  const CommandLine line =
      ParseCommandLine({"--service=nist", "--time-line=5550000", "--time-line", "3034944774"});
  EXPECT_EQ(line.error, "");
  EXPECT_EQ(line.service, ServiceChoice::kNist);
  EXPECT_EQ(line.timeLines, (std::vector<std::string>{"5550000", "3034944774"}));
  EXPECT_EQ(ParseCommandLine({"--service=usno"}).service, ServiceChoice::kUsno);
}

struct OptionCase {
  const char* name;
  std::vector<std::string> arguments;
  std::function<bool(const CommandLine&)> holds;
};

class OptionFormsTest : public ::testing::TestWithParam<OptionCase> {};

// Options as Linux users type them.
TEST_P(OptionFormsTest, AreReadAsTyped) {
  const CommandLine line = ParseCommandLine(GetParam().arguments);
  // A predicate says only yes or no, so the tail and error are printed to show how the words were
  // read.
  EXPECT_TRUE(GetParam().holds(line)) << "tail '" << line.tail << "' error '" << line.error << "'";
}

// --simul rules out the --sim- options and so works where --sim is ambiguous. -C and --directory
// fill the same field and the later one wins, /tmp over /srv/clock. Without --sim-speed the speed
// is 1.
INSTANTIATE_TEST_SUITE_P(
    Forms, OptionFormsTest,
    ::testing::Values(
        OptionCase{
            "ShortHelp", {"-h"}, [](const CommandLine& l) { return l.help && l.error.empty(); }},
        OptionCase{"ShortVersion", {"-V"}, [](const CommandLine& l) { return l.version; }},
        OptionCase{"ValueAsNextWord",
                   {"--com1", "/dev/ttyUSB0", "A"},
                   [](const CommandLine& l) { return l.com1 == "/dev/ttyUSB0" && l.tail == "A"; }},
        OptionCase{"ValueAfterEquals",
                   {"--com1=/dev/ttyUSB0"},
                   [](const CommandLine& l) { return l.com1 == "/dev/ttyUSB0"; }},
        OptionCase{
            "UniqueAbbreviation", {"--simul"}, [](const CommandLine& l) { return l.simulate; }},
        OptionCase{"DoubleDashEndsTheOptions",
                   {"--", "r"},
                   [](const CommandLine& l) { return !l.simulate && l.tail == "r"; }},
        OptionCase{"Directory",
                   {"-C", "/srv/clock", "--directory=/tmp"},
                   [](const CommandLine& l) { return l.directory == "/tmp"; }},
        OptionCase{"SimSpeed",
                   {"--simulate", "--sim-speed", "40"},
                   [](const CommandLine& l) { return l.simSpeed == 40 && l.error.empty(); }},
        OptionCase{"RealSpeedByDefault",
                   {"--simulate"},
                   [](const CommandLine& l) { return l.simSpeed == 1; }},
        OptionCase{"RepeatedFaults",
                   {"--simulate", "--sim-fault=busy", "--sim-fault", "no-mark"},
                   [](const CommandLine& l) {
                     // Unlike the directory, faults gather: each one given is kept, in order.
                     return l.simFaults == std::vector<std::string>{"busy", "no-mark"};
                   }}),
    testing::CaseName{});

}  // namespace
}  // namespace horodial
