#include "dos/program.h"

#include "dos/help.h"
#include "dos/startup.h"

namespace programs {

void RunProgram(platform::Machine& machine, const common::ProgramTexts& texts, Program& program) {
  common::FrontEnd fe(machine, texts, program);
  common::StartUp(fe);
  program.RunDriver(fe);
  common::ShowFarewell(fe, program.Finished());
  program.AfterFarewell(fe);
  common::EndProgram(fe);
}

}  // namespace programs
