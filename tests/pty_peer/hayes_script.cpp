/*
 * Plays a modem as a state machine that is told the time and never reads a clock. Receive handles
 * typed characters by mode_, and RunUntil carries out events that have fallen due; both answer
 * through the paced output. NextEventAt tells the caller when RunUntil next has work. Events are
 * stamped with the time they were scheduled for, not the time of the wake-up, so a late thread
 * does not shift what follows.
 */
#include "hayes_script.h"

#include <algorithm>

#include "service_text.h"

namespace horodial::pty_peer {

namespace chr = std::chrono;

namespace {

constexpr char kEndOfTransmission = '\x04';
constexpr char kBackspace = '\x08';
constexpr Nanos kEscapeGuard = chr::seconds(1);
constexpr Nanos kReplyDelay = chr::milliseconds(200);
constexpr Nanos kAfterGoodbye = chr::milliseconds(300);
// A second's text is queued this far ahead of its first character, so the
// line's pace and not the wake-up decides when each character goes.
constexpr Nanos kLookahead = chr::milliseconds(100);

std::string BurstText(chr::sys_seconds second) {
  return TimeSignalText(second) + std::string(kLineEnd) + std::string(kOnTimeMark);
}

// The time-signal line and its line end go before the mark's carriage return.
std::size_t MarkReturnIndex(chr::sys_seconds second) {
  // The 1 counts the mark character in front of the carriage return: a 20-character text and a
  // two-character line end give index 23.
  return TimeSignalText(second).size() + kLineEnd.size() + 1;
}

Nanos DurationOf(std::size_t chars) { return static_cast<long>(chars) * kCharTime; }

// The command letters after "AT" (any case), or nothing without an "AT".
std::optional<std::string> CommandBody(std::string line) {
  std::transform(line.begin(), line.end(), line.begin(),
                 [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
  // Anything before "AT" is ignored: "xatdt5" gives "DT5", and a bare "at" gives an empty body,
  // which still gets an answer.
  const std::size_t at = line.find("AT");
  if (at == std::string::npos) return std::nullopt;
  return line.substr(at + 2);
}

template <typename T>
void Earliest(std::optional<WallTime>& best, const std::optional<T>& candidate) {
  if (candidate && (!best || *candidate < *best)) best = *candidate;
}

}  // namespace

void HayesScript::Receive(char ch, WallTime at) {
  switch (mode_) {
    case ModemMode::kCommand:
    case ModemMode::kOnlineCommand:
      TakeCommandChar(ch, at);
      break;
    case ModemMode::kData:
      TakeDataChar(ch, at);
      break;
    // Characters typed while dialling or closing are dropped without an echo.
    case ModemMode::kDialling:
    case ModemMode::kClosing:
      break;
  }
}

void HayesScript::TakeCommandChar(char ch, WallTime at) {
  // The echo is queued before the line is run, so the echoed carriage return goes out ahead of the
  // reply.
  out_.Send(std::string(1, ch), at);
  if (ch == '\r') {
    const auto body = CommandBody(line_);
    line_.clear();
    if (body) RunLine(*body, at);
  } else if (ch == kBackspace) {
    if (!line_.empty()) line_.pop_back();
  } else if (ch != '\n') {
    line_ += ch;
  }
}

// After an escape, O resumes the time line and H hangs up; otherwise a D anywhere in the body
// dials, so "E0DT5" does too. Every other body just gets OK.
void HayesScript::RunLine(const std::string& body, WallTime at) {
  const bool online = mode_ == ModemMode::kOnlineCommand;
  if (online && body.starts_with('O')) {
    out_.Send(kConnect, at);
    mode_ = ModemMode::kData;
    // The seconds that passed in command mode are not made up; the line goes on with the first one
    // that can still start on time.
    nextSecond_ = FirstSecondFrom(at);
    return;
  }
  if (!online && body.find('D') != std::string::npos) {
    mode_ = ModemMode::kDialling;
    connectAt_ = at + options_.dialDelay;
    return;
  }
  out_.Send(kOk, at);
  if (online && body.starts_with('H')) mode_ = ModemMode::kCommand;
}

void HayesScript::Connect(WallTime at) {
  out_.Send(kConnect, at);
  mode_ = ModemMode::kData;
  ++connections_;
  connectAt_.reset();
  signOnAt_ = at + options_.signOnDelay;
  nextSecond_ = FirstSecondFrom(at + options_.firstSignalDelay);
  pluses_ = 0;
  // Counting silence from the connection means an escape cannot begin in the first second of the
  // call.
  lastArrival_ = at;
  escapeAt_.reset();
}

void HayesScript::TakeDataChar(char ch, WallTime at) {
  if (ch == kEndOfTransmission) {
    mode_ = ModemMode::kClosing;
    // A text already partly sent is finished first, so the goodbye may start later than asked; the
    // hang-up is therefore reckoned from the start that Send returns.
    out_.DropNotStarted();
    escapeAt_.reset();
    const WallTime goodbye = out_.Send(kGoodbye, at + kReplyDelay);
    noCarrierAt_ = goodbye + DurationOf(kGoodbye.size()) + kAfterGoodbye;
    return;
  }
  // "+++" with a guard time of silence before and after it.
  const bool guarded = at - lastArrival_ >= kEscapeGuard;
  // The first plus needs a second of silence before it, the next two must each follow within a
  // second. After a pause, pluses at 5.0, 5.1 and 5.2 s set escapeAt_ to 6.2 s; any character
  // handled before then, a fourth plus included, clears it.
  const bool plus = ch == '+' && (pluses_ == 0 ? guarded : pluses_ < 3 && !guarded);
  pluses_ = plus ? pluses_ + 1 : 0;
  escapeAt_ = pluses_ == 3 ? std::optional<WallTime>(at + kEscapeGuard) : std::nullopt;
  lastArrival_ = at;
}

WallTime HayesScript::BurstStart(chr::sys_seconds second) const {
  // Converts the service's time to the host's: with a shift of 5 s, the second 12:00:10 is due at
  // 12:00:05 on the host. The text starts earlier by the characters ahead of the carriage return.
  const WallTime due = second - options_.shift;
  return due - DurationOf(MarkReturnIndex(second));
}

// The first second whose text begins no earlier than the given time.
chr::sys_seconds HayesScript::FirstSecondFrom(WallTime earliest) const {
  // The rounded-up second is only a first guess, since its text must begin before it; the loop
  // moves on until that start fits too.
  chr::sys_seconds second = chr::ceil<chr::seconds>(earliest + options_.shift);
  while (BurstStart(second) < earliest) second += chr::seconds(1);
  return second;
}

void HayesScript::QueueBurst() {
  const chr::sys_seconds second = nextSecond_;
  nextSecond_ += chr::seconds(1);
  const WallTime start = BurstStart(second);
  const std::size_t markIndex = MarkReturnIndex(second);
  // The tag is the index the record is about to get in marks_, so this must come before the
  // push_back; MarkWritten finds the record by it.
  out_.Send(BurstText(second), start, markIndex, static_cast<int>(marks_.size()));
  marks_.push_back(MarkRecord{second, start + DurationOf(markIndex), std::nullopt});
}

void HayesScript::RunUntil(WallTime now) {
  // Connecting switches to data mode, so a late call goes straight on to the data events below.
  if (mode_ == ModemMode::kDialling && connectAt_ && now >= *connectAt_) Connect(*connectAt_);
  if (noCarrierAt_ && now >= *noCarrierAt_) {
    out_.Send(kNoCarrier, *noCarrierAt_);
    noCarrierAt_.reset();
    mode_ = ModemMode::kCommand;
  }
  if (mode_ != ModemMode::kData) return;
  if (escapeAt_ && now >= *escapeAt_) {
    // Text queued ahead must not follow the OK, and the return keeps this call from queuing more.
    out_.DropNotStarted();
    out_.Send(kOk, *escapeAt_);
    escapeAt_.reset();
    mode_ = ModemMode::kOnlineCommand;
    return;
  }
  if (signOnAt_ && now >= *signOnAt_) {
    out_.Send(kSignOn, *signOnAt_);
    signOnAt_.reset();
  }
  // A second whose first character is already due is passed over (the
  // thread woke too late to send it on time).
  while (BurstStart(nextSecond_) - kLookahead <= now) {
    if (BurstStart(nextSecond_) >= now) {
      QueueBurst();
    } else {
      nextSecond_ += chr::seconds(1);
    }
  }
}

std::optional<WallTime> HayesScript::DataEventAt() const {
  // A burst needs attention when its lookahead opens, not when it starts, matching the loop in
  // RunUntil.
  std::optional<WallTime> next = BurstStart(nextSecond_) - kLookahead;
  Earliest(next, signOnAt_);
  Earliest(next, escapeAt_);
  return next;
}

std::optional<WallTime> HayesScript::NextEventAt() const {
  std::optional<WallTime> next;
  // The mode conditions mirror those in RunUntil; an event reported here that RunUntil would not
  // clear would wake the caller over and over.
  if (mode_ == ModemMode::kDialling) Earliest(next, connectAt_);
  Earliest(next, noCarrierAt_);
  if (mode_ == ModemMode::kData) Earliest(next, DataEventAt());
  return next;
}

}  // namespace horodial::pty_peer
