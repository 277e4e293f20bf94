/*
 * Turns the stream of received characters into reply lines, or drops them. A line read alternates
 * between a wait that races the line, the keyboard and the clock, and a drain that takes what has
 * arrived up to a carriage return. The silence time-out starts afresh with each wait, while a
 * caller's read limit keeps one start mark across them. Characters after the carriage return stay
 * in the port for the next read.
 */
#include "modem/reply_reader.h"

#include <algorithm>

#include "base/cp437_codes.h"
#include "base/redial_counter.h"
#include "base/step_numbers.h"
#include "base/step_scope.h"
#include "clock/timing.h"
#include "modem/line_state.h"
#include "modem/serial_line.h"
#include "screen/ordered_wait.h"

namespace horodial {

namespace {

constexpr std::int16_t kAwaitSeconds = 15;
constexpr std::int16_t kSettleSeconds = 2;

enum class ReadEnd { Characters, Esc, TimeOut };

bool LimitPassed(LineRun run, const std::optional<ReadLimit>& limit) {
  return limit && PastDeadline(limit->start, limit->seconds, SecondsNow(run));
}

// The line, the keyboard and the clock, in that order.
ReadEnd AwaitCharacterOrEsc(LineRun run, std::int16_t timeoutSeconds,
                            const std::optional<ReadLimit>& limit) {
  const std::int32_t start = TimeoutStart(run, timeoutSeconds);
  return AwaitFirst<ReadEnd>(
      run.console,
      {[&]() -> std::optional<ReadEnd> {
         if (CharsWaiting(run) >= 1) return ReadEnd::Characters;
         return std::nullopt;
       },
       [&]() -> std::optional<ReadEnd> {
         // Other keys are taken and dropped here; left unread, they would wake the KeysAndLine
         // wait again at once.
         if (run.console.platform.keyboard.PollKey() == kEscKey) return ReadEnd::Esc;
         return std::nullopt;
       },
       [&]() -> std::optional<ReadEnd> {
         if (PastDeadline(start, timeoutSeconds, SecondsNow(run)) || LimitPassed(run, limit)) {
           return ReadEnd::TimeOut;
         }
         return std::nullopt;
       }},
      {[&] {
         Delay sleep = UntilPastDeadline(run, start, timeoutSeconds);
         // Sleeps to the nearer deadline: a limit with 3 seconds left cuts short a 15-second
         // silence wait.
         if (limit) sleep = std::min(sleep, UntilPastDeadline(run, limit->start, limit->seconds));
         return sleep;
       },
       WakeOn::KeysAndLine});
}

// Line feeds before the first other character end the line before.
void Stamp(LineRun run, char c, ReplyStamps& stamps) {
  if (!stamps.first && c == '\n') return;
  // Asked before the next ReadChar, because the port tells the age of the last character read
  // only.
  const UtcInstant arrived = LastCharArrival(run);
  if (!stamps.first) stamps.first = arrived;
  const bool mark = c == '*' || c == '#';
  if (mark && stamps.echoMarks) SendChars(run, std::string_view(&c, 1));
  if (mark && !stamps.asterisk) {
    stamps.asterisk = arrived;
    // Copied before the count below goes up, so the mark does not count itself: for "AB*" this is
    // 2 and charsTaken ends at 3.
    stamps.charsBeforeAsterisk = stamps.charsTaken;
  }
  ++stamps.charsTaken;
}

// Takes what is waiting; true when a carriage return ended the line.
bool TakeWaiting(LineRun run, std::string& reply, ReplyStamps* stamps) {
  while (CharsWaiting(run) != 0) {
    const char c = ReadChar(run);
    // Stamped before line feeds are dropped, so one in mid-line counts in the stamps though it
    // never reaches the reply.
    if (stamps != nullptr) Stamp(run, c, *stamps);
    if (c == '\n') continue;
    reply += c;
    if (c == '\r') return true;
  }
  return false;
}

}  // namespace

ReadLimit ReadLimitFromNow(LineRun run, std::int16_t seconds) {
  return ReadLimit{TimeoutStart(run, seconds), seconds};
}

ReplyEnd ReadModemReply(LineRun run, std::string& reply, std::int16_t timeoutSeconds,
                        ReplyStamps* stamps, std::optional<ReadLimit> limit) {
  StepScope scope(run.console.step, kProceduresStep);
  reply.clear();
  if (stamps != nullptr) {
    const bool echo = stamps->echoMarks;
    *stamps = ReplyStamps{};
    stamps->echoMarks = echo;
  }
  for (;;) {
    const ReadEnd end = AwaitCharacterOrEsc(run, timeoutSeconds, limit);
    if (end == ReadEnd::Esc) {
      EndRedials(run.console.mode);
      run.console.mode.autoMode = kFalse;
      reply.clear();
      run.line.lineReceived = kFalse;
      return ReplyEnd::kEsc;
    }
    if (end == ReadEnd::TimeOut) break;
    // The limit is tested here too: the wait looks at the line before the clock, so a steady
    // stream without a carriage return could keep it from ever seeing the limit.
    if (TakeWaiting(run, reply, stamps) || LimitPassed(run, limit)) break;
  }
  // Worked out before a lone carriage return is cleared, so an empty line still returns kLine.
  // Other lines keep their carriage return: "OK\r" comes back as three characters.
  const bool ended = !reply.empty() && reply.back() == '\r';
  if (ended) run.line.lineReceived = kTrue;
  if (reply == "\r") reply.clear();
  return ended ? ReplyEnd::kLine : ReplyEnd::kTimeOut;
}

void AwaitModemData(LineRun run) {
  StepScope scope(run.console.step, kHousekeepingStep);
  const std::int32_t start = TimeoutStart(run, kAwaitSeconds);
  enum class Ended { kData, kTimeOut, kEsc };
  const Ended ended = AwaitFirst<Ended>(
      run.console,
      {[&]() -> std::optional<Ended> {
         if (CharsWaiting(run) >= 1) return Ended::kData;
         return std::nullopt;
       },
       [&]() -> std::optional<Ended> {
         if (PastDeadline(start, kAwaitSeconds, SecondsNow(run))) return Ended::kTimeOut;
         return std::nullopt;
       },
       [&]() -> std::optional<Ended> {
         // Overwritten at each poll, so after data or a time-out lastKey holds whatever the last
         // poll gave, perhaps nothing.
         run.console.lastKey = run.console.platform.keyboard.PollKey();
         if (run.console.lastKey == kEscKey) return Ended::kEsc;
         return std::nullopt;
       }},
      {[&] { return UntilPastDeadline(run, start, kAwaitSeconds); }, WakeOn::KeysAndLine});
  if (ended != Ended::kData) return;
  // Gives the rest of the answer time to arrive, so that the loop below drops it as well.
  WaitSeconds(run, kSettleSeconds);
  while (CharsWaiting(run) != 0) ReadChar(run);
}

}  // namespace horodial
