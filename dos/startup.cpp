/*
 * Takes a FrontEnd from its initial state to the opening screen. The order matters: memory is
 * checked before the screen is touched, the user's attribute is read before clearing, and the
 * command line is parsed before drawing because it selects the palette. Help requests and lack of
 * memory leave by exception, which skips the remaining steps.
 */
#include "dos/startup.h"

#include "dos/front_end.h"
#include "dos/help.h"
#include "posix/program_end.h"
#include "text/dos_text.h"

namespace dos {

const char* const kAuthorCredit = "the Keyloom and Unloom developers";

namespace {

void CheckMemory(FrontEnd& fe) {
  platform::Machine& m = fe.machine;
  // The hook reserves its buffers first; if it fails, the allocation question is not asked.
  if (fe.hooks.ReserveBuffers(fe) && m.canAllocate(fe.texts.memoryNeeded)) return;
  m.standardOutput << "Sorry, insufficient memory to run the " << fe.texts.productName << ".\r\n";
  m.standardOutput.flush();
  throw platform::ProgramEnd{};
}

void DrawOpeningScreen(FrontEnd& fe) {
  platform::Screen& s = fe.screen();
  std::string product(fe.texts.productName);
  ClearScreen(fe);
  // The frame keeps the colours already on screen. It comes first because the two titles below
  // overwrite parts of its top and bottom edges.
  DrawFrame(s, {1, 1, 24, 80}, 1, kKeepAttribute);
  PrintAtColour(s, "\x11" "Welcome to the " + product + "\x10", 1, fe.texts.bannerColumn,
                fe.palette[kHighlightColour]);
  // The literal is split because a hex escape swallows the hex digits after it, and the A of "A
  // Program" is one.
  PrintAtColour(s, std::string("\x11" "A Program by ") + kAuthorCredit + "\x10", 24, 24,
                fe.palette[kHighlightColour]);
  // The cut keeps the line inside the frame: with a seven-letter product, 34 characters of text
  // plus 37 of path end at column 73.
  PrintAt(fe, "NOTE: The " + product + " system is using " + fe.machine.programDirectory.substr(0, 37),
          22, 3);
}

}  // namespace

void ParseCommandLine(FrontEnd& fe, const std::string& text) {
  // Matches anywhere, even inside a name, and expects text already in upper case.
  if (text.find("/HELP") != std::string::npos) ShowHelp(fe);
  bool monochrome = !fe.machine.presenter.HasColours();
  RunOptions& o = fe.options;
  int names = 0;
  size_t i = 0;
  while (i < text.size()) {
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    if (i >= text.size()) break;
    // A tab is skipped before a word but does not end one: "A\tB C" gives the names "A\tB" and
    // "C".
    size_t end = text.find(' ', i);
    if (end == std::string::npos) end = text.size();
    std::string word = text.substr(i, end - i);
    i = end;
    // Letters after one slash combine, as in /PV; unknown letters and a lone slash are ignored.
    if (word[0] == '/') {
      for (size_t k = 1; k < word.size(); ++k) {
        char c = word[k];
        if (c == 'M') monochrome = true;
        else if (c == 'P') o.pauseToVerify = true;
        else if (c == 'V') o.verifyBeforeOverwrite = true;
        else if (c == '?') ShowHelp(fe);
        else if (c == fe.texts.programOption && c == 'N') o.noReport = true;
        else if (c == fe.texts.programOption && c == 'A') o.asciiOutput = true;
      }
    } else if (++names > 2) {
      // A shell expands a wildcard into many names; none of them is taken
      // for a destination.
      ShowHelp(fe, fe.texts.tooManyNames);
    } else if (o.sourceName.empty()) {
      o.sourceName = word;
      o.namesFromCommandLine = true;
    } else {
      o.destinationName = word;
    }
  }
  // Chosen after the loop because /M may stand anywhere. The screen's own flag follows the
  // presenter, not /M.
  fe.palette = monochrome ? Palette::Monochrome() : Palette::Colour();
  fe.screen().monochrome = !fe.machine.presenter.HasColours();
}

void StartUp(FrontEnd& fe) {
  platform::Machine& m = fe.machine;
  CheckMemory(fe);
  platform::Screen& s = m.screen;
  // Must come before ClearRect, which overwrites this attribute with 0x07.
  fe.savedUserAttribute = s.CellAt(s.cursorRow, s.cursorColumn).attr;
  if (fe.texts.clearsScreenAtStart) {
    ClearRect(s, {1, 1, platform::Screen::kRows, platform::Screen::kColumns}, 0x07);
    s.cursorRow = s.cursorColumn = 1;
  }
  std::string tail = m.commandTail;
  size_t start = tail.find_first_not_of(" \t");
  tail = start == std::string::npos ? "" : tail.substr(start);
  // The parser compares with capitals, so the tail is raised first; file names are raised with it.
  ParseCommandLine(fe, platform::UpperAscii(tail));
  m.programDirectory = platform::UpperAscii(m.programDirectory);
  DrawOpeningScreen(fe);
}

}  // namespace dos
