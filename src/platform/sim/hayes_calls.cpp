// Calls placed by the emulated modem: dialling takes the time its digits
// and modifiers take, then the telephone network decides. A far end that
// answers raises the carrier with CONNECT 1200 and the modem goes into data
// mode until the far end hangs up, H ends the call or DTR drops; a busy
// line gives BUSY; a line that rings unanswered NO ANSWER; a call that
// brings no carrier NO CARRIER once the modem has waited S7 seconds for
// one; a dead line NO DIALTONE after the S6 seconds of waiting for a tone.

#include <chrono>
#include <utility>

#include "platform/sim/hayes_command_parser.h"
#include "platform/sim/hayes_modem.h"
#include "platform/sim/hayes_responses.h"
#include "platform/sim/hayes_timing.h"

namespace horodial::sim {

namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

Delay Seconds(const HayesProfile& profile, int reg) { return seconds(profile.registers[reg]); }

// From going off hook to the last digit: the wait for the dial tone (S6),
// each touch tone and the gap after it (S11 milliseconds each), the pulses
// and the pauses between pulse digits, and what the modifiers wait for.
Delay DiallingTime(const HayesDial& dial, const HayesProfile& profile) {
  const Delay toneDigit = 2 * milliseconds(profile.registers[11]);
  return Seconds(profile, 6) + dial.toneDigits * toneDigit + dial.pulses * kPulse +
         dial.pulseDigits * kPulseDigitPause + dial.pauses * Seconds(profile, 8) +
         dial.dialToneWaits * kSecondDialToneWait + dial.quietAnswerWaits * kQuietAnswerWait +
         dial.flashes * kHookFlash;
}

}  // namespace

void HayesModem::Dial(std::string_view dialString, std::string information, Delay at) {
  const std::optional<HayesDial> dial = ParseHayesDial(dialString, profile_.toneDialling);
  if (!dial) {
    Answer(information + FramedResult(HayesResult::kError, profile_), at + kCommandDelay);
    return;
  }
  profile_.toneDialling = dial->tone;
  if (network_ && !network_->DialTone()) {
    Answer(information + FramedResult(HayesResult::kNoDialtone, profile_),
           at + Seconds(profile_, 6), true);
    return;
  }
  const Delay dialled = at + DiallingTime(*dial, profile_);
  if (dial->stayInCommandMode) {
    Answer(information + FramedResult(HayesResult::kOk, profile_), dialled, true);
    return;
  }
  PlaceCall(dial->digits, std::move(information), dialled);
}

// A far end that answers later than S7 seconds is too late: the modem has
// given up by then.
void HayesModem::PlaceCall(const std::string& digits, std::string information, Delay dialled) {
  const auto reached = network_ ? network_->Reach(digits) : TelephoneNetwork::Answer::kNobody;
  const Delay carrierWait = Seconds(profile_, 7);
  if (reached == TelephoneNetwork::Answer::kBusy) {
    Answer(information + FramedResult(HayesResult::kBusy, profile_), dialled + kBusyTone, true);
    return;
  }
  if (reached == TelephoneNetwork::Answer::kNoAnswer && kUnansweredRinging < carrierWait) {
    Answer(information + FramedResult(HayesResult::kNoAnswer, profile_),
           dialled + kUnansweredRinging, true);
    return;
  }
  const Delay connectAt = dialled + kRingAndAnswer;
  farEnd_.reset();
  if (reached == TelephoneNetwork::Answer::kConnect && kRingAndAnswer <= carrierWait) {
    farEnd_ = network_->Connect(digits, connectAt);
  }
  if (farEnd_) {
    Answer(information + FramedResult(HayesResult::kConnect1200, profile_), connectAt, true, true);
  } else {
    Answer(information + FramedResult(HayesResult::kNoCarrier, profile_), dialled + carrierWait,
           true);
  }
}

// Nobody is calling: the modem waits for a carrier in vain.
void HayesModem::AnswerCall(std::string information, Delay at) {
  Answer(information + FramedResult(HayesResult::kNoCarrier, profile_), at + Seconds(profile_, 7),
         true);
}

// A character from the computer while a call is being placed hangs up.
void HayesModem::AbandonCall(Delay at) {
  farEnd_.reset();
  Answer(FramedResult(HayesResult::kNoCarrier, profile_), at + kCommandDelay);
}

void HayesModem::FarEndHungUp(Delay at) {
  EndCall(at);
  Send(FramedResult(HayesResult::kNoCarrier, profile_), at);
}

void HayesModem::EndCall(Delay at) {
  if (connected_) dcd_.SetCarrier(false, at);
  connected_ = false;
  dataMode_ = false;
  farEnd_.reset();
}

}  // namespace horodial::sim
