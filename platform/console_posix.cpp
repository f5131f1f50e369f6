/*
 * Builds a console from a headless presenter and keyboard, both owned by the result.
 */
#include "platform/console.h"

#include "platform/headless.h"

namespace platform {

Console OpenConsole() {
  Console console;
  console.presenter = std::make_unique<HeadlessPresenter>();
  console.keyboard = std::make_unique<HeadlessKeyboard>();
  return console;
}

}  // namespace platform
