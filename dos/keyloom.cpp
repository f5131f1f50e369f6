/*
 * Fits the macro compiler to the shared program run: RunKeyloom hands RunProgram an object whose
 * overrides judge a source, give the output's file type, run the driver and look after the
 * unknown-code report. One compiler state and one report state live as long as that object, so
 * what one step records is there for the later ones.
 */
#include "dos/keyloom.h"

#include "dos/error_recovery.h"
#include "dos/keyloom_driver.h"
#include "dos/keyloom_file_io.h"
#include "dos/program.h"
#include "macro/header.h"

namespace programs {
namespace {

dos::SourceFinding FindingOf(compiler::SourceKind kind) {
  switch (kind) {
    case compiler::SourceKind::kEmpty: return dos::SourceFinding::kEmpty;
    case compiler::SourceKind::kNotDocument: return dos::SourceFinding::kOtherFormat;
    case compiler::SourceKind::kEncrypted: return dos::SourceFinding::kEncrypted;
    case compiler::SourceKind::kAscii:
    case compiler::SourceKind::kDocument: break;
  }
  // Plain text and documents can both be compiled, so both kinds end up here.
  return dos::SourceFinding::kUsable;
}

class Keyloom : public Program {
 public:
  dos::SourceVerdict ExamineSource(dos::FrontEnd& fe, std::string& text) override {
    compiler::FileIo io(fe.machine, report_, fe.selection.sourceName);
    return dos::JudgeSource(fe, FindingOf(compiler::RecogniseSource(state_.reader, io, text)),
                               "document");
  }

  uint16_t OutputFileType(dos::FrontEnd&) override { return macro::kMacroFileType; }

  // Later unknown codes are still appended to the report; a pair converted
  // again after a full disk writes its codes anew.
  void AfterFilesClosed(dos::FrontEnd& fe) override {
    if (!report_.path.empty()) compiler::OpenReportFile(report_, fe.machine);
    if (fe.recovery.convertAgain) compiler::CutReportBackToPair(report_, fe.machine);
  }

  void RunDriver(dos::FrontEnd& fe) override {
    // The option has to be in the report state before the driver records its first unknown code.
    report_.noReport = fe.options.noReport;
    compiler::RunCompiler(fe, state_, report_);
  }
  // A single recorded unknown code is enough to make this false.
  bool Finished() const override { return report_.count == 0; }
  void AfterFarewell(dos::FrontEnd& fe) override {
    compiler::ShowUnknownCodeSummary(fe, report_);
  }

 private:
  compiler::CompilerState state_;
  compiler::ReportState report_;
};

}  // namespace

void RunKeyloom(platform::Machine& machine) {
  Keyloom keyloom;
  RunProgram(machine, kKeyloomTexts, keyloom);
}

}  // namespace programs
