// SIGTERM and SIGHUP as the host's exit request, in a child process of each
// test: a wait returns when one arrives, and a child that does not end by
// itself is ended by a second signal or by the 2 s grace.
#include "platform/host/exit_signals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace host {
namespace {

// Longer than any test may run: a wait that the signal did not end fails by
// the test's time-out.
constexpr uint32_t kHour_ms = 3600000;

// A child that says when it is ready on a pipe, and how it ended.
class Child {
 public:
  explicit Child(const std::function<void(int ready_fd)>& body) {
    int fds[2];
    EXPECT_EQ(pipe(fds), 0);
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      InstallExitSignals();
      body(fds[1]);
      _exit(0);
    }
    close(fds[1]);
    ready_fd_ = fds[0];
  }
  ~Child() {
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    close(ready_fd_);
  }

  // Waits for the child's next "ready" byte; false when it ended instead.
  bool WaitUntilReady() {
    char byte = 0;
    return read(ready_fd_, &byte, 1) == 1;
  }
  void Send(int signal_number) { kill(pid_, signal_number); }
  // The wait status once the child has ended.
  int Status() {
    int status = 0;
    EXPECT_EQ(waitpid(pid_, &status, 0), pid_);
    ended_ = true;
    return status;
  }

 private:
  pid_t pid_ = -1;
  int ready_fd_ = -1;
  bool ended_ = false;
};

void SayReady(int ready_fd) {
  const char byte = 1;
  EXPECT_EQ(write(ready_fd, &byte, 1), 1);
}

TEST(ExitSignals, EitherSignalEndsAWaitAndStaysNoted) {
  for (const int signal_number : {SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal_number);
    Child child([](int ready_fd) {
      const bool before = ExitSignalled();
      SayReady(ready_fd);
      SleepUnlessSignalled(kHour_ms);
      SleepUnlessSignalled(kHour_ms);  // returns at once: the request stays
      _exit(!before && ExitSignalled() ? 0 : 1);
    });
    ASSERT_TRUE(child.WaitUntilReady());
    child.Send(signal_number);
    const int status = child.Status();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
  }
}

// The child takes the first signal and then stays, as a run that cannot
// reach its orderly exit would; the grace's alarm is cancelled, so only the
// second signal can end it. It ends by the first signal's default action.
TEST(ExitSignals, ASecondSignalEndsTheProcessAtOnce) {
  struct Pair {
    int first, second;
  };
  for (const Pair pair : {Pair{SIGTERM, SIGTERM}, Pair{SIGHUP, SIGTERM}, Pair{SIGTERM, SIGHUP}}) {
    SCOPED_TRACE(std::to_string(pair.first) + " then " + std::to_string(pair.second));
    Child child([](int ready_fd) {
      SayReady(ready_fd);
      SleepUnlessSignalled(kHour_ms);
      alarm(0);
      SayReady(ready_fd);
      for (;;) pause();
    });
    ASSERT_TRUE(child.WaitUntilReady());
    child.Send(pair.first);
    ASSERT_TRUE(child.WaitUntilReady());
    child.Send(pair.second);
    const int status = child.Status();
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), pair.first);
  }
}

TEST(ExitSignals, ARunThatDoesNotEndIsEndedAfterTheGrace) {
  Child child([](int ready_fd) {
    SayReady(ready_fd);
    for (;;) pause();
  });
  ASSERT_TRUE(child.WaitUntilReady());
  child.Send(SIGHUP);
  const int status = child.Status();
  ASSERT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(WTERMSIG(status), SIGHUP);
}

}  // namespace
}  // namespace host
