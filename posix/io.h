#pragma once
#include <cstddef>

namespace platform {

// What a whole read or write did: the bytes moved, and the errno of the
// failure that stopped it (0: none; fewer bytes then mean the end of the
// file, or a write that stored nothing).
struct IoResult {
  size_t done = 0;
  int err = 0;
};

// read(2) or write(2) until count bytes are moved, the file ends or a call
// fails. A call interrupted by a signal is made again, after onInterrupt
// (when given, with context; it may throw to end the program). Each
// interface maps err its own way.
IoResult ReadAll(int fd, void* buffer, size_t count, void (*onInterrupt)(void*) = nullptr,
                 void* context = nullptr);
IoResult WriteAll(int fd, const void* bytes, size_t count, void (*onInterrupt)(void*) = nullptr,
                  void* context = nullptr);
// As ReadAll, from offset, with the file's own offset left where it stands
// (pread(2)).
IoResult ReadAllAt(int fd, void* buffer, size_t count, long long offset);

}  // namespace platform
