#include "dos/keyloom_driver.h"

#include "dos/error_recovery.h"
#include "dos/keyloom_file_io.h"
#include "dos/pair_loop.h"

namespace compiler {

void RunCompiler(dos::FrontEnd& fe, CompilerState& state, ReportState& report) {
  dos::ConvertEveryPair(fe, state.text, [&] {
    FileIo io(fe.machine, report, fe.selection.sourceName);
    BeginPairReport(report);
    if (!ConvertPair(state, io)) {
      dos::ReportError(fe);
      state.reader.started = false;
      return false;
    }
    // The macro takes its name now; a failure there is reported as any other.
    if (!fe.machine.files.Close(platform::Files::kDestination)) {
      dos::ReportError(fe);
      return false;
    }
    return true;
  });
  state.words = nullptr;
  state.ownWords = {};
}

}  // namespace compiler
