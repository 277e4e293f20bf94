/*
 * Applies a parsed command line to the live profile, from left to right, and gathers in one
 * outcome what the caller still has to send or do. Settings and registers are written at once, so
 * later commands on the line see them, and each information text is framed with the profile as it
 * stands then. Call commands only mark the outcome, a later one replacing an earlier. Values and
 * register numbers index arrays unchecked here, so commands must keep to the parser's ranges.
 */
#include "platform/sim/hayes_command_executor.h"

#include <array>
#include <string_view>

#include "base/ascii_text.h"
#include "platform/sim/hayes_responses.h"
#include "platform/sim/hayes_timing.h"

namespace horodial::sim {

namespace {

using Kind = HayesCommand::Kind;

// I0 the product code (the line speed), then name, version and where it lives.
constexpr std::array<std::string_view, 4> kIdentification{"1200", "HORODIAL EMULATED MODEM",
                                                          "VERSION 1.0", "SIMULATED WORLD"};

int RegisterOf(const HayesCommand& command, const HayesProfile& profile) {
  return command.reg < 0 ? profile.selectedRegister : command.reg;
}

void RunRegister(const HayesCommand& command, HayesProfile& profile, HayesLineOutcome& outcome) {
  const int reg = RegisterOf(command, profile);
  // Setting or showing a register selects it too: after S7=30, a plain S? finds reg at -1, falls
  // back to 7 and shows 030.
  profile.selectedRegister = reg;
  if (command.kind == Kind::kSetRegister) {
    profile.registers[reg] = static_cast<std::uint8_t>(command.value);
  } else if (command.kind == Kind::kShowRegister) {
    outcome.information += FramedInformation(ZeroPadded(profile.registers[reg], 3), profile);
  }
}

// E V Q F M L &C &D: the one-digit settings. False for any other command.
bool SetOption(const HayesCommand& command, HayesProfile& profile) {
  const int value = command.value;
  switch (command.kind) {
    case Kind::kEcho:
      profile.echo = value == 1;
      return true;
    case Kind::kVerbose:
      profile.verbose = value == 1;
      return true;
    case Kind::kQuiet:
      profile.quiet = value == 1;
      return true;
    case Kind::kDuplex:
      profile.duplex = value;
      return true;
    case Kind::kSpeakerMode:
      profile.speakerMode = value;
      return true;
    case Kind::kSpeakerLevel:
      profile.speakerLevel = value;
      return true;
    case Kind::kDcdMode:
      // Zero is the "on" case here, unlike the settings above, which test for 1.
      profile.dcdAlwaysOn = value == 0;
      return true;
    case Kind::kDtrMode:
      profile.dtrMode = value;
      return true;
    default:
      return false;
  }
}

// A, D and O: what the modem is to do with the call.
bool SetCall(const HayesCommand& command, HayesLineOutcome& outcome) {
  switch (command.kind) {
    case Kind::kAnswer:
      outcome.call = HayesLineOutcome::Call::kAnswer;
      return true;
    case Kind::kDial:
      outcome.call = HayesLineOutcome::Call::kDial;
      outcome.dial = command.dial;
      return true;
    case Kind::kOnline:
      outcome.call = HayesLineOutcome::Call::kOnline;
      return true;
    default:
      return false;
  }
}

void RunOne(const HayesCommand& command, HayesProfile& profile, const HayesProfile& stored,
            HayesLineOutcome& outcome) {
  // Each helper returns false without touching anything when the command is not its own, so the
  // switch sees only what is left.
  if (SetOption(command, profile) || SetCall(command, outcome)) return;
  switch (command.kind) {
    case Kind::kReset:
      // Settings changed earlier on the line are lost: E0Z ends with the stored echo. Information
      // already gathered stays in the outcome.
      profile = stored;
      outcome.delay = kResetDelay;
      outcome.hangUp = true;
      return;
    case Kind::kHangUp:
      outcome.hangUp = true;
      return;
    case Kind::kFactoryReset:
      // Neither hangs up nor ends the line, so &FE0 means factory settings with echo off.
      profile = HayesProfile{};
      return;
    case Kind::kIdentify:
      outcome.information += FramedInformation(kIdentification[command.value], profile);
      return;
    case Kind::kSetRegister:
    case Kind::kShowRegister:
    case Kind::kSelectRegister:
      RunRegister(command, profile, outcome);
      return;
    default:
      return;
  }
}

}  // namespace

HayesLineOutcome ExecuteHayesLine(const HayesCommandLine& commands, HayesProfile& profile,
                                  const HayesProfile& stored) {
  HayesLineOutcome outcome;
  // Set before the loop so that Z can replace it; an empty line keeps it and reports no call.
  outcome.delay = kCommandDelay;
  for (const HayesCommand& command : commands) RunOne(command, profile, stored, outcome);
  return outcome;
}

}  // namespace horodial::sim
