/*
 * Checks how a path offered as a serial device is classified, first from its device numbers alone
 * and then from real entries in the file system. The parameterised cases hand major and minor
 * numbers straight to KindOfCharacterDevice. The fixture's tests give CheckSerialDevice a path and
 * compare the kind it returns, and for links also the path it ended at. They share one temporary
 * folder per test, in which entries may only have the names that TearDown knows.
 */
#include "platform/posix/serial_device_check.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <string>

#include "support/case_name.h"

namespace horodial::posix {
namespace {

struct NumbersCase {
  const char* name;
  unsigned major;
  unsigned minor;
  DeviceKind kind;
};

class DeviceNumbersTest : public ::testing::TestWithParam<NumbersCase> {};

TEST_P(DeviceNumbersTest, TellSerialPortsFromTerminalsAnyoneFeeds) {
  EXPECT_EQ(KindOfCharacterDevice(GetParam().major, GetParam().minor), GetParam().kind);
}

// The pairs sit on both sides of the boundaries: major 143 is still a pseudo-terminal while 144 is
// not, and within major 4 minor 63 is a console while 64 is a serial port. A range that is off by
// one fails here.
INSTANTIATE_TEST_SUITE_P(
    Numbers, DeviceNumbersTest,
    ::testing::Values(NumbersCase{"FirstPts", 136, 0, DeviceKind::kPseudoTerminal},
                      NumbersCase{"LastPtsMajor", 143, 255, DeviceKind::kPseudoTerminal},
                      NumbersCase{"AfterPts", 144, 0, DeviceKind::kSerialPort},
                      NumbersCase{"BsdPty", 3, 0, DeviceKind::kPseudoTerminal},
                      NumbersCase{"VirtualConsole", 4, 1, DeviceKind::kConsole},
                      NumbersCase{"LastVirtualConsole", 4, 63, DeviceKind::kConsole},
                      NumbersCase{"FirstTtyS", 4, 64, DeviceKind::kSerialPort},
                      NumbersCase{"ControllingTty", 5, 0, DeviceKind::kConsole},
                      NumbersCase{"Ptmx", 5, 2, DeviceKind::kConsole},
                      NumbersCase{"TtyUsb", 188, 0, DeviceKind::kSerialPort},
                      NumbersCase{"TtyAcm", 166, 0, DeviceKind::kSerialPort}),
    testing::CaseName{});

class SerialDeviceCheckTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the six X's in place, so dir_ holds the folder's real name afterwards.
    dir_ = ::testing::TempDir() + "devcheckXXXXXX";
    ASSERT_NE(::mkdtemp(dir_.data()), nullptr);
  }
  void TearDown() override {
    // Names a test did not make just fail to unlink. rmdir needs an empty folder, so an entry
    // under a new name has to be added to this list.
    for (const char* name : {"fifo", "file", "link", "node"}) ::unlink(In(name).c_str());
    ::rmdir(dir_.c_str());
  }
  std::string In(const char* name) const { return dir_ + "/" + name; }

  std::string dir_;
};

TEST_F(SerialDeviceCheckTest, APseudoTerminalIsNamedAsOne) {
  int master = -1;
  int slave = -1;
  char name[256] = {};
  ASSERT_EQ(::openpty(&master, &slave, name, nullptr, nullptr), 0);
  EXPECT_EQ(CheckSerialDevice(name).kind, DeviceKind::kPseudoTerminal);
  // Also behind a link in a folder anyone may write.
  ASSERT_EQ(::symlink(name, In("link").c_str()), 0);
  const DeviceCheck linked = CheckSerialDevice(In("link"));
  EXPECT_EQ(linked.kind, DeviceKind::kPseudoTerminal);
  // The reported path is the device's own, not the link's.
  EXPECT_EQ(linked.path, name);
  ::close(slave);
  ::close(master);
}

TEST_F(SerialDeviceCheckTest, FifosFilesAndNothingAreNoPorts) {
  ASSERT_EQ(::mkfifo(In("fifo").c_str(), 0600), 0);
  const int file = ::open(In("file").c_str(), O_CREAT | O_WRONLY, 0600);
  ASSERT_GE(file, 0);
  ::close(file);
  EXPECT_EQ(CheckSerialDevice(In("fifo")).kind, DeviceKind::kNotCharacterDevice);
  EXPECT_EQ(CheckSerialDevice(In("file")).kind, DeviceKind::kNotCharacterDevice);
  EXPECT_EQ(CheckSerialDevice(dir_).kind, DeviceKind::kNotCharacterDevice);
  EXPECT_EQ(CheckSerialDevice(In("absent")).kind, DeviceKind::kMissing);
  // A link can be made to a name that does not exist. It must then count as missing, just like the
  // name itself.
  ASSERT_EQ(::symlink(In("absent").c_str(), In("link").c_str()), 0);
  EXPECT_EQ(CheckSerialDevice(In("link")).kind, DeviceKind::kMissing);
}

// A link to a device in root's /dev is followed: what it names is checked
// and opened, and the link may change afterwards without effect.
TEST_F(SerialDeviceCheckTest, ALinkIsCheckedAsWhatItNames) {
  ASSERT_EQ(::symlink("/dev/null", In("link").c_str()), 0);
  const DeviceCheck check = CheckSerialDevice(In("link"));
  // The null device has numbers outside the pseudo-terminal and console ranges, and what is left
  // over counts as a serial port.
  EXPECT_EQ(check.kind, DeviceKind::kSerialPort);
  EXPECT_EQ(check.path, "/dev/null");
}

// A device whose folder others may write could be swapped for another
// between the check and the open.
TEST_F(SerialDeviceCheckTest, ADeviceInAFolderOthersWriteIsRefused) {
  // These are the numbers of the FirstTtyS case, so the node alone would pass as a serial port and
  // only the folder's mode decides below.
  if (::mknod(In("node").c_str(), S_IFCHR | 0600, makedev(4, 64)) != 0) {
    GTEST_SKIP() << "cannot make a device node here (needs root)";
  }
  ASSERT_EQ(::chmod(dir_.c_str(), 0777), 0);
  EXPECT_EQ(CheckSerialDevice(In("node")).kind, DeviceKind::kReplaceable);
  ASSERT_EQ(::chmod(dir_.c_str(), 0700), 0);
  EXPECT_EQ(CheckSerialDevice(In("node")).kind, DeviceKind::kSerialPort) << "root's own folder";
}

}  // namespace
}  // namespace horodial::posix
