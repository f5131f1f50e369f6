#pragma once
#include <deque>

namespace platform {

// Key codes: the ASCII code for ordinary keys, minus the BIOS scan code for
// extended keys.
namespace key {
constexpr int kBackspace = 8, kTab = 9, kEnter = 13, kEsc = 27, kCtrlY = 25;
constexpr int kUp = -72, kDown = -80, kLeft = -75, kRight = -77;
constexpr int kPgUp = -73, kPgDn = -81, kHome = -71, kEnd = -79;
constexpr int kIns = -82, kDel = -83, kF1 = -59, kF10 = -68;
constexpr int kAltC = -46, kAltR = -19, kCtrlEnd = -117;
}  // namespace key

class Keyboard {
 public:
  virtual ~Keyboard() = default;
  // Waits for a key.
  virtual int ReadKey() = 0;
  // A key that is already waiting, taken; 0 when none is.
  virtual int PollKey() = 0;
  // Discards every key already waiting.
  virtual void DiscardWaiting() = 0;
};

// Keys for tests. Typed keys arrive when the program waits for one; keys
// typed ahead are already waiting (PollKey sees them, DiscardWaiting drops
// them). Once the script is empty every key is Esc, and after a few hundred
// of those the program is ended.
class ScriptKeyboard : public Keyboard {
 public:
  ScriptKeyboard() = default;
  ScriptKeyboard(std::initializer_list<int> keys) : script_(keys) {}
  void Type(int key) { script_.push_back(key); }
  void TypeText(const char* text);
  void TypeAhead(int key) { waiting_.push_back(key); }
  bool Exhausted() const { return script_.empty() && waiting_.empty(); }

  int ReadKey() override;
  int PollKey() override;
  void DiscardWaiting() override { waiting_.clear(); }

 private:
  std::deque<int> script_;
  std::deque<int> waiting_;
  int keysPastEnd_ = 0;
};

// After this many keys asked for past the end of its input, a keyboard ends
// the program.
constexpr int kKeysPastEndLimit = 300;

}  // namespace platform
