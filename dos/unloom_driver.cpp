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
  if (length == 0) return common::JudgeSource(fe, common::SourceFinding::kEmpty, "macro");
  run.input.Start(length);
  ReadFirstBlock(run.lister.read, run.input, length, block);
  return common::JudgeSource(
      fe, IsMacro(block) ? common::SourceFinding::kUsable : common::SourceFinding::kOtherFormat,
      "macro");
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
  // The text file takes its name now; a failure there is reported as any other.
  if (!fe.machine.files.Close(platform::Files::kDestination)) {
    common::ReportError(fe);
    return false;
  }
  return true;
}

void RunDriverLoop(common::FrontEnd& fe, ListerRun& run) {
  common::ConvertEveryPair(fe, run.block, [&] { return ListMacro(fe, run); });
}

}  // namespace lister
