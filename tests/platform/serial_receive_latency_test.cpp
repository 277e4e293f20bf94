// Receive latency settings against a sysfs tree of the test's own.

#include "platform/posix/serial_receive_latency.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/posix/termios_serial_port.h"
#include "serial_pty_pair.h"

namespace horodial::posix {
namespace {

namespace fs = std::filesystem;
using namespace serial_test;

// Both are paths below class/tty/<tty>; the USB one lies a folder deeper.
constexpr const char* kUartKnob = "rx_trig_bytes";
constexpr const char* kUsbKnob = "device/latency_timer";

// Keeps line ends, so the comparisons below are exact to the byte. A file that cannot be opened
// gives an empty string.
std::string Contents(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A temporary folder with class/tty below it, removed afterwards.
class FakeSysfs : public ::testing::Test {
 protected:
  // The whole tree lives under root_, which is passed to the code under test in place of the
  // system's sysfs.
  void SetUp() override {
    std::string dir = (fs::temp_directory_path() / "horodial-sysfs-XXXXXX").string();
    ASSERT_NE(::mkdtemp(dir.data()), nullptr);
    root_ = dir;
  }
  void TearDown() override { fs::remove_all(root_); }

  fs::path Knob(const std::string& tty, const std::string& knob) const {
    return root_ / "class/tty" / tty / knob;
  }
  fs::path AddKnob(const std::string& tty, const std::string& knob, const std::string& value) {
    const fs::path file = Knob(tty, knob);
    // Creates every missing parent, including the device folder the USB knob needs. The stream
    // then replaces any earlier content.
    fs::create_directories(file.parent_path());
    std::ofstream(file) << value;
    return file;
  }
  // A device node stand-in named as the tty, reached through a link.
  std::string LinkedDevice(const std::string& tty) {
    fs::create_directories(root_ / "dev");
    std::ofstream(root_ / "dev" / tty) << "";
    // create_symlink throws if dev/modem already exists, so a test that calls this twice removes
    // the link in between.
    fs::create_symlink(root_ / "dev" / tty, root_ / "dev/modem");
    return (root_ / "dev/modem").string();
  }

  fs::path root_;
};

// The link is called modem, so the knob is found only if the link is followed to the tty's own
// name. Each value starts with a line end, as sysfs gives it, and is written back without one:
// "8\n" becomes "1" and then "8".
TEST_F(FakeSysfs, LowersWhileOpenAndRestoresAfterwards) {
  struct Case {
    const char* tty;
    const char* knob;
    const char* before;
    const char* restored;
  };
  const Case cases[] = {{"ttyS0", kUartKnob, "8\n", "8"}, {"ttyUSB0", kUsbKnob, "16\n", "16"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.knob);
    const fs::path file = AddKnob(c.tty, c.knob, c.before);
    const std::string device = LinkedDevice(c.tty);
    ReceiveLatency latency(root_.string());
    latency.Lower(device);
    EXPECT_EQ(Contents(file), "1");
    latency.Restore();
    EXPECT_EQ(Contents(file), c.restored);
    EXPECT_TRUE(latency.Notices().empty());
    fs::remove(root_ / "dev/modem");
  }
}

TEST_F(FakeSysfs, ADeviceWithoutTheSettingsIsLeftAlone) {
  ReceiveLatency latency(root_.string());
  // The fake tree has no entry for this name. Lower must neither complain about that nor create
  // one.
  latency.Lower("/dev/ptmx");
  latency.Restore();
  EXPECT_TRUE(latency.Notices().empty());
  EXPECT_FALSE(fs::exists(root_ / "class/tty/ptmx"));
}

TEST_F(FakeSysfs, TheOpenPortLowersTheSettingOfItsTty) {
  PtyPair pty;
  ASSERT_TRUE(pty.Ready());
  // For a device such as /dev/pts/3 the tty is "3", so the knob goes to class/tty/3/rx_trig_bytes.
  const std::string tty = fs::path(pty.Device()).filename().string();
  const fs::path file = AddKnob(tty, kUartKnob, "14");
  {
    TermiosSerialPort port(pty.Device(), "", kQuickTimings, CarrierSource::kAuto, root_.string(),
                           TestLockDir());
    ASSERT_EQ(FailureOf([&] { port.Open(1); }), 0) << port.LastProblem();
    EXPECT_EQ(Contents(file), "1");
    port.Close();
    EXPECT_EQ(Contents(file), "14");
    // The second opening must lower the setting afresh, since Close has put 14 back. It also
    // leaves the port open for the destructor to restore.
    ASSERT_EQ(FailureOf([&] { port.Open(1); }), 0) << port.LastProblem();
    EXPECT_EQ(Contents(file), "1");
    EXPECT_TRUE(port.Notices().empty());
  }
  // Destroyed while open.
  EXPECT_EQ(Contents(file), "14");
}

TEST_F(FakeSysfs, ASettingThatCannotBeLoweredGivesOneNotice) {
  PtyPair pty;
  ASSERT_TRUE(pty.Ready());
  const std::string tty = fs::path(pty.Device()).filename().string();
  struct Case {
    const char* name;
    const char* knob;
    bool readOnly;  // else the driver refuses the value
    const char* expect;
  };
  // The 4 ms comes from the "4" in the read-only file. The other two cases read /dev/full, which
  // yields NUL bytes and no number, so their figures cannot come from the file.
  const Case cases[] = {
      {"driver refuses, UART", kUartKnob, false,
       "receive latency up to about 33 ms (could not lower rx_trig_bytes: No space left on "
       "device)"},
      {"driver refuses, USB", kUsbKnob, false,
       "receive latency up to about 16 ms (could not lower latency_timer: No space left on "
       "device)"},
      {"read-only, USB", kUsbKnob, true,
       "receive latency up to about 4 ms (could not lower latency_timer: Permission denied)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Root writes a read-only file all the same.
    if (c.readOnly && ::geteuid() == 0) continue;
    const fs::path file = Knob(tty, c.knob);
    // Clears the knob of the case before: both USB cases use the same path, and create_symlink
    // would throw on a leftover. Removing a link leaves its target alone.
    fs::remove_all(root_ / "class");
    if (c.readOnly) {
      ::chmod(AddKnob(tty, c.knob, "4\n").c_str(), 0444);
    } else {
      fs::create_directories(file.parent_path());
      // Every write to /dev/full fails with ENOSPC, which stands in for a driver that refuses the
      // value and gives the "No space left on device" text.
      fs::create_symlink("/dev/full", file);
    }
    TermiosSerialPort port(pty.Device(), "", kQuickTimings, CarrierSource::kAuto, root_.string(),
                           TestLockDir());
    // The setting fails on both openings, yet one notice must remain. A port that added one per
    // opening would give 2.
    for (int opening = 0; opening < 2; ++opening) {
      ASSERT_EQ(FailureOf([&] { port.Open(1); }), 0) << port.LastProblem();
      port.Close();
    }
    // Asserted rather than expected, because the next line indexes the first notice.
    ASSERT_EQ(port.Notices().size(), 1u);
    EXPECT_EQ(port.Notices()[0], pty.Device() + ": " + c.expect);
  }
}

}  // namespace
}  // namespace horodial::posix
