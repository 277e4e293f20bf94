/*
 * Looks through a folder for an input device that can sound tones and plays on it by writing sound
 * events. Each candidate is opened, asked for its name and capability bits, and either closed
 * again or handed to the tone object, which owns the descriptor from then on. Nothing here times a
 * tone's end, so the caller has to stop it.
 */
#include "platform/posix/tone_pcspkr.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cmath>
#include <cstddef>
#include <string>
#include <utility>

#include "platform/posix/tone_fd.h"

namespace horodial::posix {

namespace {

constexpr double kLowestHz = 21;
constexpr double kHighestHz = 32766;

// Bit 18 is bit 2 of byte 2; a bit past the end of the span counts as clear.
bool HasBit(std::span<const unsigned char> bits, int bit) {
  const auto byte = static_cast<std::size_t>(bit / 8);
  return byte < bits.size() && (bits[byte] >> (bit % 8) & 1) != 0;
}

class PcSpeakerTone final : public ToneDevice {
 public:
  explicit PcSpeakerTone(ToneFd fd) : fd_(std::move(fd)) {}
  ~PcSpeakerTone() override { Stop(); }

  // The length goes unused. A frequency out of range is sent as 0, which ends an earlier tone
  // instead of letting it sound on.
  void Start(double frequencyHz, Delay) override { Send(PcSpeakerHz(frequencyHz).value_or(0)); }
  void Stop() override { Send(0); }
  std::string_view Name() const override { return "pcspeaker"; }

 private:
  void Send(int hz) {
    const input_event event = PcSpeakerEvent(hz);
    // One small write to a device opened non-blocking: done or refused at once.
    [[maybe_unused]] const ssize_t written = ::write(fd_.Get(), &event, sizeof event);
  }

  ToneFd fd_;
};

bool IsToneInputFd(int fd) {
  // Zeroed and one byte larger than the ioctl may fill, so the name stays terminated.
  char name[256] = {};
  if (::ioctl(fd, EVIOCGNAME(sizeof name - 1), name) < 0) return false;
  unsigned char eventBits[EV_MAX / 8 + 1] = {};
  unsigned char soundBits[SND_MAX / 8 + 1] = {};
  // Bits a device does not answer for stay clear.
  ::ioctl(fd, EVIOCGBIT(0, sizeof eventBits), eventBits);
  ::ioctl(fd, EVIOCGBIT(EV_SND, sizeof soundBits), soundBits);
  return IsToneInput(name, eventBits, soundBits);
}

ToneFd OpenToneInput(const std::string& path) {
  // Write-only, so the kernel queues no input events for this descriptor.
  ToneFd fd(::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.IsOpen() && IsToneInputFd(fd.Get())) return fd;
  return ToneFd();
}

}  // namespace

std::optional<int> PcSpeakerHz(double frequencyHz) {
  // The half hertz at each end matches the rounding: 20.5 becomes 21, while 32766.5 would become
  // 32767 and is refused. NaN fails the comparison too.
  if (!(frequencyHz >= kLowestHz - 0.5 && frequencyHz < kHighestHz + 0.5)) return std::nullopt;
  return static_cast<int>(std::lround(frequencyHz));
}

input_event PcSpeakerEvent(int hz) {
  input_event event{};
  event.type = EV_SND;
  event.code = SND_TONE;
  event.value = hz;
  return event;
}

bool IsToneInput(std::string_view name, std::span<const unsigned char> eventBits,
                 std::span<const unsigned char> soundBits) {
  return name == "PC Speaker" || (HasBit(eventBits, EV_SND) && HasBit(soundBits, SND_TONE));
}

std::unique_ptr<ToneDevice> OpenPcSpeakerTone(const char* folder) {
  const std::unique_ptr<DIR, int (*)(DIR*)> dir(::opendir(folder), ::closedir);
  if (!dir) return nullptr;
  ToneFd found;
  // Entries come in directory order, not by number; the first that qualifies ends the search.
  while (const dirent* entry = ::readdir(dir.get())) {
    const std::string_view name = entry->d_name;
    if (!name.starts_with("event")) continue;
    found = OpenToneInput(std::string(folder) + "/" + entry->d_name);
    if (found.IsOpen()) break;
  }
  if (!found.IsOpen()) return nullptr;
  return std::make_unique<PcSpeakerTone>(std::move(found));
}

}  // namespace horodial::posix
