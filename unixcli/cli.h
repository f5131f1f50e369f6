#pragma once
// unixcli/: the Unix interface of both programs: GNU options, host files, diagnostics, statuses.
// May use: compiler/, lister/, checker/, macro/, text/ and posix/; never dos/.
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace unixcli {

// Exit statuses.
constexpr int kAllConverted = 0;
constexpr int kNotConverted = 1;
constexpr int kBadUsage = 2;

// The standard streams of a run.
struct Streams {
  int input = 0;   // descriptor of standard input
  int output = 1;  // descriptor of standard output
  bool outputIsTerminal = false;
  std::ostream& out;  // --help and --version
  std::ostream& err;  // diagnostics
};

// The Unix interfaces of KL and UNL: args without the program name; the
// exit status.
int RunKeyloomCli(const std::vector<std::string>& args, const Streams& streams);
int RunUnloomCli(const std::vector<std::string>& args, const Streams& streams);

class Diagnostics;
struct Options;
enum class Program;

// Parses the command line into options. Bad usage, --help and --version
// are answered here: then the exit status is given.
std::optional<int> Answer(Program program, const std::vector<std::string>& args,
                          const Streams& streams, Diagnostics& diagnostics, Options& options);

// Runs one of them as the process: the real standard streams.
int RunAsProcess(int (*run)(const std::vector<std::string>&, const Streams&), int argc,
                 char** argv);

}  // namespace unixcli
