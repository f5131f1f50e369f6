#include "dos/unloom_driver.h"

#include "dos/error_recovery.h"
#include "dos/pair_loop.h"

namespace lister {

ListerRun::ListerRun(platform::Files& files)
    : input(files, platform::Files::kSource), sink(files, platform::Files::kDestination) {
  lister.output.sink = &sink;
  block.reserve(kMacroBlockSize + 3);
}

bool ListerRun::ObtainBuffers() {
  return lister.output.ObtainBuffer() && input.ObtainBuffer();
}

common::SourceVerdict TestMacro(common::FrontEnd& fe, ListerRun& run, std::string& block) {
  const int64_t length = fe.machine.files.Length(platform::Files::kSource);
  if (length == 0) {
    common::RaiseError(fe, platform::ErrorState::kEmptyFile);
    return {common::SourceVerdict::kEmpty, {}};
  }
  run.input.Start(length);
  ReadFirstBlock(run.lister.read, run.input, length, block);
  if (!IsMacro(block))
    return {common::SourceVerdict::kRefused, " does not appear to be a WordPerfect 5.x macro.  "};
  return {};
}

bool ListMacro(common::FrontEnd& fe, ListerRun& run) {
  bool last;
  do {
    last = ListNextBlock(run.lister, run.input, run.block);
    if (common::ErrorNumber(fe) != 0) {
      common::ReportError(fe);
      run.lister.read.headerDone = false;
      return false;
    }
  } while (!last);
  fe.machine.files.Close(platform::Files::kDestination);
  return true;
}

void RunDriverLoop(common::FrontEnd& fe, ListerRun& run) {
  common::ConvertEveryPair(fe, run.block, [&] { return ListMacro(fe, run); });
}

}  // namespace lister
