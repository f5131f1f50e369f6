#pragma once
// programs/: the mains of kl and unl and the entry point that picks the interface.
// May use: dos/ and unixcli/ (and what they stand on).
#include <string>
#include <vector>

#include "dos/machine/machine.h"
#include "unixcli/cli.h"

namespace programs {

// Sets up the console and the machine, runs the program and ends with 0.
int RunMain(int argc, char** argv, void (*run)(platform::Machine&));

// The entry point of both programs: installs the signal policy of the
// interface the command line asks for (the one place that does), then runs
// the program through that interface.
int Main(int argc, char** argv, void (*dosRun)(platform::Machine&),
         int (*unixRun)(const std::vector<std::string>&, const unixcli::Streams&));

}  // namespace programs
