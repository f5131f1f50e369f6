// A test program for the terminal layer: shows every code page 437 glyph
// and colour, and the code of every key typed, until Ctrl-X. With --poll it
// polls for keys instead of waiting; with --discard it pauses before each
// key ("PAUSED"), then discards what was typed meanwhile ("READY").
#include <unistd.h>

#include <cstring>
#include <string>

#include "dos/terminal/console.h"
#include "dos/terminal/screen.h"
#include "posix/program_end.h"
#include "posix/signals.h"

namespace {

constexpr int kCtrlX = 24;

void Print(platform::Screen& screen, const std::string& text, int row, int column, uint8_t attr) {
  for (size_t i = 0; i < text.size() && column + int(i) <= platform::Screen::kColumns; ++i)
    screen.CellAt(row, column + int(i)) = {uint8_t(text[i]), attr};
}

void DrawGlyphsAndColours(platform::Screen& screen) {
  Print(screen, "Terminal probe: press keys, Ctrl-X ends", 1, 1, 0x1F);
  for (int byte = 0; byte < 256; ++byte)
    screen.CellAt(3 + byte / 32, 1 + byte % 32) = {uint8_t(byte), 0x17};
  for (int attr = 0; attr < 128; ++attr)
    screen.CellAt(12 + attr / 16, 1 + attr % 16) = {'#', uint8_t(attr)};
  Print(screen, "Bottom row", 25, 1, 0x70);
}

}  // namespace

int main(int argc, char** argv) {
  bool poll = argc > 1 && std::strcmp(argv[1], "--poll") == 0;
  bool discard = argc > 1 && std::strcmp(argv[1], "--discard") == 0;
  platform::InstallSignalHandling();
  platform::Console console = platform::OpenConsole();
  platform::Screen screen;
  screen.monochrome = !console.presenter->HasColours();
  DrawGlyphsAndColours(screen);
  std::string keys;
  try {
    for (;;) {
      Print(screen, "KEYS:" + keys + std::string(80, ' '), 21, 1, 0x07);
      screen.cursorRow = 21;
      screen.cursorColumn = 6 + int(keys.size());
      console.presenter->Show(screen);
      if (discard && !keys.empty()) {
        Print(screen, "PAUSED", 22, 1, 0x07);
        console.presenter->Show(screen);
        usleep(500 * 1000);
        console.keyboard->DiscardWaiting();
        Print(screen, "READY ", 22, 1, 0x07);
        console.presenter->Show(screen);
      }
      int key = poll ? console.keyboard->PollKey() : console.keyboard->ReadKey();
      while (key == 0) {
        usleep(5 * 1000);
        key = console.keyboard->PollKey();
      }
      if (key == kCtrlX) break;
      keys += " " + std::to_string(key);
      if (keys.size() > 70) keys.erase(0, keys.find(' ', keys.size() - 70));
    }
  } catch (const platform::ProgramEnd&) {
    Print(screen, "ENDED BY SIGNAL", 23, 1, 0x07);
  }
  // As the programs end: the last row cleared, the cursor above it.
  Print(screen, std::string(80, ' '), 25, 1, 0x07);
  screen.cursorRow = 24;
  screen.cursorColumn = 1;
  console.presenter->Finish(screen);
  return 0;
}
