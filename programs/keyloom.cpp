/*
 * Runs the macro compiler behind the front end it shares with the lister. RunKeyloom builds the
 * compiler state, the hooks and the front end, calls StartUp and then passes front end and state
 * to RunCompiler. The hooks judge a source's text and reopen the unknown-code report, working on
 * the same CompilerState as the driver.
 */
#include "programs/keyloom.h"

#include "common/error_recovery.h"
#include "common/front_end.h"
#include "common/startup.h"
#include "compiler/driver.h"
#include "compiler/file_io.h"

namespace programs {
namespace {

class KeyloomHooks : public common::ProgramHooks {
 public:
  explicit KeyloomHooks(compiler::CompilerState& state) : state_(state) {}
  void Attach(common::FrontEnd& fe) { fe_ = &fe; }

  common::SourceVerdict ExamineSource(std::string& text) override {
    compiler::FileIo io(fe_->machine, state_.report, fe_->selection.sourceName);
    switch (compiler::RecogniseSource(state_.reader, io, text)) {
      case compiler::SourceKind::kEmpty:
        // An empty source raises an error state besides giving its verdict; the two refusals below
        // only carry a text.
        common::RaiseError(*fe_, platform::ErrorState::kEmptyFile);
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

  // Later unknown codes are still appended to the report.
  void AfterFilesClosed() override {
    if (!state_.report.path.empty()) compiler::OpenReportFile(fe_->machine, state_.report.path);
  }

 private:
  compiler::CompilerState& state_;
  common::FrontEnd* fe_ = nullptr;
};

}  // namespace

void RunKeyloom(platform::Machine& machine) {
  compiler::CompilerState state;
  KeyloomHooks hooks(state);
  common::FrontEnd fe(machine, kKeyloomTexts, hooks);
  // FrontEnd takes the hooks in its constructor, so their pointer back to it can only be set
  // afterwards, and must be before either hook runs.
  hooks.Attach(fe);
  common::StartUp(fe);
  state.report.noReport = fe.options.noReport;
  compiler::RunCompiler(fe, state);
}

}  // namespace programs
