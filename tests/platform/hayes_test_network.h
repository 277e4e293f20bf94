#pragma once
// For the tests of the emulated modem: a telephone network of the test's
// own whose far ends talk and hang up as scripted and keep what they
// receive, and lines handed to the modem at line speed.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "hayes_test_constants.h"
#include "platform/sim/hayes_modem.h"

namespace horodial::sim::hayes_test {

inline std::string Text(const std::vector<TimedByte>& bytes) {
  std::string text;
  for (const TimedByte& b : bytes) text += static_cast<char>(b.byte);
  return text;
}

// What the far end of the test does, counted from the connection.
struct Script {
  std::vector<std::pair<Delay, std::string>> sends;
  std::optional<Delay> hangUpAfter;
};

class ScriptedFarEnd final : public FarEnd {
 public:
  ScriptedFarEnd(Delay connectedAt, const Script& script, std::vector<TimedByte>& received)
      : received_(received) {
    for (const auto& [after, text] : script.sends) {
      for (char c : text)
        toSend_.push_back(TimedByte{connectedAt + after, static_cast<std::uint8_t>(c)});
    }
    if (script.hangUpAfter) hangUp_ = connectedAt + *script.hangUpAfter;
  }
  void Receive(std::uint8_t byte, Delay at) override { received_.push_back(TimedByte{at, byte}); }
  std::vector<TimedByte> SendUntil(Delay until) override {
    std::vector<TimedByte> sent;
    while (!toSend_.empty() && toSend_.front().at <= until && Before(toSend_.front().at)) {
      sent.push_back(toSend_.front());
      toSend_.erase(toSend_.begin());
    }
    return sent;
  }
  std::optional<Delay> NextSendAt() const override {
    if (toSend_.empty() || !Before(toSend_.front().at)) return std::nullopt;
    return toSend_.front().at;
  }
  std::optional<Delay> HangUpAt() const override { return hangUp_; }

 private:
  bool Before(Delay at) const { return !hangUp_ || at < *hangUp_; }
  std::vector<TimedByte> toSend_;
  std::optional<Delay> hangUp_;
  std::vector<TimedByte>& received_;
};

class TestNetwork final : public TelephoneNetwork {
 public:
  bool DialTone() const override { return dialTone; }
  Answer Reach(std::string_view digits) const override {
    reached.emplace_back(digits);
    return answer;
  }
  std::unique_ptr<FarEnd> Connect(std::string_view, Delay at) const override {
    connectedAt.push_back(at);
    return std::make_unique<ScriptedFarEnd>(at, script, received);
  }

  bool dialTone = true;
  Answer answer = Answer::kConnect;
  Script script;
  mutable std::vector<std::string> reached;
  mutable std::vector<Delay> connectedAt;
  mutable std::vector<TimedByte> received;  // by every far end
};

// Hands the line to the modem at line speed from `start`; returns when its
// last character arrived.
inline Delay SendLine(HayesModem& modem, std::string_view line, Delay start) {
  Delay at = start;
  for (char c : line) {
    at += kCharacter;
    modem.Receive(static_cast<std::uint8_t>(c), at);
  }
  return at;
}

// Connects with a far end that talks and hangs up as scripted; returns when
// the carrier came.
inline Delay Connect(HayesModem& modem, std::string_view setUp = "") {
  const std::string line = "AT" + std::string(setUp) + "DT5550140\r";
  SendLine(modem, line, Delay{0});
  modem.TakeOutput();
  const Delay connectAt = *modem.NextOutputAt();
  modem.RunUntil(connectAt);
  modem.TakeOutput();
  EXPECT_TRUE(modem.CarrierAt(connectAt));
  return connectAt;
}

}  // namespace horodial::sim::hayes_test
