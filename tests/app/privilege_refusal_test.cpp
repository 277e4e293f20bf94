/*
 * Checks which command lines are refused when the program has privileges from its file, and that
 * the same ones pass without them. ReadCommandLine takes a PrivilegeSeam, a pair of functions that
 * say whether the run is privileged and what a device path is, so the tests set both answers
 * themselves. The suites pass in argument lists and judge by the error text, where an empty one
 * means accepted. The fake device check notes its paths in one list shared by the tests, which
 * must be cleared before a test reads it.
 */
#include "app/privilege_refusal.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "support/case_name.h"

namespace horodial {
namespace {

// What the fake device check says of each path, and the paths it was asked.
std::vector<std::string> asked;

// Notes the path before looking it up, so a path outside the table is noted too. Such a path comes
// back as kMissing with its own name, which is how the MissingDevice case gets its answer for
// /dev/ttyUSB7.
DeviceCheck FakeCheck(const std::string& path) {
  // The second field is the device the path leads to. It differs from the key only for the by-id
  // link, which OpensTheResolvedDevice relies on.
  static const std::map<std::string, DeviceCheck> kDevices = {
      {"/dev/ttyS0", {DeviceKind::kSerialPort, "/dev/ttyS0"}},
      {"/dev/ttyS1", {DeviceKind::kSerialPort, "/dev/ttyS1"}},
      {"/dev/serial/by-id/usb-modem", {DeviceKind::kSerialPort, "/dev/ttyUSB0"}},
      {"/dev/pts/3", {DeviceKind::kPseudoTerminal, "/dev/pts/3"}},
      {"/dev/tty", {DeviceKind::kConsole, "/dev/tty"}},
      {"/home/u/fifo", {DeviceKind::kNotCharacterDevice, "/home/u/fifo"}},
      {"/tmp/ttyS0", {DeviceKind::kReplaceable, "/tmp/ttyS0"}},
  };
  asked.push_back(path);
  const auto found = kDevices.find(path);
  return found != kDevices.end() ? found->second : DeviceCheck{DeviceKind::kMissing, path};
}

// Both seams share FakeCheck, so when the same arguments give different results, the privilege
// answer alone is the cause.
const PrivilegeSeam kPrivileged{[] { return true; }, FakeCheck};
const PrivilegeSeam kUnprivileged{[] { return false; }, FakeCheck};

struct RefusalCase {
  const char* name;
  std::vector<std::string> arguments;
  // Must open the message, in the form the program prints and not as typed: "--com2" and
  // "/dev/pts/3" as two arguments are expected as "--com2=/dev/pts/3", and "-C" as
  // "-C/--directory".
  std::string refused;  // what the message names
  std::string why;      // and a word of why
};

class PrivilegedRunTest : public ::testing::TestWithParam<RefusalCase> {
 protected:
  // The list outlives each fixture. Without this, paths noted by earlier privileged cases in the
  // same process would fail the check that an unprivileged run asks for none.
  void SetUp() override { asked.clear(); }
};

// Looked for inside the message, hence the open parenthesis: the wording after it is not fixed
// here.
constexpr char kPrivilegeNote[] = "(the program runs with privileges from its file";

// Each is refused with the option and the reason, as a usage error.
TEST_P(PrivilegedRunTest, RefusesWhatLetsTheCallerChooseTheTime) {
  const CommandLine line = ReadCommandLine(GetParam().arguments, kPrivileged);
  EXPECT_TRUE(line.error.starts_with(GetParam().refused + " is refused: ")) << line.error;
  EXPECT_NE(line.error.find(GetParam().why), std::string::npos) << line.error;
  EXPECT_NE(line.error.find(kPrivilegeNote), std::string::npos) << line.error;
}

// Without privileges from the file, the same command lines are the user's
// own business.
TEST_P(PrivilegedRunTest, AcceptsTheSameWithoutPrivilege) {
  const CommandLine line = ReadCommandLine(GetParam().arguments, kUnprivileged);
  // Holds even for --com1=/dev/ttyUSB7, which the fake calls missing: with no device check made,
  // the path is taken as given.
  EXPECT_EQ(line.error, "");
  EXPECT_TRUE(asked.empty()) << "an unprivileged run checks no device";
}

// The numeric cases lie just past the limits: 1001 is refused here for the delay and the step,
// while 1000 is accepted in the suite below. A step of 0 is refused because it means no limit, not
// the smallest one. Options with a short and a long spelling appear in both, as each must give the
// same name in the message.
INSTANTIATE_TEST_SUITE_P(
    Refusals, PrivilegedRunTest,
    ::testing::Values(
        RefusalCase{"SimulatedWorldOnTheSystemClock",
                    {"--simulate", "--clock=system", "--sim-utc=1999-12-31T23:59:00", "A"},
                    "--simulate with --clock=system",
                    "simulated world's time"},
        RefusalCase{"SimulatedFaultsOnTheSystemClock",
                    {"--simulate", "--sim-fault=busy", "--clock=system"},
                    "--simulate with --clock=system",
                    "system clock"},
        RefusalCase{
            "PseudoTerminal", {"--com1=/dev/pts/3"}, "--com1=/dev/pts/3", "pseudo-terminal"},
        RefusalCase{
            "PseudoTerminalOnCom2", {"--com2", "/dev/pts/3"}, "--com2=/dev/pts/3", "pseudo"},
        RefusalCase{"Console", {"--com1=/dev/tty"}, "--com1=/dev/tty", "console"},
        RefusalCase{"Fifo", {"--com1=/home/u/fifo", "A"}, "--com1=/home/u/fifo", "FIFO"},
        RefusalCase{"ReplaceableEntry", {"--com1=/tmp/ttyS0"}, "--com1=/tmp/ttyS0", "others"},
        RefusalCase{"MissingDevice", {"--com1=/dev/ttyUSB7"}, "--com1=/dev/ttyUSB7", "not exist"},
        RefusalCase{"LongLineDelay", {"--line-delay=1001"}, "--line-delay=1001", "1000 ms"},
        RefusalCase{"NoStepLimit", {"--max-step=0"}, "--max-step=0", "no limit"},
        RefusalCase{"WiderStepLimit", {"--max-step", "1001"}, "--max-step=1001", "above 1000 s"},
        RefusalCase{"LockDir", {"--lock-dir=/tmp"}, "--lock-dir", "/run/lock"},
        RefusalCase{"Directory", {"-C", "/home/u"}, "-C/--directory", "settings file"},
        RefusalCase{"DirectoryLong", {"--directory=/home/u"}, "-C/--directory", "device"},
        RefusalCase{"SettingsFile", {"-f", "/home/u/x.dat"}, "-f/--settings", "any line"},
        RefusalCase{"SettingsFileLong", {"--settings=x.dat", "A"}, "-f/--settings", "settings"}),
    testing::CaseName{});

struct AcceptedCase {
  const char* name;
  std::vector<std::string> arguments;
};

// Needs no SetUp, since its test looks only at the error and not at the noted paths.
class PrivilegedRunAcceptsTest : public ::testing::TestWithParam<AcceptedCase> {};

TEST_P(PrivilegedRunAcceptsTest, WhatSetsTheClockOnlyFromTheService) {
  EXPECT_EQ(ReadCommandLine(GetParam().arguments, kPrivileged).error, "");
}

// Options from the refused list come back here with values that pass, so the refusal hangs on the
// value and not on the option: --lock-dir=/run/lock is accepted where /tmp is not, and
// --clock=virtual where system is not.
INSTANTIATE_TEST_SUITE_P(
    Accepted, PrivilegedRunAcceptsTest,
    ::testing::Values(AcceptedCase{"Defaults", {"A", "R"}},
                      AcceptedCase{"SimulatedOnItsOwnClock", {"--simulate", "--sim-fault=busy"}},
                      AcceptedCase{"SimulatedVirtualSaid", {"--simulate", "--clock=virtual"}},
                      AcceptedCase{"SimulatedFastOnItsOwnClock", {"--simulate", "--sim-speed=50"}},
                      AcceptedCase{"SerialPort", {"--com1=/dev/ttyS0", "--com2=/dev/ttyS1"}},
                      AcceptedCase{"DelayAtTheLimit", {"--line-delay=1000"}},
                      AcceptedCase{"DefaultLockDirSaid", {"--lock-dir=/run/lock"}},
                      AcceptedCase{"NarrowerStepLimit", {"--max-step=60"}},
                      AcceptedCase{"StepLimitAsItIs", {"--max-step=1000"}},
                      AcceptedCase{"Query", {"--query", "--marks=1"}}),
    testing::CaseName{});

// The port opened is the one checked: a link is replaced by what it named.
TEST(PrivilegedRun, OpensTheResolvedDevice) {
  const CommandLine line = ReadCommandLine({"--com1=/dev/serial/by-id/usb-modem"}, kPrivileged);
  ASSERT_EQ(line.error, "");
  // This is the second field of the fake's answer, so com1 was replaced by the check's result and
  // not left as typed.
  EXPECT_EQ(line.com1, "/dev/ttyUSB0");
}

// Both ports are checked, as the settings file in the working directory
// picks which one is used.
TEST(PrivilegedRun, ChecksBothPorts) {
  // A plain TEST has no fixture to empty the list for it.
  asked.clear();
  EXPECT_EQ(ReadCommandLine({}, kPrivileged).error, "");
  // With no arguments the default ports are the ones asked about. Comparing whole vectors also
  // fixes the order and that each is asked once.
  EXPECT_EQ(asked, (std::vector<std::string>{"/dev/ttyS0", "/dev/ttyS1"}));
}

// A usage error is said before any refusal: it is the first thing wrong.
TEST(PrivilegedRun, UsageErrorsComeFirst) {
  // The port alone would be refused, so the exact text shows which of the two complaints wins.
  EXPECT_EQ(ReadCommandLine({"--com1=/dev/pts/3", "bar"}, kPrivileged).error,
            "unexpected argument 'bar': the command tail takes A, R, AR, RA, /A or /R");
}

// A fast world never sets the system clock, privileged or not.
TEST(PrivilegedRun, FastWorldOnTheSystemClockIsAlwaysAnError) {
  // The privileged run could also be refused for --simulate with --clock=system. The exact text
  // shows that the speed error is given instead, the same for both seams.
  for (const PrivilegeSeam& seam : {kPrivileged, kUnprivileged}) {
    EXPECT_EQ(ReadCommandLine({"--simulate", "--clock=system", "--sim-speed=10", "A"}, seam).error,
              "--sim-speed needs the program's own clock, not --clock=system");
  }
}

}  // namespace
}  // namespace horodial
