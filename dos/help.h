#pragma once
#include <string_view>

namespace dos {

struct FrontEnd;

// Prints the usage text on standard output and ends the program.
[[noreturn]] void ShowHelp(FrontEnd& fe, std::string_view note = {});
// Asks whether to quit: ends the program, or returns when the user declines.
void ConfirmQuit(FrontEnd& fe);
// Draws the farewell screen (without " FINISHED! " when finished is false).
void ShowFarewell(FrontEnd& fe, bool finished);
// Shows the cursor, blanks the bottom line and ends with exit status 0.
[[noreturn]] void EndProgram(FrontEnd& fe);

// Texts of the farewell screen that are ours.
extern const char* const kMakersNotice;
extern const char* const kFirstContact;

}  // namespace dos
