#pragma once
#include "dos/machine/machine.h"
#include "dos/program_texts.h"

namespace programs {

extern const dos::ProgramTexts kKeyloomTexts;

// Runs KL on the machine; it ends by throwing platform::ProgramEnd.
void RunKeyloom(platform::Machine& machine);

}  // namespace programs
