/*
 * Takes a program through its stages in fixed order, with one FrontEnd carrying state from
 * start-up to the end.
 */
#include "dos/program.h"

#include "dos/help.h"
#include "dos/startup.h"

namespace programs {

void RunProgram(platform::Machine& machine, const dos::ProgramTexts& texts, Program& program) {
  dos::FrontEnd fe(machine, texts, program);
  dos::StartUp(fe);
  program.RunDriver(fe);
  dos::ShowFarewell(fe, program.Finished());
  program.AfterFarewell(fe);
  dos::EndProgram(fe);
}

}  // namespace programs
