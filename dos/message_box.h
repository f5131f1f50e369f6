#pragma once
#include <string>

#include "dos/screen_ops.h"

namespace dos {

struct FrontEnd;

// The program-wide message box settings and the state of the box on screen.
struct MessageBox {
  std::string messageText;  // consumed by drawing
  int boxRow = 9;           // row of the top border
  int boxWidth = 30;        // width of the text area
  bool emphasisFlag = false;  // one-shot: the next box in the emphasis colour
  // The box on screen.
  bool shown = false;
  Rect saved{};
  SavedRect savedCells;
};

// Draws MessageText in a box (and empties it); with MessageText empty,
// removes the box on screen.
void ShowBox(FrontEnd& fe);
// ShowBox, WaitKey, ShowBox with empty text; returns the key.
int AskBox(FrontEnd& fe);

// The lines the message would be wrapped into for a text area of width
// characters (carets kept). A word too long for its line stands alone on
// one, broken where the screen ends.
std::vector<std::string> WrapMessage(std::string text, int width);

}  // namespace dos
