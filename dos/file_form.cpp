/*
 * Draws the parts of the file form on the front end's screen and holds the small tests and
 * questions that the selection states use. DrawFileForm lays down the fixed parts, while
 * WriteInstructions and ShowField overwrite their own areas as the selection goes on.
 */
#include "dos/file_form.h"

#include "dos/field_editor.h"
#include "dos/front_end.h"
#include "dos/machine/dos_names.h"
#include "dos/terminal/keyboard.h"

namespace dos {
namespace {

constexpr Rect kInstructionBlock = {10, 5, 13, 75};

// The string is 74 characters long, the width of the frame from column 4 to 77, so its ends
// replace the frame's side cells.
std::string Separator() {
  return std::string("\xC3") + std::string(72, '\xC4') + "\xB4";
}

}  // namespace

void DrawFileForm(FrontEnd& fe) {
  platform::Screen& s = fe.screen();
  DrawFrame(s, {5, 4, 15, 77}, 1, kKeepAttribute);
  PrintAt(fe, std::string(fe.texts.sourceLabel), kSourceRow, 5);
  PrintAtColour(s, Separator(), 7, 4, kKeepAttribute);
  PrintAt(fe, std::string(fe.texts.destinationLabel), kNameRow, 5);
  PrintAtColour(s, Separator(), 9, 4, kKeepAttribute);
  DrawHelpLine(fe);
}

// Row 14 lies just below the instruction block, so WriteInstructions does not erase it.
void DrawHelpLine(FrontEnd& fe) {
  PrintCaret(fe.screen(), "^ALT-C^ Clear Field  ^ALT-R^ Restore Field  ^Ctrl-End^ Delete to End ",
             14, 5, fe.palette[kScreenColour], fe.palette[kHighlightColour]);
}

void WriteInstructions(FrontEnd& fe, const std::string_view (&lines)[4]) {
  // The whole block is cleared first, so an empty or shorter line leaves nothing of the earlier
  // text.
  ClearRect(fe.screen(), kInstructionBlock, fe.palette[kScreenColour]);
  for (int i = 0; i < 4; ++i)
    if (!lines[i].empty())
      PrintCaret(fe.screen(), std::string(lines[i]), 10 + i, 5, fe.palette[kScreenColour],
                 fe.palette[kHighlightColour]);
}

std::string FieldText(const std::string& name, int width) {
  size_t w = size_t(width);
  if (name.size() <= w) return name + std::string(w - name.size(), ' ');
  // With width 58, a name of 66 characters becomes the mark and its last 57. The width must be at
  // least 1.
  return char(kLongNameMark) + name.substr(name.size() - (w - 1));
}

void ShowField(FrontEnd& fe, const std::string& name, int row, int column, int width) {
  PrintAt(fe, FieldText(name, width), row, column);
}

bool EndsSourceEdit(int key) {
  return key == platform::key::kEnter || key == platform::key::kDown || key == platform::key::kEsc;
}

bool EndsNameEdit(int key) {
  return key == platform::key::kEnter || key == platform::key::kEsc || key == platform::key::kUp;
}

bool FileExists(FrontEnd& fe, const std::string& fileSpec) {
  return platform::AnyFileMatches(fileSpec, fe.machine.files.Listings());
}

// The box appears at the row already in fe.box, so callers set boxRow beforehand.
int Ask(FrontEnd& fe, const std::string& text, int width) {
  fe.box.messageText = text;
  fe.box.boxWidth = width;
  return AskBox(fe);
}

}  // namespace dos
