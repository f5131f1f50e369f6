#pragma once
#include "dos/front_end.h"
#include "dos/machine/machine.h"
#include "dos/program_texts.h"

namespace programs {

// One program as the front end drives it: the hooks, its driver, and what
// it adds to the farewell.
class Program : public dos::ProgramHooks {
 public:
  // After start-up: takes the run options and converts every pair.
  virtual void RunDriver(dos::FrontEnd& fe) = 0;
  // Whether the farewell screen says " FINISHED! ".
  virtual bool Finished() const { return true; }
  // After the farewell screen, before the program ends.
  virtual void AfterFarewell(dos::FrontEnd&) {}
};

// Both programs: start-up, the driver, the farewell and the end of the
// program, which throws platform::ProgramEnd.
[[noreturn]] void RunProgram(platform::Machine& machine, const dos::ProgramTexts& texts,
                             Program& program);

}  // namespace programs
