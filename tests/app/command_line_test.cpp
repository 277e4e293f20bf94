#include "app/command_line.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace horodial {
namespace {

struct TailCase {
  std::vector<std::string> arguments;
  Flag autoMode;
  std::int16_t redialsLeft;
};

class CommandTailTest : public ::testing::TestWithParam<TailCase> {};

TEST_P(CommandTailTest, LettersAAndRCountAnywhereInEitherCase) {
  const CommandLine line = ParseCommandLine(GetParam().arguments);
  ASSERT_EQ(line.error, "");
  ProgramState state;
  ApplyCommandTail(state, line.tail);
  EXPECT_EQ(state.autoMode, GetParam().autoMode) << line.tail;
  EXPECT_EQ(state.redialsLeft, GetParam().redialsLeft) << line.tail;
}

INSTANTIATE_TEST_SUITE_P(
    Tails, CommandTailTest,
    ::testing::Values(TailCase{{}, kFalse, 0}, TailCase{{"a", "r"}, kTrue, 10},
                      TailCase{{"/a", "/r"}, kTrue, 10}, TailCase{{"AR"}, kTrue, 10},
                      TailCase{{"ar"}, kTrue, 10}, TailCase{{"R"}, kFalse, 10},
                      TailCase{{"xyz", "123"}, kFalse, 0}, TailCase{{"quiet"}, kFalse, 0},
                      TailCase{{"dial"}, kTrue, 0},        // a letter inside a word counts
                      TailCase{{"--version"}, kFalse, 0},  // options never reach the tail
                      TailCase{{"--simulate", "a"}, kTrue, 0},
                      TailCase{{"--", "--r"}, kFalse, 10}));

TEST(CommandTail, NormalisingDropsLeadingBlanksAndRaisesLetters) {
  EXPECT_EQ(NormaliseCommandTail("   /a r"), "/A R");
  EXPECT_EQ(NormaliseCommandTail("   "), "");
  EXPECT_EQ(NormaliseCommandTail("\xE4z"), "\xE4Z");  // only a to z are raised
}

TEST(CommandLine, TakesOutLongOptions) {
  const CommandLine line =
      ParseCommandLine({"--help", "x", "--version", "--simulate", "--show-keys", "y"});
  EXPECT_TRUE(line.help);
  EXPECT_TRUE(line.version);
  EXPECT_TRUE(line.simulate);
  EXPECT_TRUE(line.showKeys);
  EXPECT_EQ(line.tail, "x y");
  EXPECT_EQ(line.error, "");
}

TEST(CommandLine, NumbersAndCarrier) {
  const CommandLine line =
      ParseCommandLine({"--time-line=7621594", "--info-line=5551234", "--carrier=replies", "A"});
  EXPECT_EQ(line.timeLine, "7621594");
  EXPECT_EQ(line.infoLine, "5551234");
  EXPECT_EQ(line.carrier, CarrierChoice::Replies);
  EXPECT_EQ(ParseCommandLine({"--carrier=dcd"}).carrier, CarrierChoice::Dcd);
  EXPECT_EQ(ParseCommandLine({}).carrier, CarrierChoice::Auto);
  const CommandLine calls = ParseCommandLine({"--max-calls=3", "--query", "--line-delay=85"});
  EXPECT_EQ(calls.maxCalls, 3);
  EXPECT_TRUE(calls.query);
  EXPECT_EQ(calls.lineDelayMs, 85);
  EXPECT_EQ(ParseCommandLine({}).maxCalls, -1);  // not given: the run decides
  EXPECT_EQ(line.tail, "A");
}

TEST(CommandLine, UnknownLongOptionIsAnErrorNamingIt) {
  for (const std::string bad :
       {"--bogus", "--help=yes", "---", "--time-line=", "--time-line=76-21", "--info-line=ATDT",
        "--carrier=both", "--max-calls=-1", "--line-delay=1.5", "--query=yes"}) {
    const CommandLine line = ParseCommandLine({"a", bad});
    EXPECT_NE(line.error.find(bad), std::string::npos) << bad;
    EXPECT_EQ(line.error.find('\n'), std::string::npos);
  }
  // A single dash is no option of ours: its letters belong to the tail.
  EXPECT_EQ(ParseCommandLine({"-r"}).error, "");
}

}  // namespace
}  // namespace horodial

namespace horodial {
namespace {

struct OptionCase {
  const char* name;
  std::vector<std::string> arguments;
  std::function<bool(const CommandLine&)> holds;
};

class OptionFormsTest : public ::testing::TestWithParam<OptionCase> {};

// Options as Linux users type them.
TEST_P(OptionFormsTest, AreReadAsTyped) {
  const CommandLine line = ParseCommandLine(GetParam().arguments);
  EXPECT_TRUE(GetParam().holds(line)) << "tail '" << line.tail << "' error '" << line.error << "'";
}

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
        OptionCase{
            "AmbiguousAbbreviation",
            {"--sim"},
            [](const CommandLine& l) { return l.error.find("'--sim'") != std::string::npos; }},
        OptionCase{"DoubleDashEndsTheOptions",
                   {"--", "--simulate", "r"},
                   [](const CommandLine& l) { return !l.simulate && l.tail == "--simulate r"; }},
        OptionCase{"ShortAutoAndRedials",
                   {"-a", "-r"},
                   [](const CommandLine& l) { return l.tail == "A R" && l.error.empty(); }},
        OptionCase{"SlashLettersStayTheTail",
                   {"/a", "/r"},
                   [](const CommandLine& l) { return l.tail == "/a /r"; }},
        OptionCase{"AWordWithAnA",
                   {"data"},
                   [](const CommandLine& l) { return l.tail == "data" && l.error.empty(); }},
        OptionCase{"Directory",
                   {"-C", "/srv/clock", "--directory=/tmp"},
                   [](const CommandLine& l) { return l.directory == "/tmp"; }},
        OptionCase{"UnknownShortOption",
                   {"-x"},
                   [](const CommandLine& l) { return l.error.find("'-x'") != std::string::npos; }},
        OptionCase{
            "MissingValue",
            {"--com1"},
            [](const CommandLine& l) { return l.error.find("'--com1'") != std::string::npos; }}),
    [](const ::testing::TestParamInfo<OptionCase>& info) { return std::string(info.param.name); });

// The Parts' rule for the tail holds for the letters the short forms add.
TEST(OptionForms, ShortAutoSetsTheUnattendedRun) {
  ProgramState state;
  ApplyCommandTail(state, ParseCommandLine({"-a"}).tail);
  EXPECT_EQ(state.autoMode, kTrue);
  EXPECT_EQ(state.redialsLeft, 0);
}

}  // namespace
}  // namespace horodial
