#pragma once
// The states of the file selection. Each runs one step and names the next;
// SelectNextFile runs them from Entry until one returns kReturn.
#include <string>

#include "dos/file_selection.h"

namespace dos {

struct FrontEnd;

enum class SelectionState {
  kEntry,
  kSourcePrompt,
  kSourceCheck,
  kSingleSetUp,
  kNamePrompt,
  kOverwriteQuestion,
  kNameCheck,
  kAccept,
  kWildcardSetUp,
  kExistingOutputCheck,
  kWildcardConfirmation,
  kDestinationPrompt,
  kBatchStart,
  kBatchStep,
  kOpenFiles,
  kAfterFailure,
  kReturn,
};

// One call of SelectNextFile: the driver's text buffer and selection status.
struct SelectionCall {
  FrontEnd& fe;
  std::string& text;
  SelectionStatus& status;
};

// Wildcard runs (batch_run.cpp).
SelectionState WildcardSetUp(SelectionCall& call);
SelectionState ExistingOutputCheck(SelectionCall& call);
SelectionState WildcardConfirmation(SelectionCall& call);
SelectionState DestinationPrompt(SelectionCall& call);
SelectionState BatchStart(SelectionCall& call);
SelectionState BatchStep(SelectionCall& call);

// The destination-directory field of a wildcard run: returns the accepted
// directory, sets escaped when the user left with Esc or Up, and empties the
// output pattern when no file in the directory matches it.
std::string PromptDestinationDirectory(FrontEnd& fe, std::string directory,
                                       std::string& outputPattern, bool& escaped);

// Opening the pair (pair_opening.cpp).
SelectionState OpenFiles(SelectionCall& call);
SelectionState AfterFailure(SelectionCall& call);

}  // namespace dos
