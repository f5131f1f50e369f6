/*
 * Picks the next source and destination pair by running a small state machine. SelectNextFile
 * starts at kEntry, and Step runs one state, which does its prompting or checking and returns the
 * next one, until kReturn. A single pair goes through the source check, the destination name and
 * its checks to kOpenFiles; a source with wildcards branches off to the wildcard states. The names
 * live in fe.selection, so they outlast a call and a state can send the user back without losing
 * them.
 */
#include "dos/file_selection.h"

#include "dos/field_editor.h"
#include "dos/file_form.h"
#include "dos/front_end.h"
#include "dos/help.h"
#include "dos/machine/files.h"
#include "dos/name_check.h"
#include "dos/selection_states.h"
#include "dos/terminal/keyboard.h"
#include "macro/header.h"
#include "text/dos_text.h"

namespace dos {
namespace {

using State = SelectionState;
namespace key = platform::key;

std::string OutputName(FrontEnd& fe, const std::string& name) {
  return DefaultOutputName(name, fe.texts.outputExtension);
}

// An existing file that is not of the kind the program writes: a source,
// say, that a shell's wildcard put where the destination goes.
bool IsForeignFile(FrontEnd& fe, const std::string& name) {
  const uint16_t type = fe.hooks.OutputFileType(fe);
  // Plain text output has no type word to compare, so no existing file counts as foreign.
  if (type == 0) return false;
  // Two bytes past the offset are enough to include the type word.
  const std::string start =
      platform::FileStart(name, macro::kFileTypeOffset + 2, fe.machine.files.Listings());
  const auto* bytes = reinterpret_cast<const uint8_t*>(start.data());
  // A file too short for the signature fails the first test and counts as foreign, before its type
  // word is read.
  return !start.starts_with(macro::kSignature) ||
         macro::Read16(bytes, start.size(), macro::kFileTypeOffset) != type;
}

State Entry(SelectionCall& call) {
  FrontEnd& fe = call.fe;
  Selection& sel = fe.selection;
  // The flag works once: it is cleared here, and the pair still held in the selection goes
  // straight to opening without the form.
  if (fe.recovery.convertAgain) {
    fe.recovery.convertAgain = false;
    return State::kOpenFiles;
  }
  if (call.status != SelectionStatus::kSingle) return State::kBatchStep;
  // The command-line names are copied in on the first single call alone; later calls keep what the
  // form holds by then.
  if (!sel.commandLineTaken) {
    sel.commandLineTaken = true;
    sel.sourceName = fe.options.sourceName;
    sel.destinationName = fe.options.destinationName;
  }
  fe.box.boxRow = 9;
  call.status = SelectionStatus::kSingle;
  DrawFileForm(fe);
  ShowField(fe, sel.sourceName, kSourceRow, kNameColumn, kNameWidth);
  // A name that is already there is checked at once; the prompt appears only if it is empty or
  // fails the check.
  return sel.sourceName.empty() ? State::kSourcePrompt : State::kSourceCheck;
}

State SourcePrompt(SelectionCall& call) {
  FrontEnd& fe = call.fe;
  // From here on the user is typing names, so the destination will be prompted for and an existing
  // file asked about, even if the run began with names on the command line.
  fe.options.namesFromCommandLine = false;
  fe.options.pauseToVerify = false;
  ShowField(fe, fe.selection.sourceName, kSourceRow, kNameColumn, kNameWidth);
  WriteInstructions(fe, fe.texts.sourcePromptLines);
  DrawHelpLine(fe);
  int k = EditLoop(fe, fe.selection.sourceName, kNameWidth, kSourceRow, kNameColumn,
                   EndsSourceEdit);
  // ConfirmQuit returns only if the user chooses to go on; the name in the field is then checked
  // as after Enter.
  if (k == key::kEsc) ConfirmQuit(fe);
  return State::kSourceCheck;
}

std::string NotFoundMessage(FrontEnd& fe) {
  const Selection& sel = fe.selection;
  std::string text;
  if (sel.sourceFilePart.empty())
    text = std::string(fe.texts.emptyFilePart);
  else if (platform::HasWildcard(sel.sourceFilePart))
    text = "I am sorry, I cannot find any files matching the file specification: " +
           sel.sourceName + ".  ";
  else
    text = "I am sorry, I cannot find " + sel.sourceName + ".  ";
  // The prefix ends in "any other key to ", which reviseSource completes.
  return text + std::string(fe.texts.keyHintPrefix) + std::string(fe.texts.reviseSource);
}

State SourceCheck(SelectionCall& call) {
  FrontEnd& fe = call.fe;
  Selection& sel = fe.selection;
  CheckedName checked = CheckName(fe, SqueezeBlanks(sel.sourceName));
  // The full name is stored even after an error, so the prompt shows it for correction.
  sel.sourceName = checked.fullName;
  if (checked.error) return State::kSourcePrompt;
  sel.sourceDrive = checked.drive;
  sel.sourceDirectory = checked.directory;
  sel.sourceFilePart = checked.filePart;
  // UNL: a macro name without an extension gets ".WPM".
  const std::string_view ext = fe.texts.sourceExtension;
  // The full name and the file part must change together, because the default destination is later
  // built from the file part. With ".WPM", MYMAC becomes MYMAC.WPM and the pattern * becomes
  // *.WPM. An empty extension turns this off.
  if (!ext.empty() && !sel.sourceFilePart.empty() &&
      sel.sourceFilePart.find('.') == std::string::npos) {
    sel.sourceName = DefaultOutputName(sel.sourceName, ext);
    sel.sourceFilePart = DefaultOutputName(sel.sourceFilePart, ext);
  }
  ShowField(fe, sel.sourceName, kSourceRow, kNameColumn, kNameWidth);
  if (!FileExists(fe, sel.sourceName)) {
    int length = int(sel.sourceName.size());
    if (Ask(fe, NotFoundMessage(fe), length > 26 ? length + 2 : 53) == key::kEsc) ConfirmQuit(fe);
    return State::kSourcePrompt;
  }
  return platform::HasWildcard(sel.sourceFilePart) ? State::kWildcardSetUp : State::kSingleSetUp;
}

// Prepares the destination for a single source, then goes to the check for command-line names or
// to the prompt otherwise.
State SingleSetUp(SelectionCall& call) {
  FrontEnd& fe = call.fe;
  Selection& sel = fe.selection;
  // A folder left by a wildcard run is offered once as the destination. If nothing is added to it,
  // NameCheck completes it with a file name.
  if (!sel.destinationDirectory.empty()) {
    sel.destinationName = sel.destinationDirectory;
    sel.destinationDirectory.clear();
  }
  if (sel.destinationName.empty()) {
    // The default lies beside the source: with ".WPM", C:\DOC\LETTER.TXT gives C:\DOC\LETTER.WPM.
    sel.destinationName = OutputName(fe, sel.sourceName);
    sel.destinationDrive = sel.sourceDrive;
    sel.destinationDirectoryPart = sel.sourceDirectory;
  }
  if (fe.options.namesFromCommandLine) {
    ShowField(fe, sel.destinationName, kNameRow, kNameColumn, kNameWidth);
    return State::kNameCheck;
  }
  return State::kNamePrompt;
}

State NamePrompt(SelectionCall& call) {
  FrontEnd& fe = call.fe;
  Selection& sel = fe.selection;
  WriteInstructions(fe, fe.texts.namePromptLines);
  // The label and blanks up to the field's last column.
  std::string label(fe.texts.destinationLabel);
  // 18 + 58 - 5 = 71 characters from column 5 reach column 75, which wipes out whatever stood in
  // the row before.
  label.resize(size_t(kNameColumn + kNameWidth - 5), ' ');
  PrintAt(fe, label, kNameRow, 5);
  ShowField(fe, sel.destinationName, kNameRow, kNameColumn, kNameWidth);
  // A destination equal to the source is shown but then cleared, so the edit starts from a blank
  // field.
  if (sel.destinationName == sel.sourceName) sel.destinationName.clear();
  return State::kOverwriteQuestion;
}

// Offers an existing destination in a box, where Enter accepts it at once. With any other key, or
// when there is nothing to ask, the field is opened for editing.
State OverwriteQuestion(SelectionCall& call) {
  FrontEnd& fe = call.fe;
  Selection& sel = fe.selection;
  const std::string& name = sel.destinationName;
  if (FileExists(fe, name) && name != sel.lastOfferedName) {
    int length = int(name.size());
    std::string question =
        "Press ^ENTER^ to select " + name + std::string(fe.texts.overwriteQuestionTail);
    // A name of 42 characters gives a width of 74, one of 43 gives 47, so the box stays within 80
    // columns for names up to 75.
    const int width = length < 43 ? length + 32 : length + 4;
    // Names from a shell's command line: without a person to answer, the
    // question is answered as Esc would be, and nothing is replaced.
    if (fe.options.namesFromCommandLine && !fe.machine.presenter.IsTerminal()) {
      fe.box.messageText = question;
      fe.box.boxWidth = width;
      ShowBox(fe);
    } else if (Ask(fe, question, width) == key::kEnter) {
      return State::kAccept;
    }
  }
  // This must come before the edit, since name refers to the string being edited. If the user then
  // presses Enter on the same name, NameCheck finds it already offered and accepts it without
  // asking again.
  sel.lastOfferedName = name;
  int k = EditLoop(fe, sel.destinationName, kNameWidth, kNameRow, kNameColumn,
                   EndsNameEdit);
  return k == key::kEnter ? State::kNameCheck : State::kSourcePrompt;
}

// Completes and tests the destination name. The order matters: the name gets its default file part
// and extension before it is shown, compared with the source or looked up on disk.
State NameCheck(SelectionCall& call) {
  FrontEnd& fe = call.fe;
  Selection& sel = fe.selection;
  RunOptions& options = fe.options;
  CheckedName checked = CheckName(fe, SqueezeBlanks(sel.destinationName));
  sel.destinationName = checked.fullName;
  ShowField(fe, sel.destinationName, kNameRow, kNameColumn, kNameWidth);
  if (checked.error) {
    options.namesFromCommandLine = false;
    // Marking the name as offered makes the next state go straight to editing, without an
    // overwrite question about a faulty name.
    sel.lastOfferedName = sel.destinationName;
    return State::kNamePrompt;
  }
  sel.destinationDrive = checked.drive;
  sel.destinationDirectoryPart = checked.directory;
  sel.destinationFilePart = checked.filePart;
  if (sel.destinationFilePart.empty()) {
    sel.destinationFilePart = OutputName(fe, sel.sourceFilePart);
    sel.destinationName += sel.destinationFilePart;
  } else if (sel.destinationFilePart.find('.') == std::string::npos) {
    sel.destinationName = OutputName(fe, sel.destinationName);
    sel.destinationFilePart = OutputName(fe, sel.destinationFilePart);
  }
  ShowField(fe, sel.destinationName, kNameRow, kNameColumn, kNameWidth);
  if (options.pauseToVerify) {
    // Clearing both flags makes the pause happen once and treats the name as typed from then on,
    // so an existing file brings up the overwrite question.
    options.pauseToVerify = false;
    options.namesFromCommandLine = false;
    return State::kNamePrompt;
  }
  if (sel.destinationName == sel.sourceName) {
    // This box alone sits one row lower; the row is put back for the questions that follow.
    fe.box.boxRow = 10;
    Ask(fe, std::string(fe.texts.sameNames), 40);
    fe.box.boxRow = 9;
    return State::kSourcePrompt;
  }
  // An existing file not yet offered has three outcomes: /V always goes through the prompt, typed
  // names get the question, and command-line names are accepted without one unless the file is
  // foreign.
  if (FileExists(fe, sel.destinationName) && sel.destinationName != sel.lastOfferedName) {
    if (options.verifyBeforeOverwrite) return State::kNamePrompt;
    if (!options.namesFromCommandLine) return State::kOverwriteQuestion;
    // Through the name prompt, which the command-line names have not shown.
    if (IsForeignFile(fe, sel.destinationName)) return State::kNamePrompt;
  }
  return State::kAccept;
}

State Accept(SelectionCall& call) {
  ShowField(call.fe, call.fe.selection.destinationName, kNameRow, kNameColumn, kNameWidth);
  return State::kOpenFiles;
}

State Step(SelectionCall& call, State state) {
  switch (state) {
    case State::kEntry: return Entry(call);
    case State::kSourcePrompt: return SourcePrompt(call);
    case State::kSourceCheck: return SourceCheck(call);
    case State::kSingleSetUp: return SingleSetUp(call);
    case State::kNamePrompt: return NamePrompt(call);
    case State::kOverwriteQuestion: return OverwriteQuestion(call);
    case State::kNameCheck: return NameCheck(call);
    case State::kAccept: return Accept(call);
    case State::kWildcardSetUp: return WildcardSetUp(call);
    case State::kExistingOutputCheck: return ExistingOutputCheck(call);
    case State::kWildcardConfirmation: return WildcardConfirmation(call);
    case State::kDestinationPrompt: return DestinationPrompt(call);
    case State::kBatchStart: return BatchStart(call);
    case State::kBatchStep: return BatchStep(call);
    case State::kOpenFiles: return OpenFiles(call);
    case State::kAfterFailure: return AfterFailure(call);
    case State::kReturn: break;
  }
  // Reached from kReturn, which has no work of its own and ends the loop in SelectNextFile.
  return State::kReturn;
}

}  // namespace

std::string DefaultOutputName(const std::string& name, std::string_view extension) {
  size_t dot = name.rfind('.');
  size_t slash = name.rfind('\\');
  std::string base = name;
  // A dot counts only after the last backslash, so with ".WPM" C:\A.B\FILE becomes C:\A.B\FILE.WPM
  // and the folder name is not cut.
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) base.resize(dot);
  return base + std::string(extension);
}

void SelectNextFile(FrontEnd& fe, std::string& text, SelectionStatus& status) {
  SelectionCall call{fe, text, status};
  // A confirmed quit leaves this loop by the ProgramEnd exception, not through kReturn.
  for (State state = State::kEntry; state != State::kReturn;) state = Step(call, state);
}

}  // namespace dos
