#include "programs/entry.h"
#include "dos/keyloom.h"
#include "unixcli/cli.h"
#include "unixcli/command_line.h"

int main(int argc, char** argv) {
  if (unixcli::WantsUnixInterface(argc, argv))
    return unixcli::RunAsProcess(unixcli::RunKeyloomCli, argc, argv);
  return programs::RunMain(argc, argv, programs::RunKeyloom);
}
