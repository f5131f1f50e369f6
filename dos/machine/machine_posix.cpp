/*
 * Answers from the host process whether a block can be allocated, where the executable lies and
 * what arguments it was given.
 */
#include <unistd.h>

#include <memory>
#include <new>

#include "dos/machine/dos_names.h"
#include "dos/machine/machine.h"

namespace platform {

bool Machine::DefaultCanAllocate(size_t bytes) {
  // A trial only: the block is freed on return, so true reserves nothing.
  std::unique_ptr<char[]> block(new (std::nothrow) char[bytes]);
  return block != nullptr;
}

std::string ProgramDirectoryOfExecutable() {
  char buf[4096];
  ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
  if (n <= 0) return "";
  // readlink adds no terminating zero; n gives the length.
  std::string path(buf, size_t(n));
  std::string dos = DosFromHost(path);
  size_t slash = dos.rfind('\\');
  return slash == std::string::npos ? "" : dos.substr(0, slash + 1);
}

std::string CommandTailOf(int argc, char** argv) {
  std::string tail;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) tail += ' ';
    tail += argv[i];
  }
  return tail;
}

}  // namespace platform
