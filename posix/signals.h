#pragma once
// posix/: the host services both interfaces share: signal policy, read-all/write-all, file opens.
// May use: POSIX and the C++ standard library only (no other folder).
#include <string>

namespace platform {

// How a program meets signals: the one policy of both interfaces, installed
// once, first thing in main, by the entry point that picks the interface.
// Both: SIGXFSZ is ignored: a write past the file-size limit fails (EFBIG)
// and is reported like any other failed write.
//
// The DOS interface (kDos):
// - Every other signal whose default action ends the process and that comes
//   from outside (SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGPIPE, SIGUSR1, SIGALRM
//   and the rest) asks the program to end: EndRequested() turns true, and the
//   keyboards and the files end the program at the next key or block (see
//   EndIfRequested). A second such signal (SIGPIPE aside, which a dead
//   stream repeats) ends the program at once.
// - A fault (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS) ends
//   it at once.
// Ending at once removes the temporary file of the moment (see
// MarkPendingRemoval) and restores the terminal kept by KeepTerminal first,
// then takes the signal's earlier action.
//
// The Unix interface (kUnix): every other signal keeps its action until the
// first temporary output file is marked; from then on every signal that
// would end the process (the faults and the requests above) ends it at once.
//
// Both: a signal that was ignored when the program started (nohup, a
// background job) stays ignored.
enum class SignalInterface { kDos, kUnix };
void InstallSignalHandling(SignalInterface interface = SignalInterface::kDos);

// The temporary file of the moment, by its name in the open directory
// folder (folder -1 or an empty name: none), removed when a signal ends the
// program before the file is renamed or removed.
void MarkPendingRemoval(int folder, const std::string& name);

bool EndRequested();
// Throws ProgramEnd when a signal has asked the program to end.
void EndIfRequested();

// Before curses starts: keeps the terminal's settings as they are now and
// the bytes that take it out of full-screen mode, for a signal that ends the
// program at once. False when fd is no terminal.
bool KeepTerminal(int fd, const std::string& leaveBytes);
// Curses has ended, or never started.
void ForgetTerminal();

}  // namespace platform
