#pragma once
#include "common/program_texts.h"
#include "platform/machine.h"

namespace programs {

extern const common::ProgramTexts kUnloomTexts;

// Runs UNL on the machine; it ends by throwing platform::ProgramEnd.
void RunUnloom(platform::Machine& machine);

}  // namespace programs
