#include "platform/sim/hayes_modem.h"

#include <utility>

#include "platform/sim/hayes_command_parser.h"
#include "platform/sim/hayes_responses.h"
#include "platform/sim/hayes_timing.h"

namespace horodial::sim {

namespace {

void Earliest(std::optional<Delay>& next, std::optional<Delay> candidate) {
  if (candidate && (!next || *candidate < *next)) next = candidate;
}

}  // namespace

HayesModem::HayesModem(FaultSet faults, const TelephoneNetwork* network)
    : HayesModem(SetupFor(faults), faults, network) {}

HayesModem::HayesModem(HayesModemSetup setup, FaultSet faults, const TelephoneNetwork* network)
    : faults_(faults),
      network_(network),
      refusedLine_(std::move(setup.refusedLine)),
      stored_(setup.stored),
      profile_(stored_),
      dcd_(stored_.dcdAlwaysOn) {}

void HayesModem::Receive(std::uint8_t byte, Delay at) {
  RunUntil(at);
  if (!TakesCharacters()) return;
  if (dataMode_) {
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

// The settings take effect at the end of the line; H and Z end a call
// there, before whatever the line goes on to do.
void HayesModem::RunLine(std::string_view body, Delay at) {
  const std::optional<HayesCommandLine> commands = ParseHayesLine(body);
  if (!commands || Refuses(refusedLine_, body)) {
    Answer(FramedResult(HayesResult::kError, profile_), at + kCommandDelay);
    return;
  }
  HayesLineOutcome outcome = ExecuteHayesLine(*commands, profile_, stored_);
  dcd_.SetAlwaysOn(profile_.dcdAlwaysOn, at);
  if (outcome.hangUp) EndCall(at);
  RunCall(std::move(outcome), at);
}

// A call connected already can only be resumed: dialling or answering is
// an error until it ends.
void HayesModem::RunCall(HayesLineOutcome outcome, Delay at) {
  const bool inCall = connected_ && outcome.call != HayesLineOutcome::Call::kNone &&
                      outcome.call != HayesLineOutcome::Call::kOnline;
  if (inCall) {
    Answer(outcome.information + FramedResult(HayesResult::kError, profile_), at + kCommandDelay);
    return;
  }
  switch (outcome.call) {
    case HayesLineOutcome::Call::kDial:
      Dial(outcome.dial, std::move(outcome.information), at);
      return;
    case HayesLineOutcome::Call::kAnswer:
      AnswerCall(std::move(outcome.information), at);
      return;
    case HayesLineOutcome::Call::kOnline:
      ResumeCall(std::move(outcome.information), at);
      return;
    case HayesLineOutcome::Call::kNone:
      Answer(outcome.information + FramedResult(HayesResult::kOk, profile_), at + outcome.delay);
      return;
  }
}

void HayesModem::Answer(std::string bytes, Delay at, bool callInProgress, bool connects) {
  pending_ = PendingAnswer{at, std::move(bytes), callInProgress, connects};
}

// The answer, then the end of an escape's guard time, then what the far end
// sends, then its hanging up: the far end sends nothing before the
// connection nor at or after its hang-up.
std::optional<Delay> HayesModem::NextEventAt() const {
  std::optional<Delay> next;
  if (pending_) Earliest(next, pending_->at);
  if (dataMode_) Earliest(next, escape_.DecidedAt());
  if (connected_) {
    Earliest(next, farEnd_->NextSendAt());
    Earliest(next, farEnd_->HangUpAt());
  }
  return next;
}

void HayesModem::RunEventAt(Delay at) {
  if (pending_ && pending_->at == at) {
    SendPendingAnswer();
  } else if (dataMode_ && escape_.DecidedAt() == at) {
    EscapeDecided(at);
  } else if (farEnd_->NextSendAt() == at) {
    RelayFarEnd(at);
  } else {
    FarEndHungUp(at);
  }
}

// A call that ended while its resumption was being answered stays ended.
void HayesModem::SendPendingAnswer() {
  const PendingAnswer answer = std::move(*pending_);
  pending_.reset();
  if (answer.connects) {
    if (!farEnd_) return;
    GoOnline(answer.at);
  }
  Send(answer.bytes, answer.at);
}

void HayesModem::RunUntil(Delay until) {
  for (std::optional<Delay> at = NextEventAt(); at && *at <= until; at = NextEventAt()) {
    RunEventAt(*at);
  }
}

void HayesModem::Send(std::string_view bytes, Delay at) {
  if (faults_.Has(SimFault::kSilentModem)) return;
  for (char c : bytes) output_.push_back(TimedByte{at, static_cast<std::uint8_t>(c)});
}

bool HayesModem::Echoes() const { return profile_.echo && !faults_.Has(SimFault::kNoEcho); }

std::vector<TimedByte> HayesModem::TakeOutput() { return std::exchange(output_, {}); }

// While a call is placed or in data mode the far end's bytes are passed on;
// in online command mode they are not.
std::optional<Delay> HayesModem::NextOutputAt() const {
  if (faults_.Has(SimFault::kSilentModem)) return std::nullopt;
  std::optional<Delay> next;
  if (pending_ && !pending_->bytes.empty()) Earliest(next, pending_->at);
  const bool quiet = FramedResult(HayesResult::kOk, profile_).empty();
  if (dataMode_ && escape_.Complete() && !quiet) Earliest(next, escape_.DecidedAt());
  if (farEnd_) {
    if (dataMode_ || !connected_) Earliest(next, farEnd_->NextSendAt());
    if (!quiet) Earliest(next, farEnd_->HangUpAt());
  }
  return next;
}

}  // namespace horodial::sim
