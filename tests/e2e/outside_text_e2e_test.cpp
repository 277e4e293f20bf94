// Text from outside the program (the settings file, the command line) and
// what the program writes to standard output and error: control
// characters shown, never passed on; a non-blocking pipe waited for.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "piped_run.h"
#include "program_run.h"
#include "scratch_dir.h"

namespace horodial::e2e {
namespace {

using namespace std::chrono_literals;

bool HasControl(const std::string& text) {
  return std::any_of(text.begin(), text.end(), [](char c) {
    const auto byte = static_cast<unsigned char>(c);
    return (byte < 0x20 && c != '\n') || byte == 0x7F;
  });
}

// The start-up settings with a dial string that would retitle the window
// and clear the screen of a terminal that showed the log.
std::string SettingsWithDialString(const std::string& dial) {
  std::string text = kSettingsFileText;
  const std::string standard = "\"ATDT1202\"";
  text.replace(text.find(standard), standard.size(), "\"" + dial + "\"");
  return text;
}

TEST(OutsideTextTest, ADialStringWithEscapeSequencesIsLoggedVisible) {
  ScratchDir dir({{kSettingsFileName, SettingsWithDialString("ATDT\x1b]0;PWNED\x07\x1b[2J")}});
  const PipedResult run = RunPiped(
      HorodialCommand({"--simulate", kFastWorld, "--max-calls=1", "A"}), dir.Path(), Millis{30000});
  ASSERT_TRUE(run.exitCode.has_value()) << "did not end; out:\n" << run.out;
  EXPECT_FALSE(HasControl(run.out)) << run.out;
  EXPECT_FALSE(HasControl(run.err)) << run.err;
  const RunLog log = ReadLog(run.out);
  ASSERT_FALSE(log.events.empty()) << run.out;
  EXPECT_EQ(log.events.front(), "time call: dialling ATDT^[]0;PWNED^G^[[2J7621594") << run.out;
}

TEST(OutsideTextTest, ADevicePathWithControlsIsShownVisibleOnStandardError) {
  ScratchDir dir(FilesFor(SettingsFile::kPresent));
  const PipedResult run =
      RunPiped(HorodialCommand({"--com1=/nonexistent/\x1b[2J\x9b"
                                "31mtty",
                                "--lock-dir=" + dir.Path(), "--clock=virtual", "A"}),
               dir.Path(), Millis{30000});
  ASSERT_TRUE(run.exitCode.has_value()) << "did not end; err:\n" << run.err;
  EXPECT_FALSE(HasControl(run.err)) << run.err;
  EXPECT_EQ(run.err.find('\x9b'), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("/nonexistent/^[[2J\\x9B31mtty"), std::string::npos) << run.err;
}

// A pipe of one page, already full, its write end non-blocking: every
// write of the program's first meets EAGAIN until the reader catches up.
constexpr int kPipePage = 4096;

void FillNonBlocking(int writeEnd) {
  ::fcntl(writeEnd, F_SETPIPE_SZ, kPipePage);
  ::fcntl(writeEnd, F_SETFL, ::fcntl(writeEnd, F_GETFL) | O_NONBLOCK);
  const std::string filler(kPipePage, '#');
  while (::write(writeEnd, filler.data(), filler.size()) > 0) {
  }
}

struct FullPipeCase {
  const char* name;
  std::vector<std::string> arguments;
  std::string outHas;
  // When the reader starts: after the program's first write.
  std::chrono::milliseconds readerLate;
};

void PrintTo(const FullPipeCase& c, std::ostream* out) { *out << c.name; }

class FullNonBlockingPipeTest : public ::testing::TestWithParam<FullPipeCase> {};

TEST_P(FullNonBlockingPipeTest, IsWaitedForAndTheOutputIsWhole) {
  const FullPipeCase& c = GetParam();
  ScratchDir dir(FilesFor(SettingsFile::kPresent));
  const PipedResult run = RunPiped(
      HorodialCommand(c.arguments), dir.Path(), Millis{30000},
      [&](pid_t) { std::this_thread::sleep_for(c.readerLate); }, FillNonBlocking);
  ASSERT_TRUE(run.exitCode.has_value()) << "did not end; err:\n" << run.err;
  EXPECT_EQ(*run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err, "");
  const std::size_t filled = run.out.find_first_not_of('#');
  ASSERT_NE(filled, std::string::npos) << "nothing after the filler";
  EXPECT_GE(filled, static_cast<std::size_t>(kPipePage));
  EXPECT_NE(run.out.find(c.outHas, filled), std::string::npos) << run.out.substr(filled);
}

INSTANTIATE_TEST_SUITE_P(
    Outputs, FullNonBlockingPipeTest,
    ::testing::Values(
        FullPipeCase{"Version", {"--version"}, "HORODIAL 3.41, Linux edition", 1500ms},
        FullPipeCase{"Help", {"--help"}, "--version", 1500ms},
        FullPipeCase{"UnattendedRun",
                     // After every build date, which the
                     // program never sets a clock before.
                     {"--simulate", kFastWorld, "--sim-utc=2089-07-05T02:30:40",
                      "--sim-clock=2089-07-05T02:29:58", "A"},
                     " clock stepped by +42.",
                     8000ms}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace horodial::e2e
