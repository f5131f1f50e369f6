#include "posix/signals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform {
namespace {

// The handler of a signal as the process has it now.
void (*HandlerOf(int signal))(int) {
  struct sigaction now {};
  sigaction(signal, nullptr, &now);
  return now.sa_handler;
}

// In a child, so that this process keeps its own actions: the DOS policy
// handles the faults, the ending signals and the real-time ones, leaves a
// signal ignored at start ignored, and leaves the signal mask as it was.
TEST(InstallSignalHandling, EverySignalOfTheSetsOnceAndIgnoredOnesStayIgnored) {
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    signal(SIGHUP, SIG_IGN);
    sigset_t before, after;
    sigprocmask(SIG_SETMASK, nullptr, &before);
    InstallSignalHandling(SignalInterface::kDos);
    sigprocmask(SIG_SETMASK, nullptr, &after);
    int failures = 0;
    failures += HandlerOf(SIGHUP) != SIG_IGN;
    failures += HandlerOf(SIGXFSZ) != SIG_IGN;
    for (int s : {SIGTERM, SIGINT, SIGPIPE, SIGSEGV, SIGABRT, SIGRTMIN, SIGRTMAX})
      failures += HandlerOf(s) == SIG_DFL || HandlerOf(s) == SIG_IGN;
    failures += HandlerOf(SIGCHLD) != SIG_DFL;
    for (int s = 1; s < NSIG; ++s) failures += sigismember(&before, s) != sigismember(&after, s);
    _exit(failures);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace platform
