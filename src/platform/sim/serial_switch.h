#pragma once
// The simulated machine's serial line as the program holds it: every call
// goes to whichever line is plugged in now, so a test can swap the far end
// after the program has been given its platform.

#include "platform/serial_port.h"

namespace horodial::sim {

class SerialSwitch final : public SerialPort {
 public:
  explicit SerialSwitch(SerialPort& line) : line_(&line) {}
  void PlugIn(SerialPort& line) { line_ = &line; }
  SerialPort& Line() const { return *line_; }

  void Open(int port) override { line_->Open(port); }
  bool IsOpen() const override { return line_->IsOpen(); }
  void Write(std::string_view bytes) override { line_->Write(bytes); }
  std::size_t CharsWaiting() override { return line_->CharsWaiting(); }
  std::uint8_t ReadChar() override { return line_->ReadChar(); }
  bool CarrierDetected() override { return line_->CarrierDetected(); }
  void Close() override { line_->Close(); }
  bool HasDtr() const override { return line_->HasDtr(); }
  bool LineMayBeUp() const override { return line_->LineMayBeUp(); }
  void SetDtr(bool on) override { line_->SetDtr(on); }
  bool HangUp(Waiter& waiter, DosClock& clock, const HeardLine& heard) override {
    return line_->HangUp(waiter, clock, heard);
  }
  Delay LastReadAge() const override { return line_->LastReadAge(); }
  std::string LastProblem() const override { return line_->LastProblem(); }
  int PollFd() const override { return line_->PollFd(); }
  Delay NextArrivalIn() override { return line_->NextArrivalIn(); }

 private:
  SerialPort* line_;
};

}  // namespace horodial::sim
