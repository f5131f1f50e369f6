#include "posix/io.h"

#include <unistd.h>

#include <cerrno>

namespace platform {

IoResult ReadAll(int fd, void* buffer, size_t count, void (*onInterrupt)(void*), void* context) {
  IoResult r;
  auto* bytes = static_cast<unsigned char*>(buffer);
  while (r.done < count) {
    ssize_t n = read(fd, bytes + r.done, count - r.done);
    if (n < 0 && errno == EINTR) {
      if (onInterrupt) onInterrupt(context);
      continue;
    }
    if (n < 0) {
      r.err = errno;
      break;
    }
    if (n == 0) break;
    r.done += size_t(n);
  }
  return r;
}

IoResult WriteAll(int fd, const void* buffer, size_t count, void (*onInterrupt)(void*),
                  void* context) {
  IoResult r;
  const auto* bytes = static_cast<const unsigned char*>(buffer);
  while (r.done < count) {
    ssize_t n = write(fd, bytes + r.done, count - r.done);
    if (n < 0 && errno == EINTR) {
      if (onInterrupt) onInterrupt(context);
      continue;
    }
    if (n < 0) {
      r.err = errno;
      break;
    }
    if (n == 0) break;
    r.done += size_t(n);
  }
  return r;
}

}  // namespace platform
