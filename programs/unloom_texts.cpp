/*
 * Holds the wording, screen columns, file extensions and option letter that give the shared front
 * end its Unloom face. RunUnloom passes this table to the FrontEnd it builds.
 */
#include "programs/unloom.h"

namespace programs {

// The usage repeats values set above it: 'A' is its "/A" line, ".WPM" the extension it says is
// added to a macro name, and ".TXT" the default for the text file. A change to one of these fields
// needs the same change in the usage. As in every designated initializer list in C++, the fields
// must follow their order of declaration, so a new one goes where ProgramTexts has it, not at the
// end.
const common::ProgramTexts kUnloomTexts = {
    .productName = "Unloom",
    .keyHintPrefix = "Press ^ESC^ to quit or any other key to ",
    .programOption = 'A',
    .clearsScreenAtStart = false,
    .memoryNeeded = 2048,
    .bannerColumn = 24,
    .outputExtension = ".TXT",
    .sourceExtension = ".WPM",
    .usage =
        {
            "",
            "UNL.COM--The Unloom",
            "Converts WordPerfect macros to their textual counterparts.",
            "",
            "UNL [/options] [macrofile] [textfile]",
            "",
            "macrofile      Optional filename and path of macro file to be converted to",
            "               text. May contain wildcards. If extension omitted, .WPM",
            "               added automatically.",
            "",
            "textfile       Optional path and/or filename of new textfile. Defaults to",
            "               same path and base name as macro file with .TXT extension.",
            "               If macrofile contains wildcards, only an optional output",
            "               path is permitted.",
            "",
            "Valid command line options:",
            "(Options may appear before or after file names.)",
            "",
            "  /A - Output ASCII file instead of WordPerfect format.",
            "  /P - Pause to verify command line input.",
            "  /V - Verify before overwriting existing files.",
            "  /M - Force monochrome display.",
        },
    .farewellMessage = "Thanks for trying the Unloom.  ******* Please come back again. *******",
    .farewellBoxWidth = 39,
    .goodbyeColumn = 23,
    .thankYouLine = "THANK YOU FOR USING THE UNLOOM",
    .thankYouColumn = 20,
};

}  // namespace programs
