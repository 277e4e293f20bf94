/*
 * Plays the far end of an information call by queueing timed text on one sender, which SendUntil
 * drains. The constructor queues the sign-on, the request and the time-up goodbye, or only the
 * sign-on and a hang-up when the line is to drop. Receive then takes each typed byte, echoes it,
 * and edits or ends the line.
 */
#include "platform/sim/info_line.h"

#include <algorithm>

#include "platform/sim/emulated_line_timing.h"
#include "platform/sim/info_line_text.h"
#include "platform/sim/time_service_timing.h"

namespace horodial::sim {

namespace {

constexpr char kEndOfTransmission = 4;
constexpr char kBackspace = 8;
constexpr char kCarriageReturn = 13;

bool Printable(char c) { return c >= ' ' && c < 127; }

std::string Acknowledgement(const std::string& identification) {
  // Only the outer spaces go: "  BOB " gives first 2 and last 4, so three characters are kept. A
  // blank line finds no first and gets a plain HELLO.
  const auto first = identification.find_first_not_of(' ');
  const auto last = identification.find_last_not_of(' ');
  std::string hello = "HELLO";
  if (first != std::string::npos) hello += ' ' + identification.substr(first, last - first + 1);
  return hello + "\r\n" + std::string(kIdentAcknowledged);
}

}  // namespace

InfoLine::InfoLine(FaultSet faults, Delay connectedAt)
    : sender_(faults.Has(SimFault::kSilentService)),
      requestDone_(connectedAt + kRequestAfter +
                   LineTiming::DurationOf(static_cast<std::int64_t>(kIdentifyRequest.size()))) {
  sender_.Queue(connectedAt + kSignOnDelay, kInfoLineSignOn);
  if (faults.Has(SimFault::kDroppedLine)) {
    sender_.HangUpAt(connectedAt + kDropAfter);
    return;
  }
  sender_.Queue(connectedAt + kRequestAfter, kIdentifyRequest);
  sender_.SayGoodbye(connectedAt + kInfoCallLimit, kInfoTimeUp);
}

void InfoLine::Receive(std::uint8_t byte, Delay at) {
  const char c = static_cast<char>(byte);
  if (closing_) return;
  if (c == kEndOfTransmission) {
    closing_ = true;
    sender_.SayGoodbye(at + kReplyDelay, kInfoGoodbye);
    return;
  }
  // The echo must come before the edit: a backspace is echoed only while line_ still holds a
  // character, so popping first would leave the last one on the caller's screen.
  Echo(c, at);
  if (c == kCarriageReturn) {
    LineEnded(at);
  } else if (c == kBackspace) {
    if (!line_.empty()) line_.pop_back();
  } else if (Printable(c)) {
    line_ += c;
  }
}

void InfoLine::Echo(char c, Delay at) {
  if (c == kCarriageReturn) {
    sender_.Queue(at, "\r\n");
  } else if (c == kBackspace) {
    if (!line_.empty()) sender_.Queue(at, "\b \b");
  } else if (Printable(c)) {
    sender_.Queue(at, std::string(1, c));
  }
}

// Only the first line is the identification; an answer sent before the
// request was asked still waits for the request to have gone out.
void InfoLine::LineEnded(Delay at) {
  if (!acknowledged_) {
    acknowledged_ = true;
    sender_.Queue(std::max(at + kReplyDelay, requestDone_),
                  Acknowledgement(line_) + std::string(kInfoText));
  }
  line_.clear();
}

}  // namespace horodial::sim
