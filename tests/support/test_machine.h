#pragma once
// A machine for in-process tests: scripted keys, box texts recorded,
// standard output captured.
#include <sstream>
#include <string>
#include <vector>

#include "platform/keyboard.h"
#include "platform/machine.h"
#include "platform/presenter.h"
#include "tests/support/script_keyboard.h"

namespace testing_support {

class RecordingPresenter : public platform::Presenter {
 public:
  void BoxText(const std::string& text) override { boxes.push_back(text); }
  void Show(const platform::Screen&) override { ++shows; }
  bool HasColours() const override { return colours; }
  std::vector<std::string> boxes;
  int shows = 0;
  bool colours = true;
};

struct TestMachine {
  testing_support::ScriptKeyboard keys;
  RecordingPresenter presenter;
  std::ostringstream out;
  platform::Machine machine{keys, presenter, out};
};

}  // namespace testing_support
