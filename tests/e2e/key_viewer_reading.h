#pragma once
// What the tests read off the screen of --show-keys.

namespace horodial::e2e {

inline constexpr char kShowKeysHeading[] = "Key codes as received, one key a line. Ctrl-C ends.";

}  // namespace horodial::e2e
