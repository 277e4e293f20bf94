#include "platform/posix/input_wait.h"

#include <poll.h>
#include <pthread.h>

#include <cerrno>
#include <climits>
#include <csignal>
#include <system_error>

namespace horodial::posix {

int PollTimeoutMs(Delay delay) {
  if (delay == kNoDeadline) return -1;
  if (delay <= Delay::zero()) return 0;
  const auto ms = std::chrono::ceil<std::chrono::milliseconds>(delay).count();
  return ms > INT_MAX ? INT_MAX : static_cast<int>(ms);
}

namespace {

// SIGWINCH is held back while the program works and let through only here,
// so a resize that came just before the sleep still cuts it short.
sigset_t MaskWhileSleeping() {
  sigset_t mask;
  pthread_sigmask(SIG_SETMASK, nullptr, &mask);
  sigdelset(&mask, SIGWINCH);
  return mask;
}

// False when a signal cut the sleep short, which counts as a wake-up.
bool PollFor(pollfd* fds, nfds_t count, Delay maxDelay) {
  const int ms = PollTimeoutMs(maxDelay);
  const timespec timeout{ms / 1000, (ms % 1000) * 1'000'000L};
  const sigset_t mask = MaskWhileSleeping();
  if (ppoll(fds, count, ms < 0 ? nullptr : &timeout, &mask) >= 0) return true;
  if (errno == EINTR) return false;
  throw std::system_error(errno, std::generic_category(), "poll");
}

}  // namespace

InputState WaitForInput(int inputFd, int wakeFd, Delay maxDelay, int lineFd) {
  pollfd fds[3] = {{inputFd, POLLIN, 0}, {wakeFd, POLLIN, 0}, {lineFd, POLLIN, 0}};
  if (!PollFor(fds, lineFd < 0 ? 2 : 3, maxDelay)) return InputState::kOpen;
  const bool closed = (fds[0].revents & (POLLHUP | POLLERR | POLLNVAL)) != 0;
  return closed ? InputState::kClosed : InputState::kOpen;
}

}  // namespace horodial::posix
