#include "platform/sim/hayes_modem.h"

#include <utility>

#include "platform/sim/hayes_command_executor.h"
#include "platform/sim/hayes_command_parser.h"
#include "platform/sim/hayes_responses.h"
#include "platform/sim/hayes_timing.h"

namespace horodial::sim {

void HayesModem::Receive(std::uint8_t byte, Delay at) {
  RunUntil(at);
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

void HayesModem::Answer(std::string bytes, Delay at, bool callInProgress) {
  pending_ = PendingAnswer{at, std::move(bytes), callInProgress};
}

void HayesModem::RunUntil(Delay until) {
  if (!pending_ || pending_->at > until) return;
  Send(pending_->bytes, pending_->at);
  pending_.reset();
}

void HayesModem::DropDtr(Delay at) {
  RunUntil(at);
  pending_.reset();
  editor_.Clear();
  carrier_ = false;
}

void HayesModem::Send(std::string_view bytes, Delay at) {
  if (faults_.Has(SimFault::kSilentModem)) return;
  for (char c : bytes) output_.push_back(TimedByte{at, static_cast<std::uint8_t>(c)});
}

bool HayesModem::Echoes() const { return profile_.echo && !faults_.Has(SimFault::kNoEcho); }

std::vector<TimedByte> HayesModem::TakeOutput() { return std::exchange(output_, {}); }

std::optional<Delay> HayesModem::NextOutputAt() const {
  if (!pending_ || pending_->bytes.empty() || faults_.Has(SimFault::kSilentModem)) {
    return std::nullopt;
  }
  return pending_->at;
}

}  // namespace horodial::sim
