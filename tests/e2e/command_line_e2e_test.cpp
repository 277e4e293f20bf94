// Options that end the program before it takes over the terminal: plain
// lines of text, the right exit status and not one escape sequence. And a
// copy of the program with the privilege to set the clock from its file,
// as after setcap, refusing what would let its caller choose the time.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "piped_run.h"
#include "program_run.h"
#include "pty_screen.h"

namespace horodial::e2e {
namespace {

struct OptionCase {
  std::string name;
  std::vector<std::string> arguments;
  int status;
  std::vector<std::string> shows;  // each on some row
  int lines;                       // non-blank rows; 0: any number
  int rows = 25;                   // of the terminal
};

void PrintTo(const OptionCase& c, std::ostream* out) { *out << c.name; }

int NonBlankRows(const PtyScreen& pty) {
  int count = 0;
  for (int row = 1; row <= pty.Terminal().Rows(); ++row)
    count += !TrimRight(pty.RowText(row)).empty();
  return count;
}

class CommandLineTest : public ::testing::TestWithParam<OptionCase> {};

TEST_P(CommandLineTest, PrintsPlainTextAndEnds) {
  const OptionCase& c = GetParam();
  ProgramRun run(c.arguments, c.rows);
  PtyScreen& pty = run.pty;
  const auto status = pty.WaitForExit(kStartTimeout);
  ASSERT_TRUE(status.has_value()) << "still running; screen:\n" << pty.ScreenText();
  EXPECT_TRUE(status->exited);
  EXPECT_EQ(status->code, c.status);
  for (const std::string& text : c.shows) EXPECT_TRUE(pty.ScreenContains(text)) << text;
  if (c.lines > 0) {
    EXPECT_EQ(NonBlankRows(pty), c.lines) << pty.ScreenText();
  }
  EXPECT_EQ(pty.Output().find('\x1b'), std::string::npos) << "the terminal was touched";
}

// --help is longer than 24 rows: a terminal tall enough shows all of it.
INSTANTIATE_TEST_SUITE_P(
    Options, CommandLineTest,
    ::testing::Values(
        OptionCase{"Help",
                   {"--help"},
                   0,
                   {"Usage: horodial", "  --verbose ", "  --marks=N ", "  --show-keys ",
                    "  -V, --version ", "Exit status"},
                   0,
                   60},
        OptionCase{"Version", {"--version"}, 0, {"HORODIAL 3.41, Linux edition"}, 1},
        OptionCase{"VersionWithLetters", {"/a", "--version", "r"}, 0, {"3.41"}, 1},
        OptionCase{"UnknownOption", {"--bogus"}, 2, {"unrecognized option '--bogus'"}, 1},
        OptionCase{"UnknownAfterKnown", {"--show-keys", "--nonsense"}, 2, {"--nonsense"}, 1},
        OptionCase{"Ambiguous",
                   {"--max=3"},
                   2,
                   {"option '--max' is ambiguous; possibilities: '--max-calls' '--max-step'"},
                   1},
        OptionCase{"WordForTheTail", {"bar"}, 2, {"unexpected argument 'bar'"}, 0},
        OptionCase{"DeviceForTheTail", {"/dev/ttyACM0"}, 2, {"'/dev/ttyACM0' is a device"}, 0},
        // Echoed raw, these would clear the screen, ring and start a CSI.
        OptionCase{"UnknownWithControls",
                   {"--x\x1b[2J\x07\x9b\xc2\x9b\xc3\xa9"},
                   2,
                   {"--x^[[2J^G\\x9B\\xC2\\x9B\u00e9"},
                   1}),
    [](const auto& info) { return info.param.name; });

// Piped, as a user pages it: one option a line, every option there.
TEST(CommandLineHelp, PipedListsEveryOptionOnALineOfItsOwn) {
  ScratchDir dir;
  const PipedResult run = RunPiped(HorodialCommand({"--help"}), dir.Path(), kStartTimeout);
  ASSERT_EQ(run.exitCode, 0) << run.err;
  for (const char* option : {"  -a, -r ",
                             "  -h, --help ",
                             "  -V, --version ",
                             "  -C, --directory=DIR ",
                             "  --com1=DEVICE ",
                             "  --com2=DEVICE ",
                             "  --lock-dir=DIR ",
                             "  --clock=system|virtual ",
                             "  --time-line=DIGITS ",
                             "  --info-line=DIGITS ",
                             "  --carrier=dcd|replies ",
                             "  --query ",
                             "  --line-delay=MS ",
                             "  --marks=N ",
                             "  --max-calls=N ",
                             "  --max-step=SECONDS ",
                             "  --verbose ",
                             "  --show-keys ",
                             "  --simulate ",
                             "  --sim-utc=",
                             "  --sim-clock=",
                             "  --sim-fault=NAME "}) {
    EXPECT_NE(run.out.find("\n" + std::string(option)), std::string::npos) << option;
  }
}

// --- with the privilege to set the clock from the program's file

constexpr Millis kCallTimeout{30000};
constexpr char kNobody[] = "65534";

std::string FirstProgram(std::initializer_list<const char*> paths) {
  for (const char* path : paths) {
    if (::access(path, X_OK) == 0) return path;
  }
  return "";
}

// Copies of the program in a folder anyone may read: one with
// CAP_SYS_TIME in its file and one without. Started as the user nobody,
// the first runs as an installed copy does after setcap: the kernel marks
// it AT_SECURE, and nothing the test does decides what the program sees.
class PrivilegedRunTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    bin_ = new ScratchDir;
    ::chmod(bin_->Path().c_str(), 0755);
    setpriv_ = FirstProgram({"/usr/bin/setpriv", "/bin/setpriv"});
    const std::string setcap = FirstProgram({"/usr/sbin/setcap", "/sbin/setcap"});
    if (::geteuid() != 0 || setpriv_.empty() || setcap.empty()) return;
    namespace fs = std::filesystem;
    fs::copy_file(ProgramPath(), Privileged());
    fs::copy_file(ProgramPath(), Unprivileged());
    const PipedResult set =
        RunPiped({setcap, "cap_sys_time+ep", Privileged()}, bin_->Path(), kStartTimeout);
    ready_ = set.exitCode == 0;
  }
  static void TearDownTestSuite() {
    delete bin_;
    bin_ = nullptr;
  }
  void SetUp() override {
    if (!ready_) GTEST_SKIP() << "needs root, setpriv and setcap with file capabilities";
    // Open to nobody, so that a run that got past the check could write here.
    ::chmod(work_.Path().c_str(), 0777);
  }

  static std::string Privileged() { return bin_->Path() + "/horodial"; }
  static std::string Unprivileged() { return bin_->Path() + "/horodial-plain"; }

  PipedResult RunAsNobody(const std::string& program, std::vector<std::string> arguments) {
    std::vector<std::string> command = {setpriv_, std::string("--reuid=") + kNobody,
                                        std::string("--regid=") + kNobody, "--clear-groups",
                                        program};
    command.insert(command.end(), arguments.begin(), arguments.end());
    return RunPiped(command, work_.Path(), kCallTimeout);
  }

  std::set<std::string> WorkFiles() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(work_.Path())) {
      names.insert(entry.path().filename().string());
    }
    return names;
  }

  ScratchDir work_{FilesFor(SettingsFile::kPresent)};

 private:
  static inline ScratchDir* bin_ = nullptr;
  static inline std::string setpriv_;
  static inline bool ready_ = false;
};

// A pseudo-terminal nobody may open, whose other end the test holds: what
// the program would send as a modem's first command would arrive there.
struct NobodysPty {
  NobodysPty() {
    char name[256] = {};
    if (::openpty(&master, &slave, name, nullptr, nullptr) != 0) return;
    path = name;
    if (::fchown(slave, 65534, 65534) != 0) path.clear();
    ::fcntl(master, F_SETFL, O_NONBLOCK);
  }
  ~NobodysPty() {
    ::close(slave);
    ::close(master);
  }
  std::string Received() const {
    char buffer[256];
    const ssize_t got = ::read(master, buffer, sizeof buffer);
    return got > 0 ? std::string(buffer, static_cast<std::size_t>(got)) : std::string();
  }
  std::string LockFile() const {
    return "/run/lock/LCK.." + path.substr(std::string("/dev/").size()).replace(3, 1, "_");
  }

  int master = -1;
  int slave = -1;
  std::string path;
};

struct RefusalCase {
  const char* name;
  std::vector<std::string> arguments;  // "{pty}" and "{work}" stand for their paths
  std::string refused;                 // as the message names it
};

void PrintTo(const RefusalCase& c, std::ostream* out) { *out << c.name; }

class PrivilegedRefusalTest : public PrivilegedRunTest,
                              public ::testing::WithParamInterface<RefusalCase> {};

std::vector<std::string> Filled(std::vector<std::string> arguments, const std::string& pty,
                                const std::string& work) {
  for (std::string& argument : arguments) {
    for (const auto& [mark, path] : {std::pair{"{pty}", pty}, std::pair{"{work}", work}}) {
      const auto at = argument.find(mark);
      if (at != std::string::npos) argument.replace(at, std::string(mark).size(), path);
    }
  }
  return arguments;
}

// Each run is a query or on a clock of its own, so that not even a broken
// check could set this machine's clock.
TEST_P(PrivilegedRefusalTest, EndsWithAUsageErrorHavingOpenedNothing) {
  NobodysPty pty;
  ASSERT_FALSE(pty.path.empty());
  ASSERT_EQ(::mkfifo((work_.Path() + "/fifo").c_str(), 0666), 0);
  const std::set<std::string> before = WorkFiles();
  const std::vector<std::string> arguments = Filled(GetParam().arguments, pty.path, work_.Path());
  const PipedResult run = RunAsNobody(Privileged(), arguments);
  EXPECT_EQ(run.exitCode, 2) << run.out << run.err;
  const std::string refused = Filled({GetParam().refused}, pty.path, work_.Path())[0];
  EXPECT_TRUE(run.err.starts_with("horodial: " + refused + " is refused: ")) << run.err;
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line: " << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(WorkFiles(), before) << "a file was written or removed";
  EXPECT_EQ(pty.Received(), "") << "the pseudo-terminal was opened";
  EXPECT_FALSE(std::filesystem::exists(pty.LockFile())) << pty.LockFile();
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, PrivilegedRefusalTest,
    ::testing::Values(
        RefusalCase{"SimulatedWorldOnTheSystemClock",
                    {"--simulate", "--clock=system", "--sim-utc=1999-12-31T23:59:00", "--query"},
                    "--simulate with --clock=system"},
        RefusalCase{"PseudoTerminal", {"--com1={pty}", "--query"}, "--com1={pty}"},
        RefusalCase{"PseudoTerminalAsCom2", {"--com2", "{pty}", "--query"}, "--com2={pty}"},
        RefusalCase{"Fifo", {"--com1={work}/fifo", "--query"}, "--com1={work}/fifo"},
        RefusalCase{
            "LongLineDelay", {"--simulate", "--line-delay=1001", "--query"}, "--line-delay=1001"},
        RefusalCase{"LockDir", {"--com1={pty}", "--lock-dir={work}", "--query"}, "--lock-dir"},
        RefusalCase{"Directory", {"-C", "{work}", "--simulate", "--query"}, "-C/--directory"},
        RefusalCase{
            "SettingsFile", {"-f", "{work}/HD340.DAT", "--simulate", "--query"}, "-f/--settings"}),
    [](const auto& info) { return std::string(info.param.name); });

// The same copy runs what sets the clock only from the service; the copy
// without the capability is not held back.
TEST_F(PrivilegedRunTest, RunsAQueryOnTheSimulatedWorldsOwnClock) {
  const PipedResult run =
      RunAsNobody(Privileged(), {"--simulate", kFastWorld, "--line-delay=1000", "--query"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_NE(run.out.find("not set"), std::string::npos) << run.out;
}

// The settings file is the caller's to write, so a device path in it is
// checked as --com1 is, when the port is opened.
TEST_F(PrivilegedRunTest, DevicePathInTheSettingsFileMustBeASerialPort) {
  NobodysPty pty;
  ASSERT_FALSE(pty.path.empty());
  std::string settings = kSettingsFileText;
  settings.replace(settings.find("COM1:"), 5, pty.path);
  work_.WriteFile(kSettingsFileName, settings);
  const PipedResult run = RunAsNobody(Privileged(), {"--query"});
  EXPECT_NE(run.exitCode, 0) << run.out << run.err;
  EXPECT_NE(run.err.find(pty.path + ": refused: not a serial port"), std::string::npos) << run.err;
  EXPECT_EQ(pty.Received(), "") << "the pseudo-terminal was opened";
  EXPECT_FALSE(std::filesystem::exists(pty.LockFile())) << pty.LockFile();
}

// The folder that stands for /etc/horodial in tests is not the caller's to
// choose in a privileged run.
TEST_F(PrivilegedRunTest, SystemFolderOfTheEnvironmentIsIgnored) {
  if (std::filesystem::exists("/etc/horodial/HD340.DAT")) GTEST_SKIP() << "a real one is there";
  std::filesystem::remove(work_.Path() + "/" + kSettingsFileName);
  work_.WriteFile(std::string(kSystemFolder) + "/" + kSettingsFileName, kSettingsFileText);
  const PipedResult run = RunAsNobody(Privileged(), {"--simulate", kFastWorld, "--query"});
  EXPECT_EQ(run.exitCode, 6) << run.out << run.err;
  EXPECT_NE(run.err.find(", /etc/horodial/HD340.DAT;"), std::string::npos) << run.err;
  const PipedResult plain = RunAsNobody(Unprivileged(), {"--simulate", kFastWorld, "--query"});
  EXPECT_EQ(plain.exitCode, 0) << plain.out << plain.err;
}

TEST_F(PrivilegedRunTest, WithoutTheFilesPrivilegeNothingIsRefused) {
  const PipedResult run =
      RunAsNobody(Unprivileged(), {"--simulate", kFastWorld, "--line-delay=1001", "--query"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(run.err.find("refused"), std::string::npos) << run.err;
}

}  // namespace
}  // namespace horodial::e2e
