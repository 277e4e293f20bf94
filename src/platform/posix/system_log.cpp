/*
 * Builds a syslog line and sends it as one datagram to a Unix socket, which is opened and closed
 * again for each line, so no connection has to be kept or renewed. A failure on the way drops the
 * line without telling the caller.
 */
#include "platform/posix/system_log.h"

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <ctime>

#include "base/visible_text.h"

namespace horodial::posix {

namespace {

constexpr int kDaemonFacility = 3;

}  // namespace

std::string SyslogDatagram(int severity, std::string_view ident, int pid, std::string_view text,
                           std::chrono::system_clock::time_point when) {
  const std::time_t seconds = std::chrono::system_clock::to_time_t(when);
  std::tm local{};
  localtime_r(&seconds, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%b %e %H:%M:%S", &local);
  // The priority is the facility times 8 plus the severity: a notice (5) gives 3 * 8 + 5 = 29.
  return "<" + std::to_string(kDaemonFacility * 8 + severity) + ">" + stamp + " " +
         std::string(ident) + "[" + std::to_string(pid) + "]: " + VisibleText(text);
}

void SystemLog::Send(int severity, std::string_view text) const {
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  // The copy below includes the terminating NUL, so a path as long as sun_path is already too
  // long.
  if (socketPath_.size() >= sizeof address.sun_path) return;
  std::memcpy(address.sun_path, socketPath_.c_str(), socketPath_.size() + 1);
  const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return;
  const std::string datagram =
      SyslogDatagram(severity, ident_, ::getpid(), text, std::chrono::system_clock::now());
  (void)!::sendto(fd, datagram.data(), datagram.size(), MSG_NOSIGNAL,
                  reinterpret_cast<const sockaddr*>(&address), sizeof address);
  ::close(fd);
}

}  // namespace horodial::posix
