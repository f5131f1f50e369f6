#pragma once
#include <string>

namespace dos {

struct FrontEnd;

// Start-up: memory check, saved attribute, command line, palette, opening
// screen. Ends the program (usage text, too little memory) by throwing
// platform::ProgramEnd.
void StartUp(FrontEnd& fe);

// Fills the run options and the palette from the upper-cased command tail,
// or prints the usage text and ends the program.
void ParseCommandLine(FrontEnd& fe, const std::string& commandText);

// The author credit on the opening screen's bottom line.
extern const char* const kAuthorCredit;

}  // namespace dos
