/*
 * Checks the whole-buffer calls on a pipe and on a bad descriptor.
 */
#include "posix/io.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace platform {
namespace {

TEST(ReadAll, TakesEveryByteUpToTheEndOfTheFile) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  ASSERT_EQ(WriteAll(fds[1], "abcdef", 6).done, 6u);
  // With no writer left, the read after the sixth byte returns 0; otherwise ReadAll would wait for
  // the other ten.
  close(fds[1]);
  char buffer[16] = {};
  const IoResult r = ReadAll(fds[0], buffer, sizeof buffer);
  close(fds[0]);
  EXPECT_EQ(r.done, 6u);
  EXPECT_EQ(r.err, 0);
  EXPECT_EQ(std::string(buffer, r.done), "abcdef");
}

TEST(WriteAll, GivesTheErrnoOfTheFailure) {
  char byte = 'x';
  const IoResult written = WriteAll(-1, &byte, 1);
  EXPECT_EQ(written.done, 0u);
  EXPECT_EQ(written.err, EBADF);
  const IoResult read = ReadAll(-1, &byte, 1);
  EXPECT_EQ(read.err, EBADF);
}

}  // namespace
}  // namespace platform
