#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/machine.h"

namespace common {
struct FrontEnd;
}

namespace compiler {

constexpr std::string_view kReportFileName = "kl.err";

// The unknown codes of the whole run and where they are reported.
struct ReportState {
  int64_t count = 0;
  bool noReport = false;        // /N, or the report file could not be opened
  std::string path;             // set when the report file has been opened
  std::string lastNamedSource;  // the source named by the last heading line
};

// Counts an unknown code and, unless reporting is off, writes its report text
// under a heading naming the source. Failures of the report file switch
// reporting off silently and never touch the program's error number.
void RecordUnknownCode(ReportState& report, platform::Machine& machine,
                       const std::string& sourceName, std::string_view reportText);

// Opens the report file as file 3, positioned behind its last byte that is not
// a Ctrl-Z (created when missing). The program's error number is left as it was.
bool OpenReportFile(platform::Machine& machine, const std::string& path);

// The end-of-run message for a count that is not 0.
std::string SummaryText(const ReportState& report, const std::string& programDirectory);

// The summary box, drawn in the emphasis colour, when the count is not 0.
void ShowUnknownCodeSummary(common::FrontEnd& fe, const ReportState& report);

}  // namespace compiler
