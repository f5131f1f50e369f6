#include "dos/terminal/key_decoder.h"

#include "dos/terminal/keyboard.h"
#include "text/cp437.h"

namespace platform {
namespace {

constexpr int kEscChar = 27;

struct NamedKey {
  int cursesKey;
  int dosKey;
};

// The keypad's corner keys report KEY_A1 and friends on some terminals,
// Find and Select stand for Home and End on VT220-style ones.
constexpr NamedKey kNamedKeys[] = {
    {curses_key::kUp, key::kUp},          {curses_key::kDown, key::kDown},
    {curses_key::kLeft, key::kLeft},      {curses_key::kRight, key::kRight},
    {curses_key::kHome, key::kHome},      {curses_key::kA1, key::kHome},
    {curses_key::kFind, key::kHome},      {curses_key::kEnd, key::kEnd},
    {curses_key::kC1, key::kEnd},         {curses_key::kSelect, key::kEnd},
    {curses_key::kPpage, key::kPgUp},     {curses_key::kA3, key::kPgUp},
    {curses_key::kNpage, key::kPgDn},     {curses_key::kC3, key::kPgDn},
    {curses_key::kIc, key::kIns},         {curses_key::kDc, key::kDel},
    {curses_key::kBackspace, key::kBackspace}, {curses_key::kEnter, key::kEnter},
    {curses_key::kBtab, -15},             {curses_key::F(11), -133},
    {curses_key::F(12), -134},
};

// BIOS scan codes of the letter keys, A to Z.
constexpr int kLetterScanCodes[26] = {30, 48, 46, 32, 18, 33, 34, 35, 23, 36, 37, 38, 50,
                                      49, 24, 25, 16, 19, 31, 20, 22, 47, 17, 45, 21, 44};

}  // namespace

int KeyDecoder::KeyCode(int cursesKey) const {
  if (ctrlEndCode_ != 0 && cursesKey == ctrlEndCode_) return key::kCtrlEnd;
  if (cursesKey >= curses_key::F(1) && cursesKey <= curses_key::F(10))
    return key::kF1 - (cursesKey - curses_key::F(1));
  for (const NamedKey& k : kNamedKeys)
    if (k.cursesKey == cursesKey) return k.dosKey;
  return 0;
}

int KeyDecoder::Character(uint32_t c) {
  if (c == 0x7F || c == key::kBackspace) return key::kBackspace;
  if (c < 0x7F) return int(c);  // control characters and ASCII; NUL gives 0
  std::optional<uint8_t> byte = UnicodeToCp437(char32_t(c));
  // The glyphs of the control bytes are pictures, not typed characters.
  return byte && *byte >= 0x80 ? *byte : 0;
}

int KeyDecoder::AltLetter(uint32_t c) {
  if (c >= 'a' && c <= 'z') return -kLetterScanCodes[c - 'a'];
  if (c >= 'A' && c <= 'Z') return -kLetterScanCodes[c - 'A'];
  return 0;
}

int KeyDecoder::Feed(TerminalInput input) {
  uint32_t c = input.value;
  switch (state_) {
    case State::kIdle:
      if (input.isKeyCode) return KeyCode(int(c));
      if (c == kEscChar) {
        state_ = State::kAfterEsc;
        return 0;
      }
      return Character(c);
    case State::kAfterEsc:
      if (!input.isKeyCode && c == kEscChar) return key::kEsc;  // the first was Esc
      state_ = State::kIdle;
      if (input.isKeyCode) return 0;  // Alt with a named key: no code
      if (c == '[' || c == 'O') {
        state_ = c == '[' ? State::kInCsi : State::kInSs3;
        return 0;
      }
      return AltLetter(c);
    case State::kInCsi:
      if (!input.isKeyCode && c >= 0x20 && c <= 0x3F) return 0;  // parameters
      state_ = State::kIdle;
      if (!input.isKeyCode && c >= 0x40 && c <= 0x7E) return 0;  // final byte
      return Feed(input);
    case State::kInSs3:
      state_ = State::kIdle;
      if (!input.isKeyCode && c >= 0x20 && c <= 0x7E) return 0;
      return Feed(input);
  }
  return 0;
}

int KeyDecoder::Flush() {
  State was = state_;
  state_ = State::kIdle;
  if (was == State::kAfterEsc) return key::kEsc;
  if (was == State::kInSs3) return AltLetter('O');
  return 0;
}

}  // namespace platform
