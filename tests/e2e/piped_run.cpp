/*
 * Runs a command in a forked child with its output going into two pipes, and reads both until they
 * end or the deadline passes. RunPiped makes the pipes and forks; the child goes through
 * StartChild and ExecIn and never returns, while the parent drains the pipes in Collect and then
 * reaps the child. ReadLog sorts the collected text into events and other lines.
 */
#include "piped_run.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <regex>
#include <sstream>

#include "scratch_dir.h"

namespace horodial::e2e {

void ExecIn(const std::vector<std::string>& command, const std::string& directory,
            const std::vector<std::string>& environment) {
  // Changing directory first makes a relative command path resolve there. _exit leaves without
  // running the exit handlers or flushing the stdio buffers inherited from the parent.
  if (::chdir(directory.c_str()) != 0) _exit(126);
  for (const std::string& entry : WithSettingsFolders(directory, environment)) {
    // Split at the first equals sign, so a value may itself contain one: A=b=c sets A to b=c.
    const std::size_t equals = entry.find('=');
    ::setenv(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str(), 1);
  }
  std::vector<char*> argv;
  for (const std::string& part : command) argv.push_back(const_cast<char*>(part.c_str()));
  argv.push_back(nullptr);
  ::execv(argv[0], argv.data());
  _exit(127);
}

namespace {

[[noreturn]] void StartChild(const std::vector<std::string>& command, const std::string& directory,
                             const std::vector<std::string>& environment, int out, int err) {
  const int input = ::open("/dev/null", O_RDONLY);
  ::dup2(input, STDIN_FILENO);
  ::dup2(out, STDOUT_FILENO);
  ::dup2(err, STDERR_FILENO);
  ExecIn(command, directory, environment);
}

// Reads both pipes until both are at their end or the time is up.
bool Collect(int out, int err, PipedResult& result, Millis deadline) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  pollfd fds[2] = {{out, POLLIN, 0}, {err, POLLIN, 0}};
  std::string* sinks[2] = {&result.out, &result.err};
  int open = 2;
  while (open > 0) {
    const auto left = std::chrono::duration_cast<Millis>(end - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    // A poll cut short by a signal is tried again with the time left worked out afresh, so the
    // deadline covers the whole collection.
    if (::poll(fds, 2, static_cast<int>(left.count())) < 0) continue;
    for (int i = 0; i < 2; ++i) {
      if (fds[i].fd < 0 || fds[i].revents == 0) continue;
      char buffer[4096];
      const ssize_t got = ::read(fds[i].fd, buffer, sizeof buffer);
      if (got > 0) {
        sinks[i]->append(buffer, static_cast<std::size_t>(got));
      } else {
        // poll ignores a negative descriptor, so the finished pipe no longer wakes the loop while
        // the other is still read.
        fds[i].fd = -1;
        --open;
      }
    }
  }
  return true;
}

}  // namespace

PipedResult RunPiped(const std::vector<std::string>& command, const std::string& directory,
                     Millis deadline, const std::function<void(pid_t)>& started,
                     const std::function<void(int)>& prepareOut,
                     const std::vector<std::string>& environment) {
  int out[2];
  int err[2];
  PipedResult result;
  if (::pipe(out) != 0 || ::pipe(err) != 0) return result;
  if (prepareOut) prepareOut(out[1]);
  const pid_t child = ::fork();
  if (child == 0) StartChild(command, directory, environment, out[1], err[1]);
  ::close(out[1]);
  ::close(err[1]);
  // The write ends are closed in the parent by now, or the pipes would never reach their end. The
  // deadline starts only in Collect, so time spent in this callback is not counted, and a child
  // that fills a pipe meanwhile has to wait.
  if (started) started(child);
  const bool ended = Collect(out[0], err[0], result, deadline);
  if (!ended) ::kill(child, SIGKILL);
  int status = 0;
  ::waitpid(child, &status, 0);
  // After a deadline the status would only show the SIGKILL sent above, so both fields stay empty.
  if (ended && WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  if (ended && WIFSIGNALED(status)) result.killedBy = WTERMSIG(status);
  ::close(out[0]);
  ::close(err[0]);
  return result;
}

RunLog ReadLog(const std::string& out) {
  static const std::regex kForm(R"(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z (.+))");
  RunLog log;
  std::istringstream lines(out);
  for (std::string line; std::getline(lines, line);) {
    std::smatch parts;
    if (std::regex_match(line, parts, kForm)) {
      log.events.push_back(parts[1].str());
    } else {
      log.malformed.push_back(line);
    }
  }
  return log;
}

}  // namespace horodial::e2e
