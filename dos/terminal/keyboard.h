#pragma once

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

// After this many keys asked for past the end of its input, a keyboard ends
// the program.
constexpr int kKeysPastEndLimit = 300;

}  // namespace platform
