// Runs a test's body in a forked child, for what changes the process for good (its
// environment, its run directory, its exit hooks).
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace kvtest {

// Runs body in a forked child that ends through exit(), so that exit hooks run; the child
// writes one line to the pipe. Returns that line.
template <typename Body>
std::string InChild(Body body) {
  int fds[2];
  EXPECT_EQ(pipe(fds), 0);
  const pid_t pid = fork();
  if (pid == 0) {
    close(fds[0]);
    const std::string line = body();
    if (write(fds[1], line.data(), line.size()) < 0) _exit(3);
    close(fds[1]);
    std::exit(0);
  }
  close(fds[1]);
  std::string line;
  char buf[512];
  for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) line.append(buf, static_cast<std::size_t>(n));
  close(fds[0]);
  int status = 0;
  EXPECT_EQ(waitpid(pid, &status, 0), pid);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  return line;
}

}  // namespace kvtest
