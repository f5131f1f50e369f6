/*
 * Runs of curses key codes and characters go through a KeyDecoder, and the DOS key codes that come
 * out are compared with the expected ones. The table test goes through Decode, which feeds a run
 * and then flushes once, as when no more input is waiting. The two later tests call Feed directly,
 * because they look at single answers and at state that a flush would clear.
 */
#include "dos/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <vector>

#include "dos/terminal/keyboard.h"

namespace platform {
namespace {

// 0x231 is 561, above every named constant in curses_key (the largest is kResize, 410), so only
// the constructor argument can give it a meaning.
constexpr int kCtrlEndCode = 0x231;  // as ncurses numbers a terminfo extension key

TerminalInput Key(int code) { return {true, uint32_t(code)}; }
TerminalInput Char(uint32_t c) { return {false, c}; }

// The key codes a run of inputs gives, the input then running dry.
std::vector<int> Decode(const std::vector<TerminalInput>& inputs) {
  // A fresh decoder for each run keeps a prefix left by one case from changing the next.
  KeyDecoder decoder(kCtrlEndCode);
  std::vector<int> keys;
  // Feed answers 0 while a sequence is incomplete or when the input has no code. Only real keys
  // are collected, so an input that must be ignored shows up as an empty list.
  for (TerminalInput in : inputs)
    if (int k = decoder.Feed(in)) keys.push_back(k);
  // A lone Esc appears only here: Feed holds it back as a possible Alt prefix, and Flush settles
  // that it was the key.
  if (int k = decoder.Flush()) keys.push_back(k);
  EXPECT_FALSE(decoder.Pending());
  return keys;
}

struct Case {
  const char* name;
  std::vector<TerminalInput> inputs;
  std::vector<int> keys;
};

TEST(KeyDecoder, EveryKey) {
  using namespace curses_key;
  const uint32_t esc = 27;
  // For two Esc characters the first gives 0, the second gives 27 and stays pending, and the flush
  // gives the other 27. With x after them, x meets the pending second Esc and becomes Alt-X, -45.
  // F5 is worked out as -59 - 4 = -63.
  const Case cases[] = {
      {"Up", {Key(kUp)}, {key::kUp}},
      {"Down", {Key(kDown)}, {key::kDown}},
      {"Left", {Key(kLeft)}, {key::kLeft}},
      {"Right", {Key(kRight)}, {key::kRight}},
      {"Home", {Key(kHome)}, {key::kHome}},
      {"keypad Home", {Key(kA1)}, {key::kHome}},
      {"Find as Home", {Key(kFind)}, {key::kHome}},
      {"End", {Key(kEnd)}, {key::kEnd}},
      {"keypad End", {Key(kC1)}, {key::kEnd}},
      {"Select as End", {Key(kSelect)}, {key::kEnd}},
      {"PgUp", {Key(kPpage)}, {key::kPgUp}},
      {"keypad PgUp", {Key(kA3)}, {key::kPgUp}},
      {"PgDn", {Key(kNpage)}, {key::kPgDn}},
      {"keypad PgDn", {Key(kC3)}, {key::kPgDn}},
      {"Ins", {Key(kIc)}, {key::kIns}},
      {"Del", {Key(kDc)}, {key::kDel}},
      {"F1", {Key(F(1))}, {-59}},
      {"F2", {Key(F(2))}, {-60}},
      {"F5", {Key(F(5))}, {-63}},
      {"F9", {Key(F(9))}, {-67}},
      {"F10", {Key(F(10))}, {-68}},
      {"F11", {Key(F(11))}, {-133}},
      {"F12", {Key(F(12))}, {-134}},
      {"Shift-Tab", {Key(kBtab)}, {-15}},
      {"Ctrl-End", {Key(kCtrlEndCode)}, {key::kCtrlEnd}},
      {"keypad Enter", {Key(kEnter)}, {key::kEnter}},
      {"Backspace key", {Key(kBackspace)}, {key::kBackspace}},
      {"Backspace as DEL", {Char(0x7F)}, {key::kBackspace}},
      {"Backspace as Ctrl-H", {Char(8)}, {key::kBackspace}},
      {"Enter", {Char('\r')}, {key::kEnter}},
      {"Tab", {Char('\t')}, {key::kTab}},
      {"Ctrl-Y", {Char(25)}, {key::kCtrlY}},
      {"Ctrl-C", {Char(3)}, {3}},
      {"letters and signs", {Char('a'), Char('Z'), Char('~'), Char(' ')}, {'a', 'Z', '~', ' '}},
      {"accented letter", {Char(0xE9)}, {0x82}},
      {"box drawing", {Char(0x2500)}, {0xC4}},
      {"sharp s", {Char(0xDF)}, {0xE1}},
      {"no-break space", {Char(0xA0)}, {0xFF}},
      {"outside the code page", {Char(0x20AC), Char(0x4E2D)}, {}},
      {"glyph of a control byte", {Char(0x263A), Char(0x2302)}, {}},
      {"NUL", {Char(0)}, {}},
      {"resize and unknown keys", {Key(kResize), Key(F(20))}, {}},
      {"Esc", {Char(esc)}, {key::kEsc}},
      {"Esc twice", {Char(esc), Char(esc)}, {key::kEsc, key::kEsc}},
      {"Esc then a key later", {Char(esc), Char(esc), Char('x')}, {key::kEsc, -45}},
      {"Alt-C", {Char(esc), Char('c')}, {key::kAltC}},
      {"Alt-C shifted", {Char(esc), Char('C')}, {key::kAltC}},
      {"Alt-R", {Char(esc), Char('r')}, {key::kAltR}},
      {"Alt-Q", {Char(esc), Char('q')}, {-16}},
      {"Alt-A", {Char(esc), Char('a')}, {-30}},
      {"Alt-Z", {Char(esc), Char('z')}, {-44}},
      {"Alt-M", {Char(esc), Char('m')}, {-50}},
      {"Alt-P", {Char(esc), Char('p')}, {-25}},
      {"Alt-O", {Char(esc), Char('O')}, {-24}},
      {"Alt with a digit", {Char(esc), Char('1')}, {}},
      {"Alt with a named key", {Char(esc), Key(kUp)}, {}},
      {"unknown CSI sequence", {Char(esc), Char('['), Char('2'), Char('4'), Char('~')}, {}},
      {"unknown CSI with parameters", {Char(esc), Char('['), Char('1'), Char(';'), Char('5'), Char('F')}, {}},
      {"text after an unknown sequence", {Char(esc), Char('['), Char('Z'), Char('x')}, {'x'}},
      {"unknown SS3 sequence", {Char(esc), Char('O'), Char('P'), Char('y')}, {'y'}},
      {"sequence cut by a key", {Char(esc), Char('['), Char('1'), Key(kDown)}, {key::kDown}},
      {"sequence cut by Alt-C", {Char(esc), Char('['), Char(esc), Char('c')}, {key::kAltC}},
  };
  // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, and the name tells
  // which row failed.
  for (const Case& c : cases) EXPECT_EQ(Decode(c.inputs), c.keys) << c.name;
}

TEST(KeyDecoder, CtrlEndNeedsItsCode) {
  // The default code 0 turns the Ctrl-End comparison off, so 0x231 runs through the named keys
  // without a match and gives 0.
  KeyDecoder decoder;  // a terminal without a Ctrl-End key code
  EXPECT_EQ(decoder.Feed(Key(kCtrlEndCode)), 0);
}

TEST(KeyDecoder, ResetDropsAPendingPrefix) {
  KeyDecoder decoder;
  EXPECT_EQ(decoder.Feed(Char(27)), 0);
  EXPECT_TRUE(decoder.Pending());
  decoder.Reset();
  // Were the prefix still pending, this would be Alt-C, -46, instead of the plain letter.
  EXPECT_EQ(decoder.Feed(Char('c')), 'c');
}

}  // namespace
}  // namespace platform
