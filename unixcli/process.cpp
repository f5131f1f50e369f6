#include <signal.h>
#include <unistd.h>

#include <iostream>

#include "unixcli/cli.h"

namespace unixcli {

int RunAsProcess(int (*run)(const std::vector<std::string>&, const Streams&), int argc,
                 char** argv) {
  // A file-size limit makes the write fail, which is reported, rather than
  // ending the program halfway.
  signal(SIGXFSZ, SIG_IGN);
  std::vector<std::string> args(argv + 1, argv + argc);
  Streams streams{0, 1, isatty(1) == 1, std::cout, std::cerr};
  return run(args, streams);
}

}  // namespace unixcli
