/*
 * Holds the wording, screen columns, file extensions and option letter that give the shared front
 * end its Keyloom face. RunKeyloom passes this table to the FrontEnd it builds.
 */
#include "programs/keyloom.h"

namespace programs {

// The initializers must keep the order in which ProgramTexts declares its fields, or this does not
// compile. Some facts stand here twice: the letter 'N' is also the "/N" line of the usage, and
// ".WPM" is also named there as the default extension, so change both together. RunKeyloom uses
// the table from another source file, so it needs an extern declaration: a const at namespace
// scope is otherwise private to its file.
const common::ProgramTexts kKeyloomTexts = {
    .productName = "Keyloom",
    .keyHintPrefix = "Press ^ESC^ to Quit or any other key to ",
    .programOption = 'N',
    .clearsScreenAtStart = true,
    .memoryNeeded = 10000,
    .bannerColumn = 25,
    .outputExtension = ".WPM",
    .sourceExtension = "",
    .usage =
        {
            "",
            "KL.COM--The Keyloom",
            "Converts source files to WordPerfect macros.",
            "",
            "KL [/options] [sourcefile] [macrofile]",
            "",
            "sourcefile     Optional filename and path of file to be converted to",
            "               macro. May contain wildcards. Source file may be in ",
            "               WordPerfect or ASCII file format.",
            "",
            "textfile       Optional path and/or filename of new macro. Defaults to",
            "               same path and base name as source file with .WPM extension.",
            "               If sourcefile contains wildcards, only an optional output",
            "               path is permitted.",
            "",
            "Valid command line options:",
            "(Options may appear before or after file names.)",
            "",
            "  /P - Pause to verify command line input.",
            "  /V - Verify before overwriting existing files.",
            "  /M - Force monochrome display.",
            "  /N - No error file.",
        },
    .farewellMessage = "Thanks for trying the Keyloom.  ****** Please come back again. ******",
    .farewellBoxWidth = 37,
    .goodbyeColumn = 24,
    .thankYouLine = "THANK YOU FOR USING THE KEYLOOM",
    .thankYouColumn = 21,
};

}  // namespace programs
