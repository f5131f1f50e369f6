#include "dos/keyloom.h"

#include "dos/error_recovery.h"
#include "dos/keyloom_driver.h"
#include "dos/keyloom_file_io.h"
#include "dos/program.h"

namespace programs {
namespace {

class Keyloom : public Program {
 public:
  common::SourceVerdict ExamineSource(common::FrontEnd& fe, std::string& text) override {
    compiler::FileIo io(fe.machine, report_, fe.selection.sourceName);
    switch (compiler::RecogniseSource(state_.reader, io, text)) {
      case compiler::SourceKind::kEmpty:
        // A device failure while reading is no proof of an empty file.
        if (fe.machine.error.Raw() != platform::ErrorState::kCritical)
          common::RaiseError(fe, platform::ErrorState::kEmptyFile);
        return {common::SourceVerdict::kEmpty, ""};
      case compiler::SourceKind::kNotDocument:
        return {common::SourceVerdict::kRefused,
                " does not appear to be a WordPerfect 5.x document.  "};
      case compiler::SourceKind::kEncrypted:
        return {common::SourceVerdict::kRefused, " has been encrypted and I can't read it.  "};
      case compiler::SourceKind::kAscii:
      case compiler::SourceKind::kDocument:
        break;
    }
    return {common::SourceVerdict::kAccepted, ""};
  }

  // Later unknown codes are still appended to the report; a pair converted
  // again after a full disk writes its codes anew.
  void AfterFilesClosed(common::FrontEnd& fe) override {
    if (!report_.path.empty()) compiler::OpenReportFile(report_, fe.machine);
    if (fe.recovery.convertAgain) compiler::CutReportBackToPair(report_, fe.machine);
  }

  void RunDriver(common::FrontEnd& fe) override {
    report_.noReport = fe.options.noReport;
    compiler::RunCompiler(fe, state_, report_);
  }
  bool Finished() const override { return report_.count == 0; }
  void AfterFarewell(common::FrontEnd& fe) override {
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
