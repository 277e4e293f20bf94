#include "platform/sim/hayes_modem.h"

#include <utility>

#include "platform/sim/hayes_command_executor.h"
#include "platform/sim/hayes_command_parser.h"
#include "platform/sim/hayes_responses.h"
#include "platform/sim/hayes_timing.h"

namespace horodial::sim {

namespace {

void Earliest(std::optional<Delay>& next, std::optional<Delay> candidate) {
  if (candidate && (!next || *candidate < *next)) next = candidate;
}

}  // namespace

void HayesModem::Receive(std::uint8_t byte, Delay at) {
  RunUntil(at);
  if (online_) {
    ReceiveOnline(byte, at);
    return;
  }
  if (pending_) {
    if (pending_->callInProgress) AbandonCall(at);
    return;
  }
  TakeChar(static_cast<char>(byte), at);
}

void HayesModem::TakeChar(char c, Delay at) {
  if (Echoes()) Send(std::string_view(&c, 1), at);
  switch (editor_.Take(c, profile_.carriageReturn(), profile_.backspace())) {
    case HayesLineEditor::Event::kLine:
      if (editor_.overflowed()) {
        Answer(FramedResult(HayesResult::kError, profile_), at + kCommandDelay);
        return;
      }
      lastLine_ = editor_.line();
      RunLine(lastLine_, at);
      return;
    case HayesLineEditor::Event::kRepeat:
      RunLine(lastLine_, at);
      return;
    case HayesLineEditor::Event::kNone:
      return;
  }
}

void HayesModem::RunLine(std::string_view body, Delay at) {
  const std::optional<HayesCommandLine> commands = ParseHayesLine(body);
  if (!commands) {
    Answer(FramedResult(HayesResult::kError, profile_), at + kCommandDelay);
    return;
  }
  HayesLineOutcome outcome = ExecuteHayesLine(*commands, profile_);
  switch (outcome.call) {
    case HayesLineOutcome::Call::kDial:
      Dial(outcome.dial, std::move(outcome.information), at);
      return;
    case HayesLineOutcome::Call::kAnswer:
      AnswerCall(std::move(outcome.information), at);
      return;
    case HayesLineOutcome::Call::kNone:
      Answer(outcome.information + FramedResult(HayesResult::kOk, profile_), at + outcome.delay);
      return;
  }
}

void HayesModem::Answer(std::string bytes, Delay at, bool callInProgress, bool connects) {
  pending_ = PendingAnswer{at, std::move(bytes), callInProgress, connects};
}

// The answer, then what the far end sends, then its hanging up: the far end
// sends nothing before the connection nor at or after its hang-up.
std::optional<Delay> HayesModem::NextEventAt() const {
  std::optional<Delay> next;
  if (pending_) Earliest(next, pending_->at);
  if (online_) {
    Earliest(next, farEnd_->NextSendAt());
    Earliest(next, farEnd_->HangUpAt());
  }
  return next;
}

void HayesModem::RunEventAt(Delay at) {
  if (pending_ && pending_->at == at) {
    SendPendingAnswer();
  } else if (farEnd_->NextSendAt() == at) {
    RelayFarEnd(at);
  } else {
    FarEndHungUp(at);
  }
}

void HayesModem::SendPendingAnswer() {
  const PendingAnswer answer = std::move(*pending_);
  pending_.reset();
  if (answer.connects) GoOnline(answer.at);
  Send(answer.bytes, answer.at);
}

void HayesModem::RunUntil(Delay until) {
  for (std::optional<Delay> at = NextEventAt(); at && *at <= until; at = NextEventAt()) {
    RunEventAt(*at);
  }
}

void HayesModem::DropDtr(Delay at) {
  RunUntil(at);
  pending_.reset();
  editor_.Clear();
  EndCall(at);
}

void HayesModem::Send(std::string_view bytes, Delay at) {
  if (faults_.Has(SimFault::kSilentModem)) return;
  for (char c : bytes) output_.push_back(TimedByte{at, static_cast<std::uint8_t>(c)});
}

bool HayesModem::Echoes() const { return profile_.echo && !faults_.Has(SimFault::kNoEcho); }

std::vector<TimedByte> HayesModem::TakeOutput() { return std::exchange(output_, {}); }

std::optional<Delay> HayesModem::NextOutputAt() const {
  if (faults_.Has(SimFault::kSilentModem)) return std::nullopt;
  std::optional<Delay> next;
  if (pending_ && !pending_->bytes.empty()) Earliest(next, pending_->at);
  if (farEnd_) {
    Earliest(next, farEnd_->NextSendAt());
    if (!FramedResult(HayesResult::kNoCarrier, profile_).empty()) {
      Earliest(next, farEnd_->HangUpAt());
    }
  }
  return next;
}

bool HayesModem::CarrierAt(Delay at) {
  while (!carrierChanges_.empty() && carrierChanges_.front().at <= at) {
    carrier_ = carrierChanges_.front().up;
    carrierChanges_.pop_front();
  }
  return carrier_;
}

}  // namespace horodial::sim
