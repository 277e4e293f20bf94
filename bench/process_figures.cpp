/*
 * Sums CPU time and context switches over a process's threads from /proc, and counts system calls
 * by running perf beside it. The /proc figures are running totals, so the cost of a stretch is the
 * difference of two readings; a thread that has ended is no longer in them. A SyscallCount opens
 * its window on construction, and Stop closes it and reads the count from a temporary file.
 */
#include "process_figures.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <vector>

extern char** environ;

namespace horodial::bench {

namespace {

std::optional<double> TaskCpuMillis(const std::string& task) {
  std::ifstream file(task + "/schedstat");
  double nanoseconds = 0;
  if (!(file >> nanoseconds)) return std::nullopt;
  return nanoseconds / 1e6;
}

void AddSwitches(const std::string& task, ProcessFigures& figures) {
  std::ifstream file(task + "/status");
  for (std::string line; std::getline(file, line);) {
    const long long count = std::atoll(line.substr(line.find(':') + 1).c_str());
    // Must match at the start of the line: the involuntary counter's name contains this one, and a
    // search anywhere would count both as wakeups.
    if (line.starts_with("voluntary_ctxt_switches:")) figures.wakeups += count;
    if (line.starts_with("nonvoluntary_ctxt_switches:")) figures.preempted += count;
  }
}

}  // namespace

std::optional<ProcessFigures> ReadProcessFigures(pid_t pid) {
  const std::string tasks = "/proc/" + std::to_string(pid) + "/task";
  DIR* dir = opendir(tasks.c_str());
  if (dir == nullptr) return std::nullopt;
  ProcessFigures figures;
  bool any = false;
  while (const dirent* entry = readdir(dir)) {
    if (entry->d_name[0] == '.') continue;
    const std::string task = tasks + "/" + entry->d_name;
    // A thread can end between the listing and this read; it is then left out, and only a process
    // with no readable thread gives nullopt.
    if (const auto cpu = TaskCpuMillis(task)) {
      figures.cpuMillis += *cpu;
      AddSwitches(task, figures);
      any = true;
    }
  }
  closedir(dir);
  if (!any) return std::nullopt;
  return figures;
}

SyscallCount::SyscallCount(pid_t pid) {
  char name[] = "/tmp/horodial-syscalls-XXXXXX";
  const int fd = mkstemp(name);
  // perf_ is still -1 here, so Stop will give nullopt.
  if (fd < 0) return;
  close(fd);
  output_ = name;
  const std::string pidText = std::to_string(pid);
  std::vector<std::string> words{
      "perf", "stat", "-x", ",", "-o", output_, "-e", "raw_syscalls:sys_enter", "-p", pidText};
  std::vector<char*> argv;
  // These pointers lead into the strings of words, which must stay unchanged until the spawn.
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  if (posix_spawnp(&perf_, "perf", &actions, nullptr, argv.data(), environ) != 0) perf_ = -1;
  posix_spawn_file_actions_destroy(&actions);
  // perf takes a moment to attach to every thread.
  usleep(300'000);
}

SyscallCount::~SyscallCount() {
  Stop();
  if (!output_.empty()) unlink(output_.c_str());
}

std::optional<long long> SyscallCount::Stop() {
  if (perf_ < 0) return std::nullopt;
  // On SIGINT perf stat writes its totals and exits, so the file is read only after the wait.
  kill(perf_, SIGINT);
  int status = 0;
  waitpid(perf_, &status, 0);
  // A second Stop, such as the destructor's, then returns early instead of signalling a process
  // already reaped.
  perf_ = -1;
  std::ifstream file(output_);
  for (std::string line; std::getline(file, line);) {
    if (line.find("raw_syscalls:sys_enter") == std::string::npos) continue;
    const std::string count = line.substr(0, line.find(','));
    // The count is the first field, as in "5230,,raw_syscalls:sys_enter"; perf puts words there
    // when it could not count.
    if (count.empty() || count[0] < '0' || count[0] > '9') return std::nullopt;
    return std::atoll(count.c_str());
  }
  return std::nullopt;
}

}  // namespace horodial::bench
