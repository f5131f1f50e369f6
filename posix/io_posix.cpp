/*
 * Moves whole buffers through read, pread and write, which may each transfer less than asked. The
 * three public functions differ only in the call they hand to MoveAll, which keeps the count and
 * the errno.
 */
#include "posix/io.h"

#include <unistd.h>

#include <cerrno>

namespace platform {
namespace {

// Calls transfer(offset, count) until count bytes are moved, it returns 0
// or it fails with anything but EINTR.
template <typename Transfer>
IoResult MoveAll(size_t count, Transfer transfer, void (*onInterrupt)(void*), void* context) {
  IoResult r;
  while (r.done < count) {
    const ssize_t n = transfer(r.done, count - r.done);
    // Nothing was moved, so done stands and the next call asks for the same bytes.
    if (n < 0 && errno == EINTR) {
      if (onInterrupt) onInterrupt(context);
      continue;
    }
    if (n < 0) {
      r.err = errno;
      break;
    }
    // Without this stop, the end of a file would loop forever.
    if (n == 0) break;
    r.done += size_t(n);
  }
  return r;
}

}  // namespace

IoResult ReadAll(int fd, void* buffer, size_t count, void (*onInterrupt)(void*), void* context) {
  auto* bytes = static_cast<unsigned char*>(buffer);
  return MoveAll(
      count, [&](size_t at, size_t n) { return read(fd, bytes + at, n); }, onInterrupt, context);
}

IoResult ReadAllAt(int fd, void* buffer, size_t count, long long offset) {
  auto* bytes = static_cast<unsigned char*>(buffer);
  // The file position is worked out from at on each call, so a short read continues at offset plus
  // the bytes already done.
  return MoveAll(
      count, [&](size_t at, size_t n) { return pread(fd, bytes + at, n, off_t(offset + at)); },
      nullptr, nullptr);
}

IoResult WriteAll(int fd, const void* buffer, size_t count, void (*onInterrupt)(void*),
                  void* context) {
  const auto* bytes = static_cast<const unsigned char*>(buffer);
  return MoveAll(
      count, [&](size_t at, size_t n) { return write(fd, bytes + at, n); }, onInterrupt, context);
}

}  // namespace platform
