// The floor for KL and UNL: the reads and writes that they make, and no
// work between them. The source is read in pieces of 64 KiB; for every 100
// bytes read PERCENT go out (KL: 200, two bytes a character), in writes of
// 64 KiB. compare.sh runs it beside them so that every run prints their
// distance to the kernel.
//   floor SOURCE DESTINATION [PERCENT]
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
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
  if (argc != 3 && argc != 4) {
    std::fprintf(stderr, "usage: floor SOURCE DESTINATION [PERCENT]\n");
    return 2;
  }
  const size_t percent = argc == 4 ? size_t(std::strtoul(argv[3], nullptr, 10)) : 200;
  const int in = open(argv[1], O_RDONLY);
  const int out = open(argv[2], O_WRONLY | O_CREAT | O_TRUNC, 0666);
  if (in < 0 || out < 0) {
    std::perror("floor");
    return 1;
  }
  std::vector<char> bytes(kPiece), output(kPiece);
  size_t taken = 0, written = 0;
  for (;;) {
    const ssize_t n = read(in, bytes.data(), kPiece);
    if (n < 0) return 1;
    taken += size_t(n);
    // Whole pieces while the text runs, the rest at its end.
    for (const size_t due = taken * percent / 100;
         due - written >= kPiece || (n == 0 && due > written);) {
      const size_t piece = std::min(due - written, kPiece);
      if (!WriteAll(out, output.data(), piece)) return 1;
      written += piece;
    }
    if (n == 0) break;
  }
  return close(out) == 0 ? 0 : 1;
}
