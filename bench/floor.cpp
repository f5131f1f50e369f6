// The floor for KL: the reads and writes that KL makes of a code page 437
// source, and no work between them. The source is read in pieces of
// 64 KiB; for every byte read two go out, in writes of 64 KiB. compare.sh
// runs it beside KL so that every run prints KL's distance to the kernel.
//   floor SOURCE DESTINATION
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// KL's read and write sizes; pieces that fit the L2 cache, so that the
// kernel's copies hit it.
constexpr size_t kPiece = 64 * 1024;

bool WriteAll(int fd, const char* bytes, size_t count) {
  while (count > 0) {
    const ssize_t n = write(fd, bytes, count);
    if (n <= 0) return false;
    bytes += n;
    count -= size_t(n);
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: floor SOURCE DESTINATION\n");
    return 2;
  }
  const int in = open(argv[1], O_RDONLY);
  const int out = open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (in < 0 || out < 0) {
    std::perror("floor");
    return 1;
  }
  std::vector<char> bytes(kPiece), words(kPiece);
  size_t owed = 0;  // bytes to write, two for every byte read
  for (;;) {
    const ssize_t n = read(in, bytes.data(), kPiece);
    if (n < 0) return 1;
    owed += 2 * size_t(n);
    for (; owed >= kPiece || (n == 0 && owed > 0); owed -= std::min(owed, kPiece))
      if (!WriteAll(out, words.data(), std::min(owed, kPiece))) return 1;
    if (n == 0) break;
  }
  return close(out) == 0 ? 0 : 1;
}
