#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace dos {

// What differs between the two programs: texts, columns and option letters.
// keyloom_texts.cpp and unloom_texts.cpp supply one of these for each program;
// every field has a default so that tests can name only what they need.
struct ProgramTexts {
  std::string_view productName{};         // "Keyloom" / "Unloom"
  std::string_view keyHintPrefix{};       // "Press ^ESC^ to Quit or any other key to "
  char programOption{};                   // 'N' (no report) in KL, 'A' (ASCII) in UNL
  bool clearsScreenAtStart{};             // KL clears the screen in 0x07 first
  size_t memoryNeeded{};                  // largest free block needed at start-up
  int bannerColumn{};                     // "Welcome to the ..." on row 1
  std::string_view outputExtension{};     // ".WPM" in KL, ".TXT" in UNL
  std::string_view sourceExtension{};     // added to a source without one: "" / ".WPM"
  std::vector<std::string_view> usage{};  // the usage lines, without line ends
  std::string_view tooManyNames{};        // after the usage when more than two names are given
  // Farewell.
  std::string_view farewellMessage{};     // the quit-confirmation farewell box
  int farewellBoxWidth{};
  int goodbyeColumn{};                    // "Good-by from the ..." on row 1
  std::string_view thankYouLine{};
  int thankYouColumn{};
  std::string_view helpContact{};         // the second contact line: where help is
  // File form: labels, instruction lines (rows 10 to 13, "" for none) and
  // the message pieces that differ.
  std::string_view sourceLabel{};                // "Source File:" at (6, 5)
  std::string_view destinationLabel{};           // "Macro File:" at (8, 5)
  std::string_view sourcePromptLines[4]{};
  std::string_view namePromptLines[4]{};
  std::string_view emptyFilePart{};              // "You must enter a valid file name, ..."
  std::string_view reviseSource{};               // "revise the name of your source file."
  std::string_view overwriteQuestionTail{};      // after "Press ^ENTER^ to select " + name
  std::string_view sameNames{};                  // "Is this a joke?  ..."
  // Wildcard runs.
  std::string_view countWord{};                  // " file"; the plural adds "s"
  std::string_view destinationMatches{};         // "There are one or more macros matching ..."
  std::string_view wildcardConfirmationTail{};   // the last sentence of the wildcard confirmation
  std::string_view destinationPromptLines[4]{};
};

}  // namespace dos
