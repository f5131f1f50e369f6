/*
 * Holds the wording, screen columns, file extensions and option letter of this one program as a
 * single constant table, with no function of its own. Several entries are only parts of a message,
 * which is completed at run time with a file name or other text. Some facts stand here more than
 * once: the option letter and the .WPM extension are settings and are also spelled out in the
 * usage and prompt texts, so a change to one has to be carried through to the others by hand.
 */
#include "dos/keyloom.h"

namespace programs {

// The designated initializers must keep the order in which ProgramTexts declares its members.
// Spaces at the ends of a text matter: overwriteQuestionTail begins with one because the file name
// goes in front, as in "B.TXT as your new macro file", and keyloom_test.cpp compares that box word
// for word. Adjacent literals are joined with nothing between them, so a comma lost in a list
// merges two lines without an error. In "\x18^" the caret ends the escape; a hex digit there would
// be read as part of it.
const dos::ProgramTexts kKeyloomTexts = {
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
            "Linux command line (any argument beginning with -): kl --help",
        },
    .tooManyNames = "More than two names: the shell may have expanded a wildcard. Quote it "
                    "(kl '*.TXT') or use kl -- FILE...",
    .farewellMessage = "Thanks for trying the Keyloom.  ****** Please come back again. ******",
    .farewellBoxWidth = 37,
    .goodbyeColumn = 24,
    .thankYouLine = "THANK YOU FOR USING THE KEYLOOM",
    .thankYouColumn = 21,
    .helpContact = "Help: man kl or kl --help",
    .sourceLabel = "Source File:",
    .destinationLabel = "Macro File:",
    .sourcePromptLines = {"Enter the name of the source file that will be converted into a macro.",
                          "Full path names and wildcards (* and ?) are permitted.", "",
                          "^ESC^ to Quit"},
    .namePromptLines = {"Enter the name of the new macro file.  ",
                        "The default file extension is 'WPM'.", "",
                        "^\x18^ or ^ESC^ to revise source file name"},
    .emptyFilePart = "You must enter a valid file name, e.g. MYMACRO.TXT.  ",
    .reviseSource = "revise the name of your source file.",
    .overwriteQuestionTail = " as your new macro file.  Be aware, however, that the "
                             "present contents of the macro will be overwritten.  "
                             "Press any other key to edit the file name.",
    .sameNames = "Is this a joke?  The source file and the macro file must have different "
                 "names.  Press any key to continue.",
    .countWord = " file",
    .destinationMatches = "There are one or more macros matching the destination specification ",
    .wildcardConfirmationTail = "^ESC^ to revise the source specification, or any other key to "
                                "edit the destination specification.",
    .destinationPromptLines = {"Enter the destination for your macros.  The destination may include a",
                               "drive letter and path, but not a file specification.", "",
                               "^\x18^ or ^ESC^ to edit source specification"},
};

}  // namespace programs
