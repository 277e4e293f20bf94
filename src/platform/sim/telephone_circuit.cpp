/*
 * Delays characters in both directions between a caller and the wrapped far end. Characters from
 * the caller are passed on at once, stamped with a later time, while those from the far end wait
 * in a queue until their arrival falls due. Each direction remembers its latest time, so a smaller
 * delay cannot let a character overtake the one before.
 */
#include "platform/sim/telephone_circuit.h"

#include <algorithm>
#include <chrono>

namespace horodial::sim {

namespace {

// A well-mixed 64-bit value of its input (splitmix64's finaliser).
std::uint64_t Mixed(std::uint64_t x) {
  x += 0x9E3779B97F4A7C15ULL;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
  return x ^ (x >> 31);
}

}  // namespace

Delay CircuitDelayAt(const CircuitDelay& circuit, Delay at, int direction) {
  if (circuit.jitter <= Delay::zero()) return circuit.oneWay;
  // Only the whole second enters the draw, so characters handed over within one second share a
  // delay. Doubling it and adding the direction gives each way its own draw.
  const auto second = std::chrono::floor<std::chrono::seconds>(at).count();
  const std::uint64_t draw = Mixed(circuit.seed ^ Mixed(static_cast<std::uint64_t>(second) * 2 +
                                                        static_cast<std::uint64_t>(direction)));
  // Evenly from -1 to +1, in millionths.
  const auto millionths = static_cast<std::int64_t>(draw % 2000001) - 1000000;
  // With 100 ms one way and 20 ms jitter, a draw of 0 becomes -1000000 millionths and gives 80 ms.
  return circuit.oneWay + circuit.jitter * millionths / 1000000;
}

DelayedFarEnd::DelayedFarEnd(std::unique_ptr<FarEnd> inner, CircuitDelay circuit)
    : inner_(std::move(inner)), circuit_(circuit) {}

void DelayedFarEnd::Receive(std::uint8_t byte, Delay at) {
  lastReceived_ = std::max(lastReceived_, at + CircuitDelayAt(circuit_, at, 1));
  inner_->Receive(byte, lastReceived_);
}

std::vector<TimedByte> DelayedFarEnd::SendUntil(Delay until) {
  // Nothing handed over later than this can arrive by `until`.
  const Delay least = std::max(Delay::zero(), circuit_.oneWay - circuit_.jitter);
  for (const TimedByte& sent : inner_->SendUntil(until - least)) {
    lastArrival_ = std::max(lastArrival_, sent.at + CircuitDelayAt(circuit_, sent.at, 0));
    travelling_.push_back(TimedByte{lastArrival_, sent.byte});
  }
  std::vector<TimedByte> arrived;
  while (!travelling_.empty() && travelling_.front().at <= until) {
    arrived.push_back(travelling_.front());
    travelling_.pop_front();
  }
  return arrived;
}

// A queued character has an exact arrival. Otherwise this is the earliest possible one, and asking
// for characters at that time moves them into the queue, where their real arrival is known.
std::optional<Delay> DelayedFarEnd::NextSendAt() const {
  if (!travelling_.empty()) return travelling_.front().at;
  const std::optional<Delay> next = inner_->NextSendAt();
  if (!next) return std::nullopt;
  return *next + std::max(Delay::zero(), circuit_.oneWay - circuit_.jitter);
}

std::optional<Delay> DelayedFarEnd::HangUpAt() const {
  const std::optional<Delay> hangUp = inner_->HangUpAt();
  if (!hangUp) return std::nullopt;
  return *hangUp + circuit_.oneWay + circuit_.jitter;  // after the last character
}

}  // namespace horodial::sim
