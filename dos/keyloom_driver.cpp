#include "compiler/driver.h"

#include "common/error_recovery.h"
#include "common/pair_loop.h"
#include "compiler/file_io.h"

namespace compiler {

void RunCompiler(common::FrontEnd& fe, CompilerState& state) {
  common::ConvertEveryPair(fe, state.text, [&] {
    FileIo io(fe.machine, state.report, fe.selection.sourceName);
    BeginPairReport(state.report);
    if (!ConvertPair(state, io)) {
      common::ReportError(fe);
      state.reader.started = false;
      return false;
    }
    fe.machine.files.Close(platform::Files::kDestination);
    return true;
  });
  state.words = nullptr;
  state.ownWords = {};
}

}  // namespace compiler
