#include "platform/posix/poll_waiter.h"

#include <algorithm>
#include <csignal>

#include "platform/posix/input_wait.h"

namespace horodial::posix {

namespace {

using SteadyClock = std::chrono::steady_clock;

// A terminal that has gone away ends the run as a hang-up would.
void EndIfHungUp(InputState input) {
  if (input == InputState::kClosed) throw EndRequested{SIGHUP};
}

// Delays too long to add to the clock count as no deadline.
bool Endless(Delay delay) { return delay >= std::chrono::hours(24 * 365); }

}  // namespace

void PollWaiter::Wait(Delay maxDelay, WakeOn wakeOn) {
  signals_.EndIfSignalled();
  terminal_.FollowSize();
  const bool keys = wakeOn != WakeOn::Line;
  if (keys && terminal_.KeyPending()) return;
  int lineFd = -1;
  if (wakeOn == WakeOn::KeysAndLine || wakeOn == WakeOn::Line) {
    // A simulated line says when its next character comes; a real one is
    // polled.
    const Delay arrival = line_.NextArrivalIn();
    if (arrival <= Delay::zero()) return;
    maxDelay = std::min(maxDelay, arrival);
    lineFd = line_.PollFd();
  }
  maxDelay = std::min(maxDelay, terminal_.RepaintDueIn());
  // Keys left unread must not wake a wait for the line alone.
  const int inputFd = keys ? terminal_.InputFd() : -1;
  const InputState input = WaitForInput(inputFd, signals_.WakeFd(), maxDelay, lineFd);
  signals_.EndIfSignalled();
  EndIfHungUp(input);
  terminal_.FollowSize();
}

void PollWaiter::Sleep(Delay delay) {
  const bool endless = Endless(delay);
  const SteadyClock::time_point deadline =
      endless ? SteadyClock::time_point::max() : SteadyClock::now() + delay;
  for (;;) {
    signals_.EndIfSignalled();
    const Delay left = endless ? kNoDeadline : Delay(deadline - SteadyClock::now());
    if (left <= Delay::zero()) return;
    const InputState input = WaitForInput(terminal_.InputFd(), signals_.WakeFd(),
                                          std::min(left, terminal_.RepaintDueIn()));
    signals_.EndIfSignalled();
    EndIfHungUp(input);
    // Taking the keys in keeps the terminal from waking the sleep again
    // and lets a Ctrl-C among them end it.
    terminal_.TakeInKeys();
    terminal_.FollowSize();
  }
}

}  // namespace horodial::posix
