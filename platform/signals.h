#pragma once
#include <termios.h>

#include <string>

namespace platform {

// How a program meets signals; InstallSignalHandling is called once, first
// thing in main.
// - SIGXFSZ is ignored: a write past the file-size limit fails (EFBIG) and is
//   reported like any other failed write.
// - Every other signal whose default action ends the process and that comes
//   from outside (SIGTERM, SIGHUP, SIGINT, SIGQUIT, SIGPIPE, SIGUSR1, SIGALRM
//   and the rest) asks the program to end: EndRequested() turns true, and the
//   keyboards and the files end the program at the next key or block (see
//   EndIfRequested). A second such signal (SIGPIPE aside, which a dead
//   stream repeats) ends the program at once.
// - A fault (SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS) ends
//   it at once.
// Ending at once restores the terminal kept by KeepTerminal first, then
// takes the signal's earlier action.
void InstallSignalHandling();

bool EndRequested();
// Throws ProgramEnd when a signal has asked the program to end.
void EndIfRequested();

// While curses runs: the terminal's own settings and the bytes that take it
// out of full-screen mode, for a signal that ends the program at once.
void KeepTerminal(int fd, const termios& settings, const std::string& leaveBytes);
void ForgetTerminal();

}  // namespace platform
