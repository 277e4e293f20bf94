#include "modem/reply_reader.h"

#include <algorithm>

#include "base/cp437_codes.h"
#include "base/redial_counter.h"
#include "base/step_numbers.h"
#include "base/step_scope.h"
#include "clock/timing.h"
#include "modem/line_context.h"
#include "modem/serial_line.h"

namespace horodial {

namespace {

constexpr std::int16_t kAwaitSeconds = 15;
constexpr std::int16_t kSettleSeconds = 2;

enum class ReadEnd { Characters, Esc, TimeOut };

bool LimitPassed(LineContext& program, const std::optional<ReadLimit>& limit) {
  return limit && PastDeadline(limit->start, limit->seconds, SecondsNow(program));
}

// Polls the line, the keyboard and the clock in that order until one says
// something; sleeps between passes.
ReadEnd AwaitCharacterOrEsc(LineContext& program, std::int16_t timeoutSeconds,
                            const std::optional<ReadLimit>& limit) {
  const std::int32_t start = TimeoutStart(program, timeoutSeconds);
  for (;;) {
    if (CharsWaiting(program) >= 1) return ReadEnd::Characters;
    if (program.platform.keyboard.PollKey() == kEscKey) return ReadEnd::Esc;
    if (PastDeadline(start, timeoutSeconds, SecondsNow(program)) || LimitPassed(program, limit)) {
      return ReadEnd::TimeOut;
    }
    Delay sleep = UntilPastDeadline(program, start, timeoutSeconds);
    if (limit) sleep = std::min(sleep, UntilPastDeadline(program, limit->start, limit->seconds));
    Idle(program, sleep, WakeOn::KeysAndLine);
  }
}

// Line feeds before the first other character end the line before.
void Stamp(LineContext& program, char c, ReplyStamps& stamps) {
  if (!stamps.first && c == '\n') return;
  const UtcInstant arrived = LastCharArrival(program);
  if (!stamps.first) stamps.first = arrived;
  const bool mark = c == '*' || c == '#';
  if (mark && stamps.echoMarks) SendChars(program, std::string_view(&c, 1));
  if (mark && !stamps.asterisk) {
    stamps.asterisk = arrived;
    stamps.charsBeforeAsterisk = stamps.charsTaken;
  }
  ++stamps.charsTaken;
}

// Takes what is waiting; true when a carriage return ended the line.
bool TakeWaiting(LineContext& program, std::string& reply, ReplyStamps* stamps) {
  while (CharsWaiting(program) != 0) {
    const char c = ReadChar(program);
    if (stamps != nullptr) Stamp(program, c, *stamps);
    if (c == '\n') continue;
    reply += c;
    if (c == '\r') return true;
  }
  return false;
}

}  // namespace

ReadLimit ReadLimitFromNow(LineContext& program, std::int16_t seconds) {
  return ReadLimit{TimeoutStart(program, seconds), seconds};
}

ReplyEnd ReadModemReply(LineContext& program, std::string& reply, std::int16_t timeoutSeconds,
                        ReplyStamps* stamps, std::optional<ReadLimit> limit) {
  StepScope scope(program.step, kProceduresStep);
  reply.clear();
  if (stamps != nullptr) {
    const bool echo = stamps->echoMarks;
    *stamps = ReplyStamps{};
    stamps->echoMarks = echo;
  }
  for (;;) {
    const ReadEnd end = AwaitCharacterOrEsc(program, timeoutSeconds, limit);
    if (end == ReadEnd::Esc) {
      EndRedials(program.mode);
      program.mode.autoMode = kFalse;
      reply.clear();
      program.lineReceived = kFalse;
      return ReplyEnd::kEsc;
    }
    if (end == ReadEnd::TimeOut) break;
    if (TakeWaiting(program, reply, stamps) || LimitPassed(program, limit)) break;
  }
  const bool ended = !reply.empty() && reply.back() == '\r';
  if (ended) program.lineReceived = kTrue;
  if (reply == "\r") reply.clear();
  return ended ? ReplyEnd::kLine : ReplyEnd::kTimeOut;
}

void AwaitModemData(LineContext& program) {
  StepScope scope(program.step, kHousekeepingStep);
  const std::int32_t start = TimeoutStart(program, kAwaitSeconds);
  for (;;) {
    if (CharsWaiting(program) >= 1) {
      WaitSeconds(program, kSettleSeconds);
      while (CharsWaiting(program) != 0) ReadChar(program);
      return;
    }
    if (PastDeadline(start, kAwaitSeconds, SecondsNow(program))) return;
    program.lastKey = program.platform.keyboard.PollKey();
    if (program.lastKey == kEscKey) return;
    Idle(program, UntilPastDeadline(program, start, kAwaitSeconds), WakeOn::KeysAndLine);
  }
}

}  // namespace horodial
