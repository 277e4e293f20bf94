/*
 * Puts off choosing a tone device until one is needed, then keeps that choice. Starting a tone or
 * asking about the backend triggers the opening, while stopping does not; with no device, tones
 * are dropped silently.
 */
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

ToneSpeaker::ToneSpeaker() : open_(FirstWorkingDevice) {}

ToneSpeaker::ToneSpeaker(Opener open) : open_(std::move(open)) {}

ToneSpeaker::ToneSpeaker(std::unique_ptr<ToneDevice> device) : device_(std::move(device)) {}

ToneDevice* ToneSpeaker::Device() {
  // The opener is emptied before it is called, so it runs at most once, even when it gives null.
  if (open_) device_ = std::exchange(open_, nullptr)();
  return device_.get();
}

ToneSpeaker::~ToneSpeaker() { StopTone(); }

void ToneSpeaker::StartTone(double frequencyHz, Delay length) {
  ToneDevice* device = Device();
  if (device == nullptr) return;
  if (frequencyHz > 0 && std::isfinite(frequencyHz) && length > Delay::zero()) {
    device->Start(frequencyHz, length);
  } else {
    // Ends an earlier tone that may still sound.
    device->Stop();
  }
}

// A device not yet opened is not sounding.
void ToneSpeaker::StopTone() {
  if (device_) device_->Stop();
}

bool ToneSpeaker::Sounds() { return Device() != nullptr; }

std::string_view ToneSpeaker::BackendName() {
  const ToneDevice* device = Device();
  return device != nullptr ? device->Name() : "none";
}

}  // namespace horodial::posix
