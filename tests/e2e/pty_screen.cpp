/*
 * Starts a command on a pseudo-terminal and turns its output into a screen that tests can query.
 * ReadAvailable is where output comes in: it keeps the raw bytes in output_ and feeds them to
 * model_, whose replies to the program go back as input. The waits reach it through PollOnce, so a
 * query such as RowText sees the screen as the last wait left it. Once closed_ is set it stays
 * set, and only the child's end is left to wait for.
 */
#include "pty_screen.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>

#include "scratch_dir.h"

namespace horodial::e2e {

namespace {

// Without a pidfd the end of the child is noticed by waking this often.
constexpr int kReapIntervalMs = 10;

// Rounded up, so that with 0.3 ms left poll sleeps 1 ms instead of being called with 0 over and
// over. Held at 0 or more, since poll takes a negative time as no limit.
int RemainingMs(std::chrono::steady_clock::time_point deadline) {
  const auto left = std::chrono::ceil<Millis>(deadline - std::chrono::steady_clock::now());
  return static_cast<int>(std::max<Millis::rep>(left.count(), 0));
}

}  // namespace

// Cuts the code point into groups of six bits behind a lead byte that tells the length: U+2588
// becomes E2 96 88.
std::string ToUtf8(char32_t ch) {
  std::string out;
  const auto byte = [&](unsigned value) { out += static_cast<char>(value); };
  if (ch < 0x80) {
    byte(ch);
  } else if (ch < 0x800) {
    byte(0xC0 | (ch >> 6));
    byte(0x80 | (ch & 0x3F));
  } else if (ch < 0x10000) {
    byte(0xE0 | (ch >> 12));
    byte(0x80 | ((ch >> 6) & 0x3F));
    byte(0x80 | (ch & 0x3F));
  } else {
    byte(0xF0 | (ch >> 18));
    byte(0x80 | ((ch >> 12) & 0x3F));
    byte(0x80 | ((ch >> 6) & 0x3F));
    byte(0x80 | (ch & 0x3F));
  }
  return out;
}

// model_ is built before child_, so its reply callback must not run until both exist; the model is
// first fed in ReadAvailable, after construction.
PtyScreen::PtyScreen(const std::vector<std::string>& command, int rows, int cols,
                     const std::string& directory, const std::vector<std::string>& extraEnvironment)
    : model_(rows, cols, [this](std::string_view reply) { child_.Write(reply); }),
      child_(command,
             pty::PtyOptions{.rows = rows,
                             .columns = cols,
                             .environment = WithSettingsFolders(directory, extraEnvironment),
                             .directory = directory}) {}

// With IXON on, the terminal's line discipline takes the XOFF typed in and
// stops output instead of passing it on.
void PtyScreen::StallOutput() {
  // In this order: with IXON still off, the XOFF would go to the program as a key.
  child_.SetOutputFlowControl(true);
  child_.Write("\x13");
}

void PtyScreen::Resize(int rows, int cols) {
  model_.Resize(rows, cols);
  child_.SetSize(rows, cols);
}

void PtyScreen::ReadAvailable() {
  std::array<char, 65536> buffer;
  // Takes at most 64 KiB; anything beyond that keeps the master readable for the next PollOnce.
  const ssize_t n = read(child_.MasterFd(), buffer.data(), buffer.size());
  if (n > 0) {
    const std::string_view chunk(buffer.data(), static_cast<std::size_t>(n));
    output_.append(chunk);
    model_.Feed(chunk);
    return;
  }
  // A pty master reads EIO once the last slave descriptor has closed.
  if (n == 0 || (errno != EAGAIN && errno != EINTR)) closed_ = true;
}

// One sleep in poll(2) for output and, when asked, for the child's end.
// False once the deadline has passed or there is nothing left to wait for.
bool PtyScreen::PollOnce(Clock::time_point deadline, bool watchExit) {
  const bool waitForExit = watchExit && !child_.Reaped();
  if ((closed_ && !waitForExit) || Clock::now() >= deadline) return false;
  std::array<pollfd, 2> fds{};
  nfds_t count = 0;
  if (!closed_) fds[count++] = pollfd{child_.MasterFd(), POLLIN, 0};
  if (waitForExit && child_.PidFd() >= 0) fds[count++] = pollfd{child_.PidFd(), POLLIN, 0};
  int timeout = RemainingMs(deadline);
  if (waitForExit && child_.PidFd() < 0) timeout = std::min(timeout, kReapIntervalMs);
  const int ready = poll(fds.data(), count, timeout);
  // Slot 0 is the master only while closed_ is false; after that the pidfd may sit there. Any
  // event counts, because a hang-up comes as POLLHUP and it is the read that sets closed_.
  if (ready > 0 && !closed_ && fds[0].revents != 0) ReadAvailable();
  if (watchExit) child_.TryReap();
  return true;
}

// The condition is tested before the first sleep, so one that already holds returns at once, even
// with a timeout of 0.
bool PtyScreen::WaitUntil(const std::function<bool()>& condition, Millis timeout) {
  const auto deadline = Clock::now() + timeout;
  while (!condition()) {
    if (!PollOnce(deadline, false)) return condition();
  }
  return true;
}

bool PtyScreen::WaitForText(std::string_view text, Millis timeout) {
  return WaitUntil([&] { return ScreenContains(text); }, timeout);
}

void PtyScreen::ReadFor(Millis period) {
  const auto deadline = Clock::now() + period;
  while (PollOnce(deadline, false)) {
  }
}

// Each read that brings output restarts the quiet period: with 400 ms of quiet and output at 0 and
// 200 ms, it returns true at about 600 ms. A closed terminal counts as quiet at once.
bool PtyScreen::WaitForQuiet(Millis quiet, Millis timeout) {
  const auto deadline = Clock::now() + timeout;
  auto quietUntil = Clock::now() + quiet;
  for (;;) {
    const std::size_t before = output_.size();
    const bool waited = PollOnce(std::min(quietUntil, deadline), false);
    if (output_.size() != before) {
      quietUntil = Clock::now() + quiet;
    } else if (Clock::now() >= quietUntil || (!waited && closed_)) {
      return true;
    } else if (Clock::now() >= deadline) {
      return false;
    }
  }
}

std::optional<ExitStatus> PtyScreen::WaitForExit(Millis timeout) {
  const auto deadline = Clock::now() + timeout;
  // Both are needed: the last output may still wait in the terminal when the child has already
  // ended.
  while (!(child_.TryReap() && closed_)) {
    if (!PollOnce(deadline, true)) break;
  }
  // A child that has ended gives its status even if another process held the terminal open until
  // the deadline.
  if (!child_.Reaped()) return std::nullopt;
  return child_.Status();
}

std::string PtyScreen::RowText(int row) const {
  std::string text;
  for (int column = 1; column <= model_.Columns(); ++column) {
    const ScreenCell cell = model_.Cell(row, column);
    // Cells of width 0 add nothing and others may add several bytes, so an offset in the text is
    // not a column.
    if (cell.width != 0) text += ToUtf8(cell.ch);
  }
  return text;
}

bool PtyScreen::ScreenContains(std::string_view text) const {
  for (int row = 1; row <= model_.Rows(); ++row) {
    if (RowText(row).find(text) != std::string::npos) return true;
  }
  return false;
}

std::string PtyScreen::ScreenText() const {
  std::string text;
  for (int row = 1; row <= model_.Rows(); ++row) text += TrimRight(RowText(row)) + "\n";
  return text;
}

}  // namespace horodial::e2e
