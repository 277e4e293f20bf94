#include "pty_peer.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "shaped_far_end.h"

namespace horodial::pty_peer {

namespace {

constexpr std::uint8_t kSevenBits = 0x7F;

timespec Timeout(Delay left) {
  left = std::max(left, Delay::zero());
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(left);
  return timespec{static_cast<time_t>(seconds.count()),
                  static_cast<long>((left - seconds).count())};
}

// The service runs kPathDelay ahead: its marks arrive at their seconds
// once the shaping has passed them on.
sim::WorldUtc ServiceUtc(const sim::TimeSource& time, WallTime hostStart,
                         std::chrono::seconds shift) {
  const sim::UtcTime start = std::chrono::time_point_cast<std::chrono::nanoseconds>(hostStart);
  return sim::WorldUtc(time, start + shift + kPathDelay);
}

}  // namespace

PtyPeer::PtyPeer(PeerProfile profile)
    : profile_(std::move(profile)),
      hostStart_(WallClock::now()),
      network_(ServiceUtc(time_, hostStart_, profile_.shift), profile_),
      modem_(profile_.modem, profile_.faults, &network_),
      delivery_(profile_.delivery, hostStart_) {
  stopFd_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (stopFd_ < 0) throw std::runtime_error(std::string("eventfd: ") + std::strerror(errno));
  thread_ = std::thread([this] { Run(); });
}

PtyPeer::~PtyPeer() {
  const std::uint64_t one = 1;
  [[maybe_unused]] const auto written = write(stopFd_, &one, sizeof one);
  thread_.join();
  close(stopFd_);
}

// Each pass does what is due, then sleeps in ppoll(2) until the next
// character or event is due, the computer sends, the slave has room again
// or the peer is stopped.
void PtyPeer::Run() {
  for (;;) {
    std::optional<Delay> wake;
    bool blocked = false;
    {
      std::lock_guard lock(mutex_);
      const Delay now = time_.Now();
      modem_.RunUntil(now);
      TakeModemOutput();
      if (!outputBlocked_) {
        outputBlocked_ = !delivery_.WriteDue(
            now, [this](std::string_view bytes) { return WriteToMaster(bytes); });
      }
      wake = NextWakeAt(now);
      blocked = outputBlocked_;
    }
    changed_.notify_all();
    const short events = static_cast<short>(POLLIN | (blocked ? POLLOUT : 0));
    std::array<pollfd, 2> fds{pollfd{stopFd_, POLLIN, 0}, pollfd{pair_.MasterFd(), events, 0}};
    const timespec timeout = wake ? Timeout(*wake - time_.Now()) : timespec{};
    if (ppoll(fds.data(), fds.size(), wake ? &timeout : nullptr, nullptr) < 0 && errno != EINTR) {
      return;
    }
    const short ready = fds[1].revents;
    if (fds[0].revents != 0 || (ready & (POLLERR | POLLNVAL)) != 0) return;
    if ((ready & POLLOUT) != 0) {
      std::lock_guard lock(mutex_);
      outputBlocked_ = false;
    }
    if ((ready & POLLIN) != 0) ReadFromMaster();
  }
}

// The modem's next character is taken from it when it is handed to the
// line, a character's time before it arrives. One that the modem has
// already passed (it ran ahead to a character from the computer) needs
// no wake-up of its own.
std::optional<Delay> PtyPeer::NextWakeAt(Delay now) const {
  std::optional<Delay> wake;
  if (!outputBlocked_) wake = delivery_.NextAt();
  const std::optional<Delay> modem = modem_.NextOutputAt();
  if (modem && *modem > now) Earliest(wake, modem);
  return wake;
}

void PtyPeer::TakeModemOutput() {
  for (const sim::TimedByte& sent : modem_.TakeOutput()) {
    delivery_.Queue(fromModem_.Send(sent.at), static_cast<char>(sent.byte));
  }
}

std::size_t PtyPeer::WriteToMaster(std::string_view bytes) const {
  const ssize_t n = write(pair_.MasterFd(), bytes.data(), bytes.size());
  return n > 0 ? static_cast<std::size_t>(n) : 0;
}

// Whatever the computer wrote, each character arriving at the modem a
// character's time after the one before at the most.
void PtyPeer::ReadFromMaster() {
  std::array<char, 256> buffer{};
  const ssize_t n = read(pair_.MasterFd(), buffer.data(), buffer.size());
  if (n <= 0) return;
  std::lock_guard lock(mutex_);
  const Delay now = time_.Now();
  for (ssize_t i = 0; i < n; ++i) {
    const auto byte = static_cast<std::uint8_t>(buffer[static_cast<std::size_t>(i)] & kSevenBits);
    received_ += static_cast<char>(byte);
    modem_.Receive(byte, toModem_.Send(now));
  }
}

PeerLog PtyPeer::LogLocked() const {
  return PeerLog{modem_.CallConnected(), modem_.InDataMode(), network_.CallsAnswered(), received_,
                 delivery_.Marks()};
}

PeerLog PtyPeer::Log() const {
  std::lock_guard lock(mutex_);
  return LogLocked();
}

bool PtyPeer::WaitFor(const std::function<bool(const PeerLog&)>& condition, Nanos timeout) const {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, timeout, [&] { return condition(LogLocked()); });
}

}  // namespace horodial::pty_peer
