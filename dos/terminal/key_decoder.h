#pragma once
#include <cstdint>

namespace platform {

// The key codes ncurses reports, with the values <ncurses.h> gives them
// (the terminal checks that they agree), so that decoding needs no curses.
namespace curses_key {
constexpr int kDown = 0402, kUp = 0403, kLeft = 0404, kRight = 0405, kHome = 0406;
constexpr int kBackspace = 0407, kF0 = 0410, kDc = 0512, kIc = 0513, kNpage = 0522;
constexpr int kPpage = 0523, kEnter = 0527, kA1 = 0534, kA3 = 0535, kC1 = 0537;
constexpr int kC3 = 0540, kBtab = 0541, kEnd = 0550, kFind = 0552, kSelect = 0601;
constexpr int kResize = 0632;
constexpr int F(int n) { return kF0 + n; }
}  // namespace curses_key

// One report of get_wch: a key code (KEY_CODE_YES) or a character.
struct TerminalInput {
  bool isKeyCode;
  uint32_t value;
};

// Turns what the terminal reports into DOS key codes: named keys, control
// characters, Alt as an Esc prefix, characters mapped to code page 437
// (others ignored). Escape sequences that no key owns are swallowed.
class KeyDecoder {
 public:
  // ctrlEndCode: the key code ncurses reports for Ctrl-End (0 if none).
  explicit KeyDecoder(int ctrlEndCode = 0) : ctrlEndCode_(ctrlEndCode) {}

  // The key code that this input completes, or 0 when it completes none.
  int Feed(TerminalInput input);
  // Nothing more is waiting: a pending Esc is the Esc key itself, a pending
  // ESC O is Alt-O, anything else pending is dropped.
  int Flush();
  // An Esc prefix or a sequence is waiting for its next input.
  bool Pending() const { return state_ != State::kIdle; }
  void Reset() { state_ = State::kIdle; }

 private:
  enum class State { kIdle, kAfterEsc, kInCsi, kInSs3 };
  int KeyCode(int cursesKey) const;
  static int Character(uint32_t c);
  static int AltLetter(uint32_t c);

  int ctrlEndCode_;
  State state_ = State::kIdle;
};

}  // namespace platform
