#pragma once
#include "dos/machine/machine.h"

namespace programs {

// Sets up the console and the machine, runs the program and ends with 0.
int RunMain(int argc, char** argv, void (*run)(platform::Machine&));

}  // namespace programs
