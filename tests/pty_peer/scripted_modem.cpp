/*
 * Runs the script and the paced output on a thread that handles at most one received character per
 * pass. mutex_ guards the script, the output queue and the received text, and is free while the
 * thread sleeps, so Log and WaitFor get a snapshot that belongs together.
 */
#include "scripted_modem.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace horodial::pty_peer {

namespace {

// A time already past becomes zero, since ppoll rejects a negative timeout and Run would then end.
// With 1.25 s left the result is 1 s and 250000000 ns.
timespec Timeout(WallTime until, WallTime now) {
  const Nanos left = std::max(until - now, Nanos::zero());
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
  return timespec{static_cast<time_t>(seconds.count()),
                  static_cast<long>((left - seconds).count())};
}

}  // namespace

ScriptedModem::ScriptedModem(ScriptOptions options) : script_(options, output_) {
  stopFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (stopFd_ < 0) throw std::runtime_error(std::string("eventfd: ") + std::strerror(errno));
  // Started last, so that Run finds stopFd_ and the other members ready.
  thread_ = std::thread([this] { Run(); });
}

ScriptedModem::~ScriptedModem() {
  const std::uint64_t one = 1;
  // Nothing reads the counter back, so a stop written while the thread is busy still ends its next
  // ppoll. The descriptor is closed only after the join because the thread polls it.
  [[maybe_unused]] const auto written = write(stopFd_, &one, sizeof one);
  thread_.join();
  close(stopFd_);
}

// Each pass does what is due, then sleeps in ppoll(2) until the next
// character or event is due, the computer sends (when a character may be
// taken) or the modem is stopped.
void ScriptedModem::Run() {
  for (;;) {
    std::optional<WallTime> wake;
    bool mayReceive = false;
    bool blocked = false;
    {
      std::lock_guard lock(mutex_);
      const WallTime now = WallClock::now();
      script_.RunUntil(now);
      WriteDue(now);
      wake = NextWakeAt();
      mayReceive = now >= receiveFrom_;
      // Input is not polled before receiveFrom_, so a waiting character could not wake the loop by
      // itself.
      if (!mayReceive && (!wake || receiveFrom_ < *wake)) wake = receiveFrom_;
      blocked = outputBlocked_;
    }
    changed_.notify_all();
    // POLLOUT is asked for only when blocked; a terminal with room would otherwise end every sleep
    // at once.
    const short events = static_cast<short>((mayReceive ? POLLIN : 0) | (blocked ? POLLOUT : 0));
    std::array<pollfd, 2> fds{pollfd{stopFd_, POLLIN, 0}, pollfd{pair_.MasterFd(), events, 0}};
    const timespec timeout = wake ? Timeout(*wake, WallClock::now()) : timespec{};
    if (ppoll(fds.data(), fds.size(), wake ? &timeout : nullptr, nullptr) < 0 && errno != EINTR) {
      return;
    }
    const short ready = fds[1].revents;
    if (fds[0].revents != 0 || (ready & (POLLERR | POLLNVAL)) != 0) return;
    if ((ready & POLLOUT) != 0) {
      std::lock_guard lock(mutex_);
      outputBlocked_ = false;
    }
    if ((ready & POLLIN) != 0) ReadOne();
  }
}

std::optional<WallTime> ScriptedModem::NextWakeAt() const {
  // Blocked output is already overdue and would make the timeout zero again and again; POLLOUT
  // wakes the loop instead.
  std::optional<WallTime> wake = outputBlocked_ ? std::nullopt : output_.NextAt();
  const std::optional<WallTime> event = script_.NextEventAt();
  if (event && (!wake || *event < *wake)) wake = event;
  return wake;
}

// One write a character, each at its time; the carriage return of a mark
// is logged with the moment it was written.
void ScriptedModem::WriteDue(WallTime now) {
  while (const auto ch = output_.TakeDue(now)) {
    if (write(pair_.MasterFd(), &ch->ch, 1) != 1) {
      output_.PutBack(*ch);  // the slave's input is full: wait for room
      outputBlocked_ = true;
      return;
    }
    if (ch->tag >= 0) script_.MarkWritten(ch->tag, WallClock::now());
  }
}

void ScriptedModem::ReadOne() {
  char ch = 0;
  if (read(pair_.MasterFd(), &ch, 1) != 1) return;
  std::lock_guard lock(mutex_);
  const WallTime now = WallClock::now();
  // The eighth bit is dropped: 0xC1 is logged as 0x41, 'A'.
  ch = static_cast<char>(ch & 0x7F);
  received_ += ch;
  receiveFrom_ = now + kCharTime;
  script_.Receive(ch, now);
}

// The caller holds mutex_.
ModemLog ScriptedModem::LogLocked() const {
  return ModemLog{script_.Mode(), script_.Connections(), received_, script_.Marks()};
}

ModemLog ScriptedModem::Log() const {
  std::lock_guard lock(mutex_);
  return LogLocked();
}

// The condition runs with mutex_ held, so it must not call Log, which would lock it again. False
// means it still failed at the timeout.
bool ScriptedModem::WaitFor(const std::function<bool(const ModemLog&)>& condition,
                            Nanos timeout) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return condition(LogLocked()); });
}

}  // namespace horodial::pty_peer
