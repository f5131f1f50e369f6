/*
 * Supplies the wording and settings that make the front end shared with KL behave as UNL: file
 * extensions, the program's own option letter, prompts, box widths and columns. It holds data
 * only; the front end is handed this record when it is built, just as it is handed KL's
 * counterpart. The include is needed for more than the type: a const object at namespace scope
 * stays local to its file unless a declaration such as the header's makes it external.
 */
#include "dos/unloom.h"

namespace programs {

// Designated initialisers must keep the member order of ProgramTexts. Adjacent literals join with
// nothing between them, so a comma lost in usage would silently merge two lines, and a space at
// the end of a piece, as in keyHintPrefix, is part of the text. The usage lines are compared
// exactly with the fixture unl_usage.txt, so the two change together; the /A they describe must
// also agree with programOption. The escape \x18 ends at the caret only because a caret is no hex
// digit.
const dos::ProgramTexts kUnloomTexts = {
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
            "Linux command line (any argument beginning with -): unl --help",
        },
    .tooManyNames = "More than two names: the shell may have expanded a wildcard. Quote it "
                    "(unl '*.WPM') or use unl -- FILE...",
    .farewellMessage = "Thanks for trying the Unloom.  ******* Please come back again. *******",
    .farewellBoxWidth = 39,
    .goodbyeColumn = 23,
    .thankYouLine = "THANK YOU FOR USING THE UNLOOM",
    .thankYouColumn = 20,
    .helpContact = "Help: man unl or unl --help",
    .sourceLabel = "Macro File:",
    .destinationLabel = "Text File:",
    .sourcePromptLines = {"Enter the name of the macro file that will be converted to text.",
                          "The default file extension is 'WPM'.",
                          "Full path names and wildcards (* and ?) are permitted.",
                          "^ESC^ to Quit"},
    .namePromptLines = {"Enter the name of the new text file.  ",
                        "The default file extension is 'TXT'.", "",
                        "^\x18^ or ^ESC^ to revise source file name"},
    .emptyFilePart = "You must enter a valid file name, e.g. MYMACRO.WPM.  ",
    .reviseSource = "revise the name of your macro file.",
    .overwriteQuestionTail = " as your new text file.  Be aware, however, that the present "
                             "contents of the text file will be overwritten.  "
                             "Press any other key to edit the file name.",
    .sameNames = "Is this a joke?  The macro file and the text file must have different "
                 "names.  Press any key to continue.",
    .countWord = " macro",
    .destinationMatches = "There are one or more files matching the destination specification ",
    .wildcardConfirmationTail = "^ESC^ to revise the macro specification, or any other key to "
                                "edit the destination specification.",
    .destinationPromptLines = {"Enter the destination for your text files.  The destination may include",
                               "a drive letter and path, but not a file specification.", "",
                               "^\x18^ or ^ESC^ to edit macro specification"},
};

}  // namespace programs
