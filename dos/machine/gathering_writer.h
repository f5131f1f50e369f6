#pragma once
#include <cstddef>
#include <cstdint>
#include <memory>

#include "dos/machine/files.h"

namespace platform {

// Writes to one slot of the program's files, gathering pieces into writes
// of up to kSize bytes (system calls are dear). A failure shows at the write
// that fills the gathering, at the latest at Flush; what is held when the
// writer goes away unflushed is dropped.
class GatheringWriter {
 public:
  static constexpr size_t kSize = 64 * 1024;
  // A room may reach this far beyond kSize, so that pieces of a power of two
  // made with a few bytes to spare still fill writes of kSize (the file
  // system takes those fastest).
  static constexpr size_t kRoomSpare = 64;
  GatheringWriter(Files& files, int slot) : files_(files), slot_(slot) {}

  // Obtains the gathering buffer; false when memory is short, and pieces
  // then go out one by one.
  bool ObtainBuffer();
  // False when a write made for it stored fewer bytes than asked.
  bool Write(const uint8_t* bytes, size_t count);
  // Room for a piece of count bytes behind what is held, to be made in
  // place; null without a buffer. A Write of that room takes it without a
  // copy and writes what is held when the next room of that size would not
  // fit, so a failure shows at a Write, never here.
  uint8_t* Room(size_t count);
  // Writes what is held; false when that write was short.
  bool Flush();
  // Drops what is held.
  void Discard() { held_ = 0; }

 private:
  bool WriteNow(const uint8_t* bytes, size_t count);
  bool RoomFits(size_t count) const;

  Files& files_;
  int slot_;
  std::unique_ptr<uint8_t[]> buffer_;
  size_t held_ = 0;
  size_t roomSize_ = 0;  // of the last room given
};

}  // namespace platform
