/*
 * Feeds scripted keys to a program, with waiting keys served before the script.
 */
#include "tests/support/script_keyboard.h"

#include "posix/program_end.h"

namespace testing_support {

void ScriptKeyboard::TypeText(const char* text) {
  for (; *text; ++text) script_.push_back(static_cast<unsigned char>(*text));
}

int ScriptKeyboard::ReadKey() {
  // A reference, so that the pop below shortens the real queue.
  std::deque<int>& from = waiting_.empty() ? script_ : waiting_;
  if (!from.empty()) {
    int key = from.front();
    from.pop_front();
    return key;
  }
  if (++keysPastEnd_ > platform::kKeysPastEndLimit) throw platform::ProgramEnd{};
  return platform::key::kEsc;
}

int ScriptKeyboard::PollKey() {
  // Scripted keys stay unseen here; 0 means none is waiting.
  if (waiting_.empty()) return 0;
  int key = waiting_.front();
  waiting_.pop_front();
  return key;
}

}  // namespace testing_support
