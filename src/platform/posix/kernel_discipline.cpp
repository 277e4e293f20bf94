/*
 * Reports whether the system clock is being kept in time, from two independent sources: the
 * kernel's own NTP status and a scan of the process directory for a known time daemon.
 * ReadClockDiscipline joins both into one result and changes nothing.
 */
#include "platform/posix/kernel_discipline.h"

#include <dirent.h>
#include <sys/timex.h>

#include <array>
#include <cctype>
#include <fstream>

namespace horodial::posix {

namespace {

// The daemon that runs, or "": the first process found whose command is
// one of theirs.
std::string RunningTimeDaemon(const std::string& procRoot) {
  DIR* dir = ::opendir(procRoot.c_str());
  if (dir == nullptr) return "";
  std::string found;
  while (const dirent* entry = ::readdir(dir)) {
    // Process directories are named by their number; other entries are skipped.
    if (!std::isdigit(static_cast<unsigned char>(entry->d_name[0]))) continue;
    std::ifstream comm(procRoot + "/" + entry->d_name + "/comm");
    std::string command;
    // A process may end during the scan; its name then cannot be read and the search goes on.
    if (std::getline(comm, command) && IsTimeDaemon(command)) {
      found = command;
      break;
    }
  }
  ::closedir(dir);
  return found;
}

}  // namespace

bool IsTimeDaemon(std::string_view command) {
  // Linux cuts a process's comm to 15 characters, hence "systemd-timesyn"; the match is exact, so
  // a longer name here would never be found.
  static constexpr std::array<std::string_view, 6> kDaemons = {
      "chronyd", "ntpd", "openntpd", "systemd-timesyn", "ptp4l", "phc2sys"};
  for (const std::string_view daemon : kDaemons) {
    if (command == daemon) return true;
  }
  return false;
}

ClockDiscipline ReadClockDiscipline(const std::string& procRoot) {
  ClockDiscipline discipline;
  timex status{};  // modes 0: read only, nothing changed
  const int state = ::ntp_adjtime(&status);
  // A failed call counts as not synchronised.
  discipline.synchronised = state != -1 && state != TIME_ERROR;
  discipline.maxError = std::chrono::microseconds(status.maxerror);
  discipline.pll = (status.status & STA_PLL) != 0;
  discipline.daemon = RunningTimeDaemon(procRoot);
  return discipline;
}

}  // namespace horodial::posix
