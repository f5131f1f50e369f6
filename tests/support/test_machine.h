#pragma once
// A machine for in-process tests: scripted keys, box texts recorded,
// standard output captured.
#include <sstream>
#include <string>
#include <vector>

#include "dos/machine/machine.h"
#include "dos/terminal/keyboard.h"
#include "dos/terminal/presenter.h"
#include "tests/support/script_keyboard.h"

namespace testing_support {

// Every box text, and the screen each time it was shown (the program waits
// for or polls a key).
class RecordingPresenter : public platform::Presenter {
 public:
  void BoxText(const std::string& text) override { boxes.push_back(text); }
  void Show(const platform::Screen& screen) override { screens.push_back(screen); }
  bool HasColours() const override { return colours; }
  // The box texts, each followed by a line end.
  std::string BoxLines() const {
    std::string lines;
    for (const std::string& box : boxes) lines += box + "\n";
    return lines;
  }
  std::vector<std::string> boxes;
  std::vector<platform::Screen> screens;
  bool colours = true;
};

struct TestMachine {
  ScriptKeyboard keys;
  RecordingPresenter presenter;
  std::ostringstream out;
  platform::Machine machine{keys, presenter, out};
};

}  // namespace testing_support
