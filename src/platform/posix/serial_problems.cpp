/*
 * Turns an errno, or a condition the caller has already recognised, into a failure number and a
 * sentence for the user. The same errno reads differently by the moment it came: OpenProblem takes
 * EIO for a port that is not there, ReopenProblem for one that was unplugged, and LineProblem for
 * a line that has gone. ReopenProblem leaves its other cases to OpenProblem. For a refused
 * permission the device's group is looked up, so the sentence can name the command that helps.
 */
#include "platform/posix/serial_problems.h"

#include <grp.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace horodial::posix {

namespace {

// Where the doubling stops: six doublings take the buffer from 16 KiB to 1 MiB, and an ERANGE
// there gives an empty name.
constexpr std::size_t kLargestGroupEntry = 1 << 20;

std::string GroupName(gid_t gid) {
  std::vector<char> buffer(16 * 1024);
  for (;;) {
    group entry{};
    group* found = nullptr;
    const int error = ::getgrgid_r(gid, &entry, buffer.data(), buffer.size(), &found);
    if (error == ERANGE && buffer.size() < kLargestGroupEntry) {
      buffer.resize(buffer.size() * 2);
      continue;
    }
    // A group that does not exist is no error: found is then null. The name lies in buffer, so it
    // is copied out before buffer goes.
    return error == 0 && found != nullptr ? std::string(found->gr_name) : std::string();
  }
}

// The group whose members may read and write the device, or "" when
// joining no group would help (no such group, or the group has no access).
std::string AccessGroup(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0) return "";
  // Both bits are needed, as the port is opened for reading and writing: mode 0660 passes, 0640
  // does not.
  const bool groupMayUse = (info.st_mode & (S_IRGRP | S_IWGRP)) == (S_IRGRP | S_IWGRP);
  // Group 0 counts as no help, so nobody is told to join root's group.
  if (!groupMayUse || info.st_gid == 0) return "";
  return GroupName(info.st_gid);
}

SerialProblem PermissionProblem(const std::string& path) {
  const std::string group = AccessGroup(path);
  std::string text = path + ": permission denied; ";
  if (group.empty()) {
    text += "ask the administrator for read and write access to it";
  } else {
    text += "add yourself to the " + group + " group (sudo usermod -aG " + group +
            " $USER) and log in again";
  }
  return {failure::kPermissionDenied, text};
}

SerialProblem WithErrnoText(FailureNumber number, const std::string& path, int error) {
  return {number, path + ": " + std::strerror(error)};
}

}  // namespace

SerialProblem OpenProblem(const std::string& path, int error) {
  switch (error) {
    case ENOENT:
    case ENXIO:
    case ENODEV:
    case EIO:  // a ttyS device node without a port behind it
      return {failure::kDeviceUnavailable,
              path + ": no such serial port; name the right one with --com1= or --com2="};
    case ENOTTY:
    case ENOTDIR:
    case EISDIR:
      return {failure::kDeviceUnavailable, path + ": not a serial port"};
    // EWOULDBLOCK can come from the flock in SerialDevice::Claim, EBUSY from its exclusive-mode
    // check.
    case EWOULDBLOCK:
    case EBUSY:
      return InUseProblem(path);
    case EACCES:
    case EPERM:
      return PermissionProblem(path);
    case EINVAL:
      return {failure::kDeviceUnavailable,
              path + ": the port refuses 1200 bit/s, 7 data bits, even parity"};
    default:
      return WithErrnoText(failure::kDeviceIoError, path, error);
  }
}

// Only the errnos that mean the device is no longer there get a wording of their own; a permission
// or in-use error reads as on a first open.
SerialProblem ReopenProblem(const std::string& path, int error) {
  switch (error) {
    case ENOENT:
    case ENXIO:
    case ENODEV:
    case EIO:
      return {failure::kDeviceUnavailable,
              "the serial device went away: unplugged? (" + path + ")"};
    default:
      return OpenProblem(path, error);
  }
}

SerialProblem InUseProblem(const std::string& path) {
  return {failure::kDeviceUnavailable, path + ": the device is in use by another program"};
}

SerialProblem LockedProblem(const std::string& path, const std::string& lockPath, int owner) {
  // An owner of 0 or less is unknown, and the sentence then leaves the process number out.
  const std::string holder = owner > 0 ? "process " + std::to_string(owner) : "another process";
  return {failure::kDeviceUnavailable, path + ": the device is in use by another program (" +
                                           holder + " holds the lock file " + lockPath + ")"};
}

std::string NoLockNotice(const std::string& lockPath, const std::string& why) {
  return "no lock file " + lockPath + " (" + why +
         "): programs that go by lock files may not see the port in use";
}

SerialProblem NotASerialPortProblem(const std::string& path) {
  return {failure::kDeviceUnavailable,
          path +
              ": refused: not a serial port (the program runs with privileges from its file "
              "and opens real serial ports only; see horodial(1))"};
}

SerialProblem StuckLinesProblem(const std::string& path) {
  return {failure::kDeviceFault, path + ": DTR and RTS do not follow; check the port or adapter"};
}

// The errnos of a vanished device go to GoneProblem, which sets lineGone; the rest leave it false.
SerialProblem LineProblem(const std::string& path, int error) {
  switch (error) {
    case EIO:
    case ENXIO:
    case ENODEV:
    case EPIPE:
      return GoneProblem(path);
    default:
      return WithErrnoText(failure::kDeviceIoError, path, error);
  }
}

SerialProblem GoneProblem(const std::string& path) {
  return {failure::kDeviceFault, path + ": the line has gone (adapter unplugged or port closed)",
          true};
}

SerialProblem StalledProblem(const std::string& path) {
  return {failure::kDeviceTimeout, path + ": output does not move; check the modem and cable"};
}

SerialProblem OverflowProblem(const std::string& path) {
  return {failure::kBufferOverflow,
          path + ": the device lost received characters (they came faster than it was read)"};
}

}  // namespace horodial::posix
