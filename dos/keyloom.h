#pragma once
#include "common/program_texts.h"
#include "platform/machine.h"

namespace programs {

extern const common::ProgramTexts kKeyloomTexts;

// Runs KL on the machine; it ends by throwing platform::ProgramEnd.
void RunKeyloom(platform::Machine& machine);

}  // namespace programs
