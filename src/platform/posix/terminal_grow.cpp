#include "platform/posix/terminal_grow.h"

#include <poll.h>
#include <sys/ioctl.h>

#include <algorithm>

#include "base/screen_frame.h"
#include "platform/posix/input_wait.h"
#include "platform/posix/size_notice.h"
#include "platform/posix/write_all.h"

namespace horodial::posix {

namespace {

constexpr Delay kLookAgain = std::chrono::milliseconds(20);

bool SizeOf(int fd, winsize& size) { return ::ioctl(fd, TIOCGWINSZ, &size) == 0; }

bool Holds(const winsize& size) { return HoldsWholeScreen(size.ws_col, size.ws_row); }

}  // namespace

std::string GrowRequest(int rows, int columns) {
  if (HoldsWholeScreen(columns, rows)) return "";
  return "\x1b[8;" + std::to_string(std::max(rows, kScreenRows)) + ";" +
         std::to_string(std::max(columns, kScreenColumns)) + "t";
}

bool AskToHoldWholeScreen(int fd, Delay wait) {
  winsize size{};
  if (!SizeOf(fd, size)) return false;
  if (Holds(size)) return true;
  const std::string request = GrowRequest(size.ws_row, size.ws_col);
  WriteAll(fd, request.data(), request.size());
  // A terminal that takes the request resizes within a few milliseconds;
  // look again now and then until it has or the wait is over.
  for (Delay waited = Delay::zero(); waited < wait; waited += kLookAgain) {
    ::poll(nullptr, 0, PollTimeoutMs(kLookAgain));
    if (SizeOf(fd, size) && Holds(size)) return true;
  }
  return false;
}

}  // namespace horodial::posix
