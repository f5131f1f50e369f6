#include "programs/entry.h"

#include <malloc.h>

#include <iostream>

#include "dos/terminal/console.h"
#include "posix/program_end.h"
#include "posix/signals.h"
#include "unixcli/command_line.h"

namespace programs {

int RunMain(int argc, char** argv, void (*run)(platform::Machine&)) {
  platform::Console console = platform::OpenConsole();
  platform::Machine machine(*console.keyboard, *console.presenter, std::cout);
  machine.programDirectory = platform::ProgramDirectoryOfExecutable();
  machine.commandTail = platform::CommandTailOf(argc, argv);
  try {
    run(machine);
  } catch (const platform::ProgramEnd&) {
  }
  console.presenter->Finish(machine.screen);
  return 0;
}

int Main(int argc, char** argv, void (*dosRun)(platform::Machine&),
         int (*unixRun)(const std::vector<std::string>&, const unixcli::Streams&)) {
  // A batch frees a file's rooms (some 190 KiB) before the next file takes
  // them again: they stay in the heap instead of going back to the kernel
  // and being faulted in anew each time.
  mallopt(M_TRIM_THRESHOLD, 1 << 20);
  const bool unixInterface = unixcli::WantsUnixInterface(argc, argv);
  platform::InstallSignalHandling(unixInterface ? platform::SignalInterface::kUnix
                                                : platform::SignalInterface::kDos);
  if (unixInterface) return unixcli::RunAsProcess(unixRun, argc, argv);
  return RunMain(argc, argv, dosRun);
}

}  // namespace programs
