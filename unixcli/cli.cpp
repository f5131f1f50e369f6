/*
 * Turns argc and argv into a run on the real standard streams, and settles the command lines that
 * need no conversion: bad usage, --help and --version.
 */
#include "unixcli/cli.h"

#include <unistd.h>

#include <cerrno>
#include <iostream>

#include "unixcli/command_line.h"
#include "unixcli/diagnostics.h"
#include "unixcli/host_files.h"

namespace unixcli {

std::optional<int> Answer(Program program, const std::vector<std::string>& args,
                          const Streams& streams, Diagnostics& diagnostics, Options& options) {
  Parsed parsed = ParseCommandLine(program, args);
  if (!parsed.error.empty()) {
    diagnostics.Usage(parsed.error);
    return diagnostics.status();
  }
  options = parsed.options;
  if (!options.help && !options.version) return std::nullopt;
  // Cleared so that a value left by an earlier call is not given as the reason. The flush forces
  // the write now, while a failure can still change the exit status.
  errno = 0;
  streams.out << (options.help ? UsageText(program) : VersionText(program));
  streams.out.flush();
  if (!streams.out) {
    diagnostics.Failed("<stdout>", errno != 0 ? platform::HostErrorText(errno) : "write failed");
    return diagnostics.status();
  }
  return kAllConverted;
}

int RunAsProcess(int (*run)(const std::vector<std::string>&, const Streams&), int argc,
                 char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  Streams streams{0, 1, isatty(1) == 1, std::cout, std::cerr};
  return run(args, streams);
}

}  // namespace unixcli
