/*
 * Prints and clears in the palette's screen colour and reads keys, showing the screen first so
 * that pending changes are visible.
 */
#include "dos/front_end.h"

namespace dos {

void PrintAt(FrontEnd& fe, const std::string& text, int row, int column) {
  PrintAtColour(fe.screen(), text, row, column, fe.palette[kScreenColour]);
}

void ClearScreen(FrontEnd& fe) {
  ClearRect(fe.screen(), {1, 1, platform::Screen::kRows, platform::Screen::kColumns},
            fe.palette[kScreenColour]);
  fe.screen().cursorRow = 1;
  fe.screen().cursorColumn = 1;
}

int WaitKey(FrontEnd& fe) {
  // Keys typed ahead must not answer a question not yet shown.
  fe.machine.keyboard.DiscardWaiting();
  fe.machine.presenter.Show(fe.screen());
  return fe.machine.keyboard.ReadKey();
}

int PollKey(FrontEnd& fe) {
  fe.machine.presenter.Show(fe.screen());
  return fe.machine.keyboard.PollKey();
}

}  // namespace dos
