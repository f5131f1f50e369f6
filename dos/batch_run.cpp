/*
 * Runs the selection steps for a wildcard source: settle the destination directory, warn about
 * outputs already there, then hand out one file pair at a time. The steps work on the shared
 * Selection and RunOptions and return the next state. WildcardSetUp, which builds the output
 * pattern, must come before the existing-output check and the prompt, and BatchStart before the
 * first BatchStep. BatchStep turns a directory match into a concrete source and destination name
 * and returns kOpenFiles, or finishes when the search runs dry.
 */
#include "dos/field_editor.h"
#include "dos/file_form.h"
#include "dos/file_selection.h"
#include "dos/front_end.h"
#include "dos/help.h"
#include "dos/name_check.h"
#include "dos/selection_states.h"
#include "dos/terminal/keyboard.h"

namespace dos {
namespace {

using State = SelectionState;
namespace key = platform::key;

constexpr char kCutMark = '\x04';  // a directory cut to 48 characters

// A bare drive such as B: counts as ended, so no backslash is put behind it; an empty name does
// not.
bool EndsWithSeparator(const std::string& dir) {
  return !dir.empty() && (dir.back() == '\\' || dir.back() == ':');
}

void ShowDirectory(FrontEnd& fe, const std::string& dir) {
  ShowField(fe, dir, kNameRow, kDirectoryColumn, kDirectoryWidth);
}

// Walks a search of its own, so the one in the Selection that the batch steps through is not
// moved.
int CountMatches(FrontEnd& fe, const std::string& fileSpec) {
  platform::DirectorySearch search;
  int count = 0;
  for (bool found = search.First(fileSpec, fe.machine.files.Listings()); found; found = search.Next())
    ++count;
  return count;
}

std::string ConfirmationMessage(FrontEnd& fe, int count) {
  const Selection& sel = fe.selection;
  return "You have elected to perform a wildcard operation:  " + std::to_string(count) +
         std::string(fe.texts.countWord) + (count == 1 ? "" : "s") + " will be processed.  " +
         std::string(fe.texts.destinationMatches) + sel.destinationDirectory + sel.outputPattern +
         ".  Press ^ENTER^ to proceed and overwrite any existing files, ^V^ to Verify before "
         "overwriting a file, " +
         std::string(fe.texts.wildcardConfirmationTail);
}

// The per-file question under /V; false when the file is to be skipped.
bool ReplaceExisting(FrontEnd& fe) {
  std::string question = fe.selection.destinationName +
                         " exists.  Press ^ENTER^ to Replace File, ^S^ to Stop Asking, "
                         "^ESC^ to Quit, any other key to advance to next file.";
  // When the user declines to quit, ConfirmQuit returns and the same question is put again.
  for (;;) {
    int k = Ask(fe, question, 60);
    if (k == 'S' || k == 's') {
      // Stop Asking replaces this file too, and with the option off BatchStep skips the question
      // for the files that follow.
      fe.options.verifyBeforeOverwrite = false;
      return true;
    }
    if (k == key::kEnter) return true;
    if (k != key::kEsc) return false;
    ConfirmQuit(fe);
  }
}

}  // namespace

State WildcardSetUp(SelectionCall& call) {
  FrontEnd& fe = call.fe;
  Selection& sel = fe.selection;
  RunOptions& options = fe.options;
  // Set here rather than in the existing-output check: the destination
  // prompt, which may come first, tests it too.
  sel.outputPattern = DefaultOutputName(sel.sourceFilePart, fe.texts.outputExtension);
  PrintAt(fe, "Destination directory:  " + std::string(48, ' '), kNameRow, 5);
  if (!sel.destinationName.empty()) {
    // With a drive split off, only drive and directory part are joined; without one the whole name
    // is taken as the directory.
    sel.destinationDirectory = !sel.destinationDrive.empty()
                                   ? sel.destinationDrive + sel.destinationDirectoryPart
                                   : sel.destinationName;
    sel.destinationName.clear();
    if (!options.namesFromCommandLine) return State::kDestinationPrompt;
    // Cleared before the check, so the flag is spent even when the directory turns out bad and the
    // prompt takes over.
    options.namesFromCommandLine = false;
    if (!EndsWithSeparator(sel.destinationDirectory)) sel.destinationDirectory += '\\';
    ShowDirectory(fe, sel.destinationDirectory);
    CheckedName checked = CheckName(fe, sel.destinationDirectory);
    sel.destinationDirectory = checked.fullName;
    ShowDirectory(fe, sel.destinationDirectory);
    if (checked.error) return State::kDestinationPrompt;
    return options.pauseToVerify ? State::kExistingOutputCheck : State::kBatchStart;
  }
  if (!sel.destinationDirectory.empty()) return State::kDestinationPrompt;
  sel.destinationDirectory = sel.sourceDrive + sel.sourceDirectory;
  const std::string& dir = sel.destinationDirectory;
  PrintAt(fe, dir.size() < size_t(kDirectoryWidth) ? FieldText(dir, kDirectoryWidth)
                                                   : dir.substr(0, 48) + kCutMark,
          kNameRow, kDirectoryColumn);
  if (options.namesFromCommandLine && !options.pauseToVerify) {
    options.namesFromCommandLine = false;
    return State::kBatchStart;
  }
  return State::kExistingOutputCheck;
}

State ExistingOutputCheck(SelectionCall& call) {
  Selection& sel = call.fe.selection;
  // Outputs already matching the pattern call for the overwrite warning; with none, the user may
  // still change the directory.
  return FileExists(call.fe, sel.destinationDirectory + sel.outputPattern)
             ? State::kWildcardConfirmation
             : State::kDestinationPrompt;
}

State WildcardConfirmation(SelectionCall& call) {
  FrontEnd& fe = call.fe;
  int count = CountMatches(fe, fe.selection.sourceName);
  int k = Ask(fe, ConfirmationMessage(fe, count), 59);
  if (k == key::kEsc) return State::kSourcePrompt;
  if (k == 'V' || k == 'v') {
    fe.options.verifyBeforeOverwrite = true;
    return State::kBatchStart;
  }
  return k == key::kEnter ? State::kBatchStart : State::kDestinationPrompt;
}

State DestinationPrompt(SelectionCall& call) {
  FrontEnd& fe = call.fe;
  Selection& sel = fe.selection;
  WriteInstructions(fe, fe.texts.destinationPromptLines);
  if (sel.destinationDirectory.size() > 48) sel.destinationDirectory.clear();
  bool escaped = false;
  // The call empties outputPattern when no file there matches it, which is why an empty pattern
  // below goes to the batch without a warning.
  sel.destinationDirectory =
      PromptDestinationDirectory(fe, sel.destinationDirectory, sel.outputPattern, escaped);
  if (escaped) return State::kSourcePrompt;
  return sel.outputPattern.empty() ? State::kBatchStart : State::kWildcardConfirmation;
}

State BatchStart(SelectionCall& call) {
  call.status = SelectionStatus::kBatch;
  call.fe.selection.batchCounter = 0;
  return State::kBatchStep;
}

State BatchStep(SelectionCall& call) {
  FrontEnd& fe = call.fe;
  Selection& sel = fe.selection;
  ++sel.batchCounter;
  // sourceName still holds the wildcard on the first step and is overwritten with a single file's
  // name below, so later steps must continue the same search: counter 1 calls First, 2 and up call
  // Next.
  bool found = sel.batchCounter == 1
                   ? sel.search.First(sel.sourceName, fe.machine.files.Listings())
                   : sel.search.Next();
  if (!found) {
    call.status = SelectionStatus::kFinished;
    return State::kReturn;
  }
  const std::string entry = sel.search.Name();
  sel.destinationName =
      sel.destinationDirectory + DefaultOutputName(entry, fe.texts.outputExtension);
  sel.sourceName = sel.sourceDrive + sel.sourceDirectory + entry;
  if (fe.options.verifyBeforeOverwrite && FileExists(fe, sel.destinationName) &&
      !ReplaceExisting(fe))
    return State::kBatchStep;
  // A file whose output name equals its own name is passed over, as the output would replace its
  // source.
  if (sel.destinationName == sel.sourceName) return State::kBatchStep;
  if (PollKey(fe) == key::kEsc) ConfirmQuit(fe);
  return State::kOpenFiles;
}

std::string PromptDestinationDirectory(FrontEnd& fe, std::string directory,
                                       std::string& outputPattern, bool& escaped) {
  for (;;) {
    escaped = false;
    int k = EditLoop(fe, directory, kDirectoryWidth, kNameRow, kDirectoryColumn,
                     EndsNameEdit);
    if (k != key::kEnter) {
      escaped = true;
      return directory;
    }
    if (!directory.empty() && !EndsWithSeparator(directory)) directory += '\\';
    CheckedName checked = CheckName(fe, directory);
    directory = checked.fullName;
    if (checked.error) continue;
    if (directory.empty() || directory.back() != '\\') directory += '\\';
    break;
  }
  if (!FileExists(fe, directory + outputPattern)) outputPattern.clear();
  ShowDirectory(fe, directory);
  return directory;
}

}  // namespace dos
