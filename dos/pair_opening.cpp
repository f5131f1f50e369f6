/*
 * Opens the source and destination of a selected pair and decides which selection state follows.
 * OpenFiles has the program's ExamineSource hook judge the opened source before it creates the
 * destination, so a refused source never gets as far as an output file. Failures lead to
 * kAfterFailure, from which AfterFailure goes on with the batch or back to the source prompt.
 */
#include "dos/error_recovery.h"
#include "dos/file_form.h"
#include "dos/front_end.h"
#include "dos/help.h"
#include "dos/selection_states.h"
#include "dos/terminal/keyboard.h"

namespace dos {
namespace {

// The box for a source that the program's test refuses.
std::string RefusalMessage(FrontEnd& fe, const std::string& reason) {
  const Selection& sel = fe.selection;
  const bool batch = sel.batchCounter != 0;
  // The reason brings its own leading space and closing blanks, so the pieces are joined without
  // separators.
  std::string text = "I am sorry, " + sel.sourceName + reason;
  if (batch) text += "Processing of this file has been terminated.  ";
  text += std::string(fe.texts.keyHintPrefix);
  return text + (batch ? "process the next file." : "revise the name of your source file.");
}

}  // namespace

// A verdict of kEmpty tells OpenFiles that an error is waiting to be reported, which is why a
// critical error gives it too.
SourceVerdict JudgeSource(FrontEnd& fe, SourceFinding finding, std::string_view format) {
  // A device failure while reading proves nothing about the file: its error
  // is reported instead.
  if (fe.machine.error.Raw() == platform::ErrorState::kCritical) return {SourceVerdict::kEmpty, ""};
  switch (finding) {
    case SourceFinding::kEmpty:
      // Raised before returning, because OpenFiles answers this verdict with ReportError alone.
      RaiseError(fe, platform::ErrorState::kEmptyFile);
      return {SourceVerdict::kEmpty, ""};
    case SourceFinding::kOtherFormat:
      return {SourceVerdict::kRefused,
              " does not appear to be a WordPerfect 5.x " + std::string(format) + ".  "};
    case SourceFinding::kEncrypted:
      return {SourceVerdict::kRefused, " has been encrypted and I can't read it.  "};
    case SourceFinding::kUsable: break;
  }
  return {SourceVerdict::kAccepted, ""};
}

SelectionState OpenFiles(SelectionCall& call) {
  FrontEnd& fe = call.fe;
  Selection& sel = fe.selection;
  platform::Files& files = fe.machine.files;
  platform::Screen& screen = fe.screen();
  CursorHidden(screen, true);
  ClearRect(screen, {10, 5, 14, 75}, fe.palette[kScreenColour]);
  PrintAtColour(screen, "Creating " + sel.destinationName, 10, 5, fe.palette[kHighlightColour]);
  if (call.status != SelectionStatus::kSingle)
    PrintCaret(screen, "Press ^ESC^ to Stop", 14, 5, fe.palette[kScreenColour],
               fe.palette[kHighlightColour]);
  // A long conversion waits for no key: the "Creating" line shows now.
  fe.machine.presenter.Show(screen);
  if (!files.OpenRead(platform::Files::kSource, sel.sourceName)) {
    ReportError(fe);
    return SelectionState::kAfterFailure;
  }
  SourceVerdict verdict = fe.hooks.ExamineSource(fe, call.text);
  if (verdict.kind == SourceVerdict::kEmpty) {
    ReportError(fe);
    return SelectionState::kAfterFailure;
  }
  if (verdict.kind == SourceVerdict::kRefused) {
    // Closed before the question, since ConfirmQuit may throw and a later close would not be
    // reached.
    files.Close(platform::Files::kSource);
    if (Ask(fe, RefusalMessage(fe, verdict.reason), 60) == platform::key::kEsc) ConfirmQuit(fe);
    return SelectionState::kAfterFailure;
  }
  if (!files.Create(platform::Files::kDestination, sel.destinationName)) {
    ReportError(fe);
    return SelectionState::kAfterFailure;
  }
  // Both files stay open for the conversion.
  return SelectionState::kReturn;
}

SelectionState AfterFailure(SelectionCall& call) {
  return call.fe.selection.batchCounter != 0 ? SelectionState::kBatchStep
                                             : SelectionState::kSourcePrompt;
}

}  // namespace dos
