/*
 * Shows the usage text, the quit question and the farewell screen, and ends the program. The end
 * is a thrown ProgramEnd, so ShowHelp and EndProgram do not return to their callers, and
 * ConfirmQuit returns only when the user goes on.
 */
#include "dos/help.h"

#include "dos/front_end.h"
#include "dos/terminal/keyboard.h"
#include "posix/program_end.h"

namespace dos {

// Row 19 column 23, row 20 column 30 (and the program's help contact at
// row 21 column 27): inside the frame that ends at column 60.
const char* const kMakersNotice = "Keyloom and Unloom, free software";
const char* const kFirstContact = "Linux edition";

void ShowHelp(FrontEnd& fe, std::string_view note) {
  std::ostream& out = fe.machine.standardOutput;
  for (std::string_view line : fe.texts.usage) out << line << "\r\n";
  if (!note.empty()) out << note << "\r\n";
  // Flushed before the throw, so the text has left the stream when the program starts to unwind.
  out.flush();
  throw platform::ProgramEnd{};
}

void ConfirmQuit(FrontEnd& fe) {
  fe.box.boxRow = 10;
  fe.box.boxWidth = 48;
  fe.box.messageText = std::string(fe.texts.keyHintPrefix) + "continue.";
  // Only Esc quits; with any other key the caller carries on after its call.
  if (AskBox(fe) != platform::key::kEsc) return;
  fe.box.messageText = std::string(fe.texts.farewellMessage);
  fe.box.boxWidth = fe.texts.farewellBoxWidth;
  ShowBox(fe);
  EndProgram(fe);
}

// Only draws; ending the program is left to the caller.
void ShowFarewell(FrontEnd& fe, bool finished) {
  platform::Screen& s = fe.screen();
  const Palette& p = fe.palette;
  std::string product(fe.texts.productName);
  ClearRect(s, {17, 2, 23, 79}, p[kFarewellBackground]);
  ClearRect(s, {10, 5, 14, 75}, p[kScreenColour]);
  if (finished) {
    FillRect(s, {11, 9, 13, 71}, p[kFarewellBackground], 0xD7);
    PrintAt(fe, " FINISHED! ", 12, 34);
  }
  PrintAt(fe, "\x11" "Good-by from the " + product + "\x10", 1, fe.texts.goodbyeColumn);
  // Recolours the whole screen, including the text already drawn. The lines printed below come
  // after it so that they keep their own colours.
  PaintRect(s, {1, 1, 25, 80}, p[kFarewellBackground]);
  DrawFrame(s, {17, 19, 22, 60}, 3, kKeepAttribute);
  PrintAtColour(s, std::string(fe.texts.thankYouLine), 18, fe.texts.thankYouColumn, p[kThankYouColour]);
  PrintAtColour(s, kMakersNotice, 19, 23, p[kNoticeColour]);
  PrintAtColour(s, kFirstContact, 20, 30, p[kFirstContactColour]);
  PrintAtColour(s, std::string(fe.texts.helpContact), 21, 27, p[kSecondContactColour]);
}

// Makes the cursor visible, blanks the last row in the user's own attribute and leaves the cursor
// at the start of the row above.
void EndProgram(FrontEnd& fe) {
  platform::Screen& s = fe.screen();
  CursorHidden(s, false);
  ClearRect(s, {platform::Screen::kRows, 1, platform::Screen::kRows, platform::Screen::kColumns},
            fe.savedUserAttribute);
  s.cursorRow = platform::Screen::kRows - 1;
  s.cursorColumn = 1;
  throw platform::ProgramEnd{};
}

}  // namespace dos
