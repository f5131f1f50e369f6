#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace unixcli {

enum class Program { kKeyloom, kUnloom };

// How text is spelled: auto (KL reads UTF-8 when the source is valid
// UTF-8, code page 437 otherwise; UNL writes UTF-8), UTF-8, code page 437.
enum class EncodingChoice { kAuto, kUtf8, kCp437 };

constexpr int64_t kDefaultMaxWarnings = 1000;

// What warnings do: they are reported; they fail the file (exit status 1,
// no output file written); they are not reported.
enum class WarningMode { kReport, kError, kNone };

// A GNU command line of KL or UNL, parsed.
struct Options {
  std::vector<std::string> operands;  // sources or macros, "-" for standard input
  std::optional<std::string> output;  // -o, "-" for standard output
  std::optional<std::string> directory;  // -d
  EncodingChoice encoding = EncodingChoice::kAuto;
  WarningMode warnings = WarningMode::kReport;  // --warnings
  bool check = false;                           // -n: KL writes nothing; UNL checks the macro
  bool document = false;  // -w, UNL
  bool crlf = false;      // --crlf, UNL
  int64_t maxWarnings = kDefaultMaxWarnings;  // messages at a place shown per file; 0: all
  bool help = false;
  bool version = false;
  bool lsp = false;  // --lsp, KL: the language server on the standard streams
};

// The parse, or the reason it failed (one line, bad usage).
struct Parsed {
  Options options;
  std::string error;
};

// Options and operands in any order, "--" ends the options, "-oFILE" and
// "-o FILE", "--output=FILE" and "--output FILE", short flags together.
Parsed ParseCommandLine(Program program, const std::vector<std::string>& args);

// The name of the program in messages: "kl" or "unl".
std::string_view ProgramName(Program program);
std::string UsageText(Program program);
std::string VersionText(Program program);

// True when the Unix interface is asked for: any argument begins with "-",
// or begins with "/" and names an existing host file or folder.
bool WantsUnixInterface(int argc, char** argv);

}  // namespace unixcli
