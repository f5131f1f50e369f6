/*
 * Starts the compiler, leaving the choice of interface to programs::Main.
 */
#include "dos/keyloom.h"
#include "programs/entry.h"
#include "unixcli/cli.h"

int main(int argc, char** argv) {
  return programs::Main(argc, argv, programs::RunKeyloom, unixcli::RunKeyloomCli);
}
