#include "platform/posix/tone_alsa.h"

#include <alsa/asoundlib.h>

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "platform/posix/tone_wave.h"

namespace horodial::posix {

namespace {

constexpr unsigned kWantedRate = 48000;
constexpr int kAmplitude = 6000;  // a square wave is loud; well below full scale
// Each tone is written whole after the queue is dropped, so the buffer holds
// the longest tick (230 ms) and playing starts with the first frame written.
// Latency is one period.
constexpr unsigned kBufferMicroseconds = 250000;
constexpr unsigned kPeriodMicroseconds = 10000;

void IgnoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

// Closing the last PCM also lets go of ALSA's cached configuration.
struct PcmCloser {
  void operator()(snd_pcm_t* pcm) const {
    snd_pcm_close(pcm);
    snd_config_update_free_global();
  }
};
using Pcm = std::unique_ptr<snd_pcm_t, PcmCloser>;

using HwParams = std::unique_ptr<snd_pcm_hw_params_t, void (*)(snd_pcm_hw_params_t*)>;
using SwParams = std::unique_ptr<snd_pcm_sw_params_t, void (*)(snd_pcm_sw_params_t*)>;

// S16_LE mono near 48 kHz; the rate the card gave, or 0.
unsigned SetHardware(snd_pcm_t* pcm) {
  snd_pcm_hw_params_t* raw = nullptr;
  if (snd_pcm_hw_params_malloc(&raw) < 0) return 0;
  const HwParams hw(raw, snd_pcm_hw_params_free);
  unsigned rate = kWantedRate;
  unsigned buffer = kBufferMicroseconds;
  unsigned period = kPeriodMicroseconds;
  const bool ok = snd_pcm_hw_params_any(pcm, raw) >= 0 &&
                  snd_pcm_hw_params_set_rate_resample(pcm, raw, 1) >= 0 &&
                  snd_pcm_hw_params_set_access(pcm, raw, SND_PCM_ACCESS_RW_INTERLEAVED) >= 0 &&
                  snd_pcm_hw_params_set_format(pcm, raw, SND_PCM_FORMAT_S16_LE) >= 0 &&
                  snd_pcm_hw_params_set_channels(pcm, raw, 1) >= 0 &&
                  snd_pcm_hw_params_set_rate_near(pcm, raw, &rate, nullptr) >= 0 &&
                  snd_pcm_hw_params_set_buffer_time_near(pcm, raw, &buffer, nullptr) >= 0 &&
                  snd_pcm_hw_params_set_period_time_near(pcm, raw, &period, nullptr) >= 0 &&
                  snd_pcm_hw_params(pcm, raw) >= 0;
  return ok ? rate : 0;
}

// Playing starts as soon as one frame is queued, not when the buffer fills.
bool SetSoftware(snd_pcm_t* pcm) {
  snd_pcm_sw_params_t* raw = nullptr;
  if (snd_pcm_sw_params_malloc(&raw) < 0) return false;
  const SwParams sw(raw, snd_pcm_sw_params_free);
  return snd_pcm_sw_params_current(pcm, raw) >= 0 &&
         snd_pcm_sw_params_set_start_threshold(pcm, raw, 1) >= 0 &&
         snd_pcm_sw_params(pcm, raw) >= 0;
}

class AlsaTone final : public ToneDevice {
 public:
  AlsaTone(Pcm pcm, unsigned rate) : pcm_(std::move(pcm)), rate_(static_cast<int>(rate)) {}

  void Start(double frequencyHz, Delay length) override {
    Stop();
    snd_pcm_prepare(pcm_.get());
    const std::vector<std::int16_t> samples = SquareWave(frequencyHz, length, rate_, kAmplitude);
    // Non-blocking: what does not fit in the buffer is left out.
    if (!samples.empty()) snd_pcm_writei(pcm_.get(), samples.data(), samples.size());
  }
  void Stop() override { snd_pcm_drop(pcm_.get()); }
  std::string_view Name() const override { return "alsa"; }

 private:
  Pcm pcm_;
  int rate_;
};

}  // namespace

bool AlsaToneBuilt() { return true; }

std::unique_ptr<ToneDevice> OpenAlsaTone(const char* pcmName) {
  snd_lib_error_set_handler(IgnoreAlsaError);
  snd_pcm_t* raw = nullptr;
  if (snd_pcm_open(&raw, pcmName, SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) {
    snd_config_update_free_global();
    return nullptr;
  }
  Pcm pcm(raw);
  const unsigned rate = SetHardware(pcm.get());
  if (rate == 0 || !SetSoftware(pcm.get())) return nullptr;
  return std::make_unique<AlsaTone>(std::move(pcm), rate);
}

}  // namespace horodial::posix
