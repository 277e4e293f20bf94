#include "platform/sim/hayes_command_parser.h"

#include <gtest/gtest.h>

#include <ostream>

namespace horodial::sim {

void PrintTo(const HayesCommand& c, std::ostream* os) {
  *os << "{kind " << static_cast<int>(c.kind) << ", value " << c.value << ", reg " << c.reg
      << ", dial \"" << c.dial << "\"}";
}

namespace {

using Kind = HayesCommand::Kind;

HayesCommand Cmd(Kind kind, int value = 0, int reg = -1, std::string dial = "") {
  HayesCommand command;
  command.kind = kind;
  command.value = value;
  command.reg = reg;
  command.dial = std::move(dial);
  return command;
}

HayesCommand Dial(std::string dial) { return Cmd(Kind::kDial, 0, -1, std::move(dial)); }

TEST(HayesCommandParser, ReadsEveryCommandOfALine) {
  struct Case {
    std::string_view body;
    HayesCommandLine commands;
  };
  const Case cases[] = {
      {"", {}},
      {"E1F1M1Q0V1S0=0",
       {Cmd(Kind::kEcho, 1), Cmd(Kind::kDuplex, 1), Cmd(Kind::kSpeakerMode, 1),
        Cmd(Kind::kQuiet, 0), Cmd(Kind::kVerbose, 1), Cmd(Kind::kSetRegister, 0, 0)}},
      {"e0 v0", {Cmd(Kind::kEcho, 0), Cmd(Kind::kVerbose, 0)}},
      {"E", {Cmd(Kind::kEcho, 0)}},
      {"M3L0M0L3",
       {Cmd(Kind::kSpeakerMode, 3), Cmd(Kind::kSpeakerLevel, 0), Cmd(Kind::kSpeakerMode, 0),
        Cmd(Kind::kSpeakerLevel, 3)}},
      {"HH0", {Cmd(Kind::kHangUp), Cmd(Kind::kHangUp)}},
      {"I3I", {Cmd(Kind::kIdentify, 3), Cmd(Kind::kIdentify, 0)}},
      {"S7=45S3?", {Cmd(Kind::kSetRegister, 45, 7), Cmd(Kind::kShowRegister, 0, 3)}},
      {"s27=255", {Cmd(Kind::kSetRegister, 255, 27)}},
      {"S2=", {Cmd(Kind::kSetRegister, 0, 2)}},
      {"S 12 = 7", {Cmd(Kind::kSetRegister, 7, 12)}},
      {"S9S?S=4",
       {Cmd(Kind::kSelectRegister, 0, 9), Cmd(Kind::kShowRegister), Cmd(Kind::kSetRegister, 4)}},
      {"&F", {Cmd(Kind::kFactoryReset)}},
      {"&f0E0", {Cmd(Kind::kFactoryReset), Cmd(Kind::kEcho, 0)}},
      {"ZE0", {Cmd(Kind::kReset)}},
      {"Z0 X9", {Cmd(Kind::kReset)}},
      {"AE1", {Cmd(Kind::kAnswer)}},
      {"DT5550140", {Dial("T5550140")}},
      {"E0dt555 0140E1", {Cmd(Kind::kEcho, 0), Dial("t555 0140E1")}},
      {"D", {Dial("")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.body);
    const std::optional<HayesCommandLine> parsed = ParseHayesLine(c.body);
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(*parsed, c.commands);
  }
}

TEST(HayesCommandParser, RefusesTheWholeLineForOneBadCommand) {
  const std::string_view bad[] = {
      "X9",
      "Y9",
      "E0X1",
      "E2",
      "V2",
      "Q2",
      "F2",
      "M4",
      "L4",
      "H1",
      "Z1",
      "I4",
      "E10",
      "S28=0",
      "S0=256",
      "S",
      "S0=99999999999999999999",
      "S99999999999999999999?",
      "&",
      "&G",
      "&F1",
      "E0&",
      "!",
      "E0 V9",
      "+++",
  };
  for (std::string_view body : bad) {
    SCOPED_TRACE(body);
    EXPECT_FALSE(ParseHayesLine(body).has_value());
  }
}

}  // namespace
}  // namespace horodial::sim
