#include "process_probe.h"

#include <sys/syscall.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace horodial::e2e {

namespace {

// /proc/PID/task/TID/syscall starts with the number of the system call the
// thread is blocked in ("running" or -1 when it is in none).
bool InWrite(const std::filesystem::path& task) {
  std::ifstream file(task / "syscall");
  long number = -1;
  return file >> number && (number == SYS_write || number == SYS_writev);
}

}  // namespace

bool BlockedInWrite(pid_t pid) {
  std::error_code error;
  const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
  for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
    if (InWrite(task.path())) return true;
  }
  return false;
}

}  // namespace horodial::e2e
