/*
 * Sorts a path into a kind of device. CheckSerialDevice resolves the links and works on the
 * resolved path from there on: its file type, then its directory's owner and write bits, then its
 * device numbers. The first test that fails decides the kind, so the numbers count only when the
 * others pass.
 */
#include "platform/posix/serial_device_check.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <climits>
#include <cstdlib>
#include <memory>

namespace horodial::posix {

namespace {

constexpr unsigned kFirstPtyMajor = 136;  // /dev/pts/N: 136 to 143
constexpr unsigned kLastPtyMajor = 143;
constexpr unsigned kBsdPtyMaster = 2;
constexpr unsigned kBsdPtySlave = 3;
constexpr unsigned kTtyMajor = 4;  // virtual consoles below minor 64, ttyS from 64
constexpr unsigned kFirstSerialMinor = 64;
constexpr unsigned kAuxTtyMajor = 5;  // /dev/tty, /dev/console, /dev/ptmx
constexpr unsigned kVcsMajor = 7;

// realpath allocates its result, so the unique_ptr frees it; a path that does not resolve comes
// back empty, which CheckSerialDevice reports as missing.
std::string Resolved(const std::string& path) {
  const std::unique_ptr<char, decltype(&std::free)> real(::realpath(path.c_str(), nullptr),
                                                         &std::free);
  return real ? std::string(real.get()) : std::string();
}

bool OnlyRootMayWrite(const std::string& directory) {
  struct stat info {};
  if (::stat(directory.c_str(), &info) != 0) return false;
  return info.st_uid == 0 && (info.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

}  // namespace

DeviceKind KindOfCharacterDevice(unsigned major, unsigned minor) {
  if (major >= kFirstPtyMajor && major <= kLastPtyMajor) return DeviceKind::kPseudoTerminal;
  if (major == kBsdPtyMaster || major == kBsdPtySlave) return DeviceKind::kPseudoTerminal;
  // Major 4 is shared: 4,1 is the console tty1, while 4,64 is ttyS0 and falls through to the
  // serial ports.
  if (major == kTtyMajor && minor < kFirstSerialMinor) return DeviceKind::kConsole;
  if (major == kAuxTtyMajor || major == kVcsMajor) return DeviceKind::kConsole;
  return DeviceKind::kSerialPort;
}

DeviceCheck CheckSerialDevice(const std::string& path) {
  const std::string real = Resolved(path);
  struct stat info {};
  if (real.empty() || ::stat(real.c_str(), &info) != 0) return {DeviceKind::kMissing, path};
  if (!S_ISCHR(info.st_mode)) return {DeviceKind::kNotCharacterDevice, real};
  // The slash is kept: /dev/ttyS0 gives /dev/, and a file in the root directory gives / rather
  // than an empty string.
  const std::string directory = real.substr(0, real.rfind('/') + 1);
  if (!OnlyRootMayWrite(directory)) return {DeviceKind::kReplaceable, real};
  return {KindOfCharacterDevice(major(info.st_rdev), minor(info.st_rdev)), real};
}

}  // namespace horodial::posix
