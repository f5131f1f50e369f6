#pragma once
// Keys for tests. Typed keys arrive when the program waits for one; keys
// typed ahead are already waiting (PollKey sees them, DiscardWaiting drops
// them). Once the script is empty every key is Esc, and after a few hundred
// of those the program is ended.
#include <deque>
#include <initializer_list>

#include "dos/terminal/keyboard.h"

namespace testing_support {

class ScriptKeyboard : public platform::Keyboard {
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

}  // namespace testing_support
