/*
 * Builds a command line that runs a program inside its own user and mount namespace, in a small
 * tmpfs that is either full or read-only. PrivateMountUnavailable tries such a mount first and
 * gives the reason if it fails, or an empty string if it works.
 */
#include "private_mount.h"

#include <unistd.h>

#include <filesystem>

#include "piped_run.h"

namespace horodial::e2e {

namespace {

constexpr char kUnshare[] = "/usr/bin/unshare";
constexpr Millis kProbeTimeout{10000};

// $0 the mount point, $1 the file; then the program.
constexpr char kMountScript[] =
    "mount -t tmpfs -o size=64k horodial-test \"$0\" && cp \"$1\" \"$0\"/ && cd \"$0\" && "
    "shift || exit 97\n";
// Asks for 1 MiB on a 64 KiB mount, so head is bound to fail; its status is deliberately left
// unchecked and the script goes on.
constexpr char kFillScript[] = "head -c 1048576 /dev/zero > fill 2>/dev/null\n";
// A read-only mount must refuse a new file, or the test would prove nothing.
constexpr char kReadOnlyScript[] =
    "mount -o remount,ro \"$PWD\" && ! touch probe 2>/dev/null || exit 98\n";

}  // namespace

std::string PrivateMountUnavailable(const std::string& scratch) {
  if (::access(kUnshare, X_OK) != 0) return std::string(kUnshare) + " is not there";
  const std::string point = scratch + "/probe-mount";
  std::filesystem::create_directories(point);
  const PipedResult probe = RunPiped(
      {kUnshare, "-rm", "sh", "-c", "mount -t tmpfs -o size=16k horodial-test \"$0\"", point},
      scratch, kProbeTimeout);
  // An empty exitCode, from a signal or the deadline, does not equal 0 and so counts as
  // unavailable.
  if (probe.exitCode == 0) return "";
  return "no private tmpfs here (unshare -rm and mount: " + probe.err + ")";
}

std::vector<std::string> InPrivateMount(const std::string& mountPoint, const std::string& file,
                                        MountState state, const std::vector<std::string>& program) {
  std::string script = kMountScript;
  script += state == MountState::kFull ? kFillScript : kReadOnlyScript;
  // The earlier shift dropped the file, leaving just the program in the arguments. With exec it
  // takes over the shell's PID, the one RunPiped reports.
  script += "exec \"$@\"\n";
  std::vector<std::string> command{kUnshare, "-rm", "sh", "-c", script, mountPoint, file};
  command.insert(command.end(), program.begin(), program.end());
  return command;
}

// The mount is not visible from outside its namespace, but this path reaches it through the
// process, as long as that is running.
std::string InCwdOf(int pid, const std::string& name) {
  return "/proc/" + std::to_string(pid) + "/cwd/" + name;
}

}  // namespace horodial::e2e
