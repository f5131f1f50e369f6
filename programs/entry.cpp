#include "programs/entry.h"

#include <iostream>

#include "dos/terminal/console.h"
#include "posix/program_end.h"
#include "posix/signals.h"

namespace programs {

int RunMain(int argc, char** argv, void (*run)(platform::Machine&)) {
  platform::InstallSignalHandling();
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

}  // namespace programs
