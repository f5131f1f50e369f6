// The fuzz targets' in-memory conversion reads its two pieces as one source
// and keeps only the macro of the conversion under way.
#include "fuzz/fuzz_io.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FuzzIo, ReadsHeadAndTailAsOneSourceFromAnyOffset) {
  const std::string head = "\xFFWPC head", tail = "the input";
  const std::string whole = head + tail;
  fuzzing::FuzzIo io;
  for (size_t from = 0; from <= whole.size() + 2; ++from) {
    for (size_t count = 1; count <= whole.size() + 1; ++count) {
      io.Start(head, tail);
      EXPECT_EQ(io.SourceLength(), int64_t(whole.size()));
      io.SeekSource(int64_t(from));
      // Each read gives as much as a file would, across the pieces' edge too.
      std::string read;
      char buffer[32];
      for (size_t at = from, n; (n = io.ReadSource(buffer, count)) > 0; at += n) {
        EXPECT_EQ(std::string(buffer, n), whole.substr(at, count)) << from << " " << count;
        read.append(buffer, n);
      }
      EXPECT_EQ(read, from < whole.size() ? whole.substr(from) : "") << from << " " << count;
    }
  }
}

TEST(FuzzIo, TheMacroIsWhatWasWrittenSinceTheStart) {
  fuzzing::FuzzIo io;
  io.Start("first");
  const uint8_t old[] = {9, 9, 9, 9};
  io.WriteMacro(old, sizeof old);
  io.Start("second");
  uint8_t* room = io.MacroRoom(8);
  room[0] = 1;
  room[1] = 2;
  io.WriteMacro(room, 2);
  const uint8_t more[] = {3, 4, 5};
  io.WriteMacro(more, sizeof more);
  EXPECT_EQ(io.Macro(), std::string_view("\x01\x02\x03\x04\x05", 5));
}

}  // namespace
