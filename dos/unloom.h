#pragma once
#include "dos/machine/machine.h"
#include "dos/program_texts.h"

namespace programs {

extern const dos::ProgramTexts kUnloomTexts;

// Runs UNL on the machine; it ends by throwing platform::ProgramEnd.
void RunUnloom(platform::Machine& machine);

}  // namespace programs
