#include "platform/posix/tone_speaker.h"

#include <cmath>
#include <utility>

#include "platform/posix/tone_alsa.h"
#include "platform/posix/tone_console.h"
#include "platform/posix/tone_pcspkr.h"

namespace horodial::posix {

namespace {

std::unique_ptr<ToneDevice> FirstWorkingDevice() {
  if (auto device = OpenConsoleTone()) return device;
  if (auto device = OpenPcSpeakerTone()) return device;
  return OpenAlsaTone();
}

}  // namespace

ToneSpeaker::ToneSpeaker() : device_(FirstWorkingDevice()) {}

ToneSpeaker::ToneSpeaker(std::unique_ptr<ToneDevice> device) : device_(std::move(device)) {}

ToneSpeaker::~ToneSpeaker() { StopTone(); }

void ToneSpeaker::StartTone(double frequencyHz, Delay length) {
  if (!device_) return;
  if (frequencyHz > 0 && std::isfinite(frequencyHz) && length > Delay::zero()) {
    device_->Start(frequencyHz, length);
  } else {
    device_->Stop();
  }
}

void ToneSpeaker::StopTone() {
  if (device_) device_->Stop();
}

std::string_view ToneSpeaker::BackendName() const { return device_ ? device_->Name() : "none"; }

}  // namespace horodial::posix
