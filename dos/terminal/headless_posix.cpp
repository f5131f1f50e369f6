#include <unistd.h>

#include <cerrno>

#include "dos/terminal/headless.h"
#include "posix/io.h"
#include "posix/program_end.h"
#include "posix/signals.h"
#include "text/cp437.h"
#include "text/dos_text.h"

namespace platform {

// Every byte as the screen shows it, so that no byte of a name reaches the
// terminal behind standard error as a control.
void HeadlessPresenter::BoxText(const std::string& text) {
  std::string line;
  for (char c : WithoutCarets(text)) line += Cp437ToUtf8(uint8_t(c));
  line += '\n';
  std::fwrite(line.data(), 1, line.size(), errors_);
  std::fflush(errors_);
}

int HeadlessKeyCode(int byte, int scanCode) {
  if (byte == 0) return -scanCode;
  if (byte == '\r' || byte == '\n') return key::kEnter;
  if (byte == 0x7F) return key::kBackspace;
  return byte;
}

int HeadlessKeyboard::NextByte() {
  unsigned char c;
  while (!ended_) {
    if (ReadAll(fd_, &c, 1, [](void*) { EndIfRequested(); }).done == 1) return c;
    ended_ = true;  // a terminal would deliver more after Ctrl-D; input has ended
  }
  return -1;
}

int HeadlessKeyboard::ReadKey() {
  EndIfRequested();
  int byte = NextByte();
  if (byte == 0) {
    int scan = NextByte();
    if (scan > 0) return HeadlessKeyCode(0, scan);
    byte = -1;
  }
  if (byte >= 0) return HeadlessKeyCode(byte, 0);
  if (++keysPastEnd_ > kKeysPastEndLimit) throw ProgramEnd{};
  return key::kEsc;
}

int HeadlessKeyboard::PollKey() {
  EndIfRequested();
  return 0;
}

}  // namespace platform
