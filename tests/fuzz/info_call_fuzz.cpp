// Fuzz target: any bytes as what the information line sends, played again
// and again, through the information-call dialogue in virtual time. It
// must end within a bound of virtual time whatever arrives, send nothing
// but the identification (after the service asked for it) and the goodbye
// of a failed call, and hand over to the terminal only after a reply that
// ended a line or said HELLO.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "call/info_call_dialogue.h"
#include "fuzz/fuzz_call_run.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace horodial;
  fuzz::FuzzCall call(std::string_view(reinterpret_cast<const char*>(data), size));
  const CallRun run = call.Run();
  run.call.timeSetCall = kFalse;
  EntryPoint next = EntryPoint::EndProgram;
  fuzz::RunToItsEnd([&] { next = InfoCallDialogue(run); });
  const std::string identification = run.settings.record.identString + "\r";
  const std::string goodbye = "\x04\r";
  const std::string& sent = call.line.Sent();
  if (next == EntryPoint::ManualTerminal) {
    if (sent != identification || run.line.lineReceived == kFalse) __builtin_trap();
  } else if (sent != "" && sent != goodbye && sent != identification + goodbye) {
    __builtin_trap();
  }
  return 0;
}
