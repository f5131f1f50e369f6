/*
 * Drives the lister over pairs of files: TestMacro judges the source from its first block, then
 * ListMacro lists block after block until the last one or an error. ConvertEveryPair repeats this
 * with run.block, the buffer ListMacro also works in.
 */
#include "dos/unloom_driver.h"

#include "dos/error_recovery.h"
#include "dos/pair_loop.h"

namespace lister {

ListerRun::ListerRun(platform::Files& files)
    : input(files, platform::Files::kSource), sink(files, platform::Files::kDestination) {
  // The lister points into this same object, so a copy would write through the first run's sink.
  lister.output.sink = &sink;
  block.reserve(kMacroBlockSize);
}

bool ListerRun::ObtainBuffers() { return lister.ObtainBuffers(); }

dos::SourceVerdict TestMacro(dos::FrontEnd& fe, ListerRun& run, std::string& block) {
  const int64_t length = fe.machine.files.Length(platform::Files::kSource);
  // An empty file is judged before anything is read, so block keeps its old content.
  if (length == 0) return dos::JudgeSource(fe, dos::SourceFinding::kEmpty, "macro");
  ReadFirstBlock(run.lister.read, run.input, length, block);
  return dos::JudgeSource(
      fe, IsMacro(block) ? dos::SourceFinding::kUsable : dos::SourceFinding::kOtherFormat,
      "macro");
}

bool ListMacro(dos::FrontEnd& fe, ListerRun& run) {
  bool last;
  do {
    last = ListNextBlock(run.lister, run.input, run.block);
    if (dos::ErrorNumber(fe) != 0) {
      dos::ReportError(fe);
      // Cleared so that the next macro has its own header read after this one stopped midway.
      run.lister.read.headerDone = false;
      return false;
    }
  } while (!last);
  // The text file takes its name now; a failure there is reported as any other.
  if (!fe.machine.files.Close(platform::Files::kDestination)) {
    dos::ReportError(fe);
    return false;
  }
  return true;
}

void RunDriverLoop(dos::FrontEnd& fe, ListerRun& run) {
  dos::ConvertEveryPair(fe, run.block, [&] { return ListMacro(fe, run); });
}

}  // namespace lister
