#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <fcntl.h>
#include <limits.h>

#include <algorithm>
#include <csignal>
#include <cstring>

#include "posix/program_end.h"
#include "posix/signals.h"

namespace platform {
namespace {

// A signal handler can reach nothing but these, so they live outside the
// run's state.
volatile sig_atomic_t endRequested = 0;
volatile sig_atomic_t terminalKept = 0;
int terminalFd = -1;
termios terminalSettings;
char leaveBytes[512];
size_t leaveLength = 0;
struct sigaction earlier[NSIG];

constexpr int kFaults[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};
constexpr int kEndRequests[] = {SIGTERM, SIGHUP,    SIGINT,  SIGQUIT, SIGPIPE, SIGUSR1, SIGUSR2,
                                SIGALRM, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGXCPU, SIGSTKFLT};

// Only async-signal-safe calls from here on.
void RestoreTerminal() {
  if (!terminalKept) return;
  terminalKept = 0;
  for (size_t done = 0; done < leaveLength;) {
    ssize_t n = write(terminalFd, leaveBytes + done, leaveLength - done);
    if (n <= 0) break;
    done += size_t(n);
  }
  tcsetattr(terminalFd, TCSADRAIN, &terminalSettings);
}

// The temporary file of the moment, by its name in the folder held open
// (a path could lead elsewhere once the folder is renamed).
int pendingFolder = -1;
char pendingName[NAME_MAX + 1];
volatile sig_atomic_t removalPending = 0;

void RemovePendingFile() {
  if (removalPending) unlinkat(pendingFolder, pendingName, 0);
  removalPending = 0;
}

extern "C" void EndAtOnce(int signal) {
  RemovePendingFile();
  RestoreTerminal();
  sigaction(signal, &earlier[signal], nullptr);
  sigset_t only;
  sigemptyset(&only);
  sigaddset(&only, signal);
  sigprocmask(SIG_UNBLOCK, &only, nullptr);
  raise(signal);
}

extern "C" void AskToEnd(int signal) {
  if (!endRequested) {
    endRequested = 1;
    return;
  }
  if (signal != SIGPIPE) EndAtOnce(signal);
}

// One call a signal installs the handler and keeps the earlier action; a
// signal that was ignored when the program started (nohup, a background
// job) is put back to be ignored. The caller blocks the signal meanwhile,
// so that one coming in between is dropped as ignored.
void Handle(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = 0;  // no SA_RESTART: a waiting read is interrupted
  if (sigaction(signal, &action, &earlier[signal]) == 0 && earlier[signal].sa_handler == SIG_IGN)
    sigaction(signal, &earlier[signal], nullptr);
}

bool unixInterface = false;

// Every signal whose default action ends the process gets its handler, the
// faults theirs, by one loop over their sets, one call a signal; they are
// blocked meanwhile.
void HandleEndingSignals(void (*faultHandler)(int), void (*endHandler)(int)) {
  sigset_t faults, ending, before;
  sigemptyset(&faults);
  for (int s : kFaults) sigaddset(&faults, s);
  sigemptyset(&ending);
  for (int s : kEndRequests) sigaddset(&ending, s);
  for (int s = SIGRTMIN; s <= SIGRTMAX; ++s) sigaddset(&ending, s);
  sigset_t all = ending;
  for (int s : kFaults) sigaddset(&all, s);
  sigprocmask(SIG_BLOCK, &all, &before);
  for (int s = 1; s < NSIG; ++s) {
    if (sigismember(&faults, s) == 1) Handle(s, faultHandler);
    else if (sigismember(&ending, s) == 1) Handle(s, endHandler);
  }
  sigprocmask(SIG_SETMASK, &before, nullptr);
}

}  // namespace

void MarkPendingRemoval(int folder, const std::string& name) {
  // The Unix interface keeps every signal's action until the first
  // temporary file exists; from then on each one that ends the process
  // removes it first.
  static const bool installed = [] {
    if (unixInterface) HandleEndingSignals(EndAtOnce, EndAtOnce);
    return true;
  }();
  (void)installed;
  removalPending = 0;
  if (folder < 0 || name.empty() || name.size() >= sizeof pendingName) return;
  std::memcpy(pendingName, name.c_str(), name.size() + 1);
  pendingFolder = folder;
  removalPending = 1;
}

void InstallSignalHandling(SignalInterface interface) {
  // A file-size limit makes the write fail, which is reported, rather than
  // ending the program halfway.
  signal(SIGXFSZ, SIG_IGN);
  unixInterface = interface == SignalInterface::kUnix;
  if (unixInterface) return;
  HandleEndingSignals(EndAtOnce, AskToEnd);
}

bool EndRequested() { return endRequested != 0; }

void EndIfRequested() {
  if (endRequested) throw ProgramEnd{};
}

bool KeepTerminal(int fd, const std::string& leave) {
  terminalKept = 0;
  if (tcgetattr(fd, &terminalSettings) != 0) return false;
  terminalFd = fd;
  leaveLength = std::min(leave.size(), sizeof leaveBytes);
  std::memcpy(leaveBytes, leave.data(), leaveLength);
  terminalKept = 1;
  return true;
}

void ForgetTerminal() { terminalKept = 0; }

}  // namespace platform
