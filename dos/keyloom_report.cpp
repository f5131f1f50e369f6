/*
 * Counts a run's unknown codes and appends their texts to a report file that is opened at the
 * first code to be listed. ReportState carries the count, the last source named and the next
 * line's offset from call to call. Before a pair is converted again, CutReportBackToPair goes back
 * to the marks set by BeginPairReport, with the file open again.
 */
#include "dos/keyloom_report.h"

#include <algorithm>

#include "dos/front_end.h"
#include "dos/keyloom_file_io.h"

namespace compiler {
namespace {

constexpr char kCtrlZ = 0x1A;
constexpr std::string_view kHeading = "The following possible errorcodes were found in ";

// Offset just behind the last byte of the open report file that is not a Ctrl-Z.
int64_t EndOfText(platform::Files& files) {
  // Searches backwards block by block. For "x" and 200 Ctrl-Z the one block starts at 0 and the
  // scan stops at i = 1, giving 1; a file of Ctrl-Z alone gives 0.
  constexpr int64_t kStep = 512;
  char block[kStep];
  int64_t end = files.Length(kReportSlot);
  while (end > 0) {
    int64_t from = std::max<int64_t>(0, end - kStep);
    files.Seek(kReportSlot, from);
    size_t got = files.Read(kReportSlot, block, size_t(end - from));
    // A short read ends the search, so bytes that could not be checked are kept.
    if (got != size_t(end - from)) return end;
    for (int64_t i = end - from; i > 0; --i)
      if (block[i - 1] != kCtrlZ) return from + i;
    end = from;
  }
  return 0;
}

void WriteLine(ReportState& report, platform::Files& files, std::string line) {
  line += "\r\n";
  report.end += int64_t(files.Write(kReportSlot, line.data(), line.size()));
}

}  // namespace

bool OpenReportFile(ReportState& report, platform::Machine& machine) {
  platform::ErrorKept kept(machine.error);
  platform::Files& files = machine.files;
  if (!files.OpenReadWrite(kReportSlot, report.path)) return false;
  report.end = EndOfText(files);
  if (!files.Seek(kReportSlot, report.end)) {
    files.Close(kReportSlot);
    return false;
  }
  // A negative mark means the file was first opened during this pair, so the pair's lines begin
  // here. A mark already set must survive a reopening, or the cut would leave the failed attempt's
  // lines in place.
  if (report.pairStart.end < 0) report.pairStart.end = report.end;
  return true;
}

void BeginPairReport(ReportState& report) {
  report.pairStart = {report.count, report.lastNamedSource, report.path.empty() ? -1 : report.end};
}

void CutReportBackToPair(ReportState& report, platform::Machine& machine) {
  // These go back even when no file is open. With the old source name restored, a heading that the
  // cut removes is written again.
  report.count = report.pairStart.count;
  report.lastNamedSource = report.pairStart.lastNamedSource;
  if (report.path.empty() || report.pairStart.end < 0) return;
  platform::ErrorKept kept(machine.error);
  platform::Files& files = machine.files;
  if (files.Truncate(kReportSlot, report.pairStart.end) &&
      files.Seek(kReportSlot, report.pairStart.end))
    report.end = report.pairStart.end;
}

void RecordUnknownCode(ReportState& report, platform::Machine& machine,
                       const std::string& sourceName, std::string_view reportText) {
  if (report.noReport) {
    ++report.count;
    return;
  }
  if (report.path.empty()) {
    report.path = machine.programDirectory + std::string(kReportFileName);
    if (!OpenReportFile(report, machine)) {
      // BeginPairReport and CutReportBackToPair take a path that is not empty for an open file.
      report.path.clear();
      report.noReport = true;
      ++report.count;
      return;
    }
  }
  {
    platform::ErrorKept kept(machine.error);
    if (sourceName != report.lastNamedSource)
      WriteLine(report, machine.files, std::string(kHeading) + sourceName + ":");
    WriteLine(report, machine.files, std::string(reportText));
  }
  ++report.count;
  report.lastNamedSource = sourceName;
}

std::string SummaryText(const ReportState& report, const std::string& programDirectory) {
  std::string text = "Please check your source code";
  if (report.count == 1)
    text += ".  An unknown code was found.  ";
  else
    text += "; " + std::to_string(report.count) + " unknown codes were found.  ";
  if (!report.noReport) text += "See " + programDirectory + "KL.ERR for details.";
  return text;
}

void ShowUnknownCodeSummary(dos::FrontEnd& fe, const ReportState& report) {
  if (report.count == 0) return;
  fe.box.messageText = SummaryText(report, fe.machine.programDirectory);
  fe.box.boxRow = 10;
  fe.box.boxWidth = 60;
  fe.box.emphasisFlag = true;
  dos::ShowBox(fe);
}

}  // namespace compiler
