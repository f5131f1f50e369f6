#pragma once
#include <string>

#include "dos/terminal/screen.h"

namespace platform {

// Mirrors the screen to a person. The program calls Show whenever it waits
// for or polls a key and before it converts a file, BoxText with the text of
// every message box it draws, and Finish once when it ends.
class Presenter {
 public:
  virtual ~Presenter() = default;
  virtual void Show(const Screen&) {}
  virtual void BoxText(const std::string& /*textWithCarets*/) {}
  virtual void Finish(const Screen&) {}
  // False for a terminal without colours: the monochrome adapter.
  virtual bool HasColours() const { return true; }
  // True when a person sees the screen and answers at the keyboard.
  virtual bool IsTerminal() const { return false; }
};

}  // namespace platform
