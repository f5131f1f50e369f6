/*
 * Picks the next pair of source and destination names and opens both files. SelectNextFile takes
 * the pair from a requested retry or, once, from the command line, and OpenFiles opens and
 * examines it. After a failure the selection starts over, until a pair opens or none is left and
 * status becomes kFinished.
 */
#include "common/file_selection.h"

#include "common/error_recovery.h"
#include "common/front_end.h"
#include "common/help.h"
#include "platform/keyboard.h"

namespace common {
namespace {

// Opens the current pair: the source as file 1 with its first block in text,
// the destination as file 2. False after a failure has been handled.
bool OpenFiles(FrontEnd& fe, std::string& text) {
  platform::Files& files = fe.machine.files;
  Selection& sel = fe.selection;
  CursorHidden(fe.screen(), true);
  ClearRect(fe.screen(), {10, 5, 14, 75}, fe.palette[kScreenColour]);
  PrintAtColour(fe.screen(), "Creating " + sel.destinationName, 10, 5, fe.palette[kHighlightColour]);
  if (!files.OpenRead(platform::Files::kSource, sel.sourceName)) {
    ReportError(fe);
    return false;
  }
  SourceVerdict verdict = fe.hooks.ExamineSource(text);
  if (verdict.kind == SourceVerdict::kEmpty) {
    ReportError(fe);
    return false;
  }
  if (verdict.kind == SourceVerdict::kRefused) {
    files.Close(platform::Files::kSource);
    fe.box.messageText = "I am sorry, " + sel.sourceName + verdict.reason +
                         std::string(fe.texts.keyHintPrefix) + "revise the name of your source file.";
    fe.box.boxWidth = 60;
    if (AskBox(fe) == platform::key::kEsc) ConfirmQuit(fe);
    return false;
  }
  // Comes after the source has been opened and accepted, so a refused source never gets as far as
  // creating a destination.
  if (!files.Create(platform::Files::kDestination, sel.destinationName)) {
    ReportError(fe);
    return false;
  }
  return true;
}

}  // namespace

std::string DefaultOutputName(const std::string& name, std::string_view extension) {
  size_t dot = name.rfind('.');
  size_t slash = name.rfind('\\');
  std::string base = name;
  // Only a dot after the last backslash starts an extension: with ".X", DIR\A.TXT becomes DIR\A.X,
  // but D.1\A becomes D.1\A.X.
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) base.resize(dot);
  return base + std::string(extension);
}

// Until the file form exists: the pair named on the command line, once.
void SelectNextFile(FrontEnd& fe, std::string& text, int& status) {
  Selection& sel = fe.selection;
  fe.box.boxRow = 9;
  // A retry keeps the names already in sel; the flag is cleared first, so each request gives one
  // more attempt.
  if (fe.recovery.convertAgain) {
    fe.recovery.convertAgain = false;
  } else if (fe.options.namesFromCommandLine) {
    fe.options.namesFromCommandLine = false;
    sel.sourceName = fe.options.sourceName;
    if (!fe.texts.sourceExtension.empty() && sel.sourceName.find('.') == std::string::npos)
      sel.sourceName = DefaultOutputName(sel.sourceName, fe.texts.sourceExtension);
    sel.destinationName = fe.options.destinationName.empty()
                              ? DefaultOutputName(sel.sourceName, fe.texts.outputExtension)
                              : fe.options.destinationName;
  } else {
    status = kFinished;
    return;
  }
  status = kSingle;
  // The nested call decides anew from the flags and overwrites status: with neither flag set it
  // ends as kFinished.
  if (!OpenFiles(fe, text)) SelectNextFile(fe, text, status);
}

}  // namespace common
