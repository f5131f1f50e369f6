#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "dos/machine/machine.h"

namespace dos {
struct FrontEnd;
}

namespace compiler {

constexpr std::string_view kReportFileName = "kl.err";
// The machine's file slot that KL keeps the report file in.
constexpr int kReportSlot = platform::Files::kThird;

// The unknown codes of the whole run and where they are reported.
struct ReportState {
  int64_t count = 0;
  bool noReport = false;        // /N, or the report file could not be opened
  std::string path;             // set when the report file has been opened
  std::string lastNamedSource;  // the source named by the last heading line
  int64_t end = 0;              // where the next line goes in the open report file
  // The above as the current pair found them; end -1 until the file is open.
  struct PairStart {
    int64_t count = 0;
    std::string lastNamedSource;
    int64_t end = -1;
  } pairStart;
};

// A pair is about to be converted: marks where its codes begin.
void BeginPairReport(ReportState& report);
// The pair is to be converted again: its codes are taken back, and the open
// report file is cut back to where its lines began.
void CutReportBackToPair(ReportState& report, platform::Machine& machine);

// Counts an unknown code and, unless reporting is off, writes its report text
// under a heading naming the source. Failures of the report file switch
// reporting off silently and never touch the program's error number.
void RecordUnknownCode(ReportState& report, platform::Machine& machine,
                       const std::string& sourceName, std::string_view reportText);

// Opens the report file at report.path as file 3, positioned behind its last
// byte that is not a Ctrl-Z (created when missing). The program's error
// number is left as it was.
bool OpenReportFile(ReportState& report, platform::Machine& machine);

// The end-of-run message for a count that is not 0.
std::string SummaryText(const ReportState& report, const std::string& programDirectory);

// The summary box, drawn in the emphasis colour, when the count is not 0.
void ShowUnknownCodeSummary(dos::FrontEnd& fe, const ReportState& report);

}  // namespace compiler
