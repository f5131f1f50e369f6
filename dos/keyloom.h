#pragma once
#include "dos/program_texts.h"
#include "dos/machine/machine.h"

namespace programs {

extern const common::ProgramTexts kKeyloomTexts;

// Runs KL on the machine; it ends by throwing platform::ProgramEnd.
void RunKeyloom(platform::Machine& machine);

}  // namespace programs
