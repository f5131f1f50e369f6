// Feeds any bytes to the compiler core, as they stand and as the text area
// of a WordPerfect 5.x document, and checks that a well-formed macro file
// comes out.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "compiler/conversion.h"
#include "fuzz/fuzz_io.h"
#include "macro/header.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

// 56 + P + 2(n + 1) bytes, the body behind the packet, 0x0000 last and
// nowhere before it.
void CheckMacro(std::string_view macro) {
  const auto* bytes = reinterpret_cast<const uint8_t*>(macro.data());
  const size_t size = macro.size();
  Check(size >= 60 && size % 2 == 0);
  const uint32_t packet = macro::Read32(bytes, size, 28);
  Check(packet >= 2 && packet <= 40 && packet % 2 == 0);
  Check(macro::Read32(bytes, size, 4) == 56 + packet);
  Check(bytes[56 + packet - 1] == 0);
  for (size_t i = 56 + packet; i + 2 < size; i += 2) Check((bytes[i] | bytes[i + 1]) != 0);
  Check(bytes[size - 2] == 0 && bytes[size - 1] == 0);
}

// One compiler state for the whole run, each input a file of it, as a batch
// run converts them: the source is head and then the input.
void Convert(compiler::CompilerState& state, fuzzing::FuzzIo& io, std::string_view head,
             std::string_view input) {
  io.Start(head, input);
  compiler::SourceKind kind = compiler::ConvertSource(state, io);
  if (kind == compiler::SourceKind::kAscii || kind == compiler::SourceKind::kDocument)
    CheckMacro(io.Macro());
  else Check(io.Macro().empty());
}

// A document prefix whose pointer the first two bytes choose (up to 12 KiB),
// to stand before the whole input.
std::string_view DocumentPrefix(const uint8_t* data, size_t size) {
  static std::string prefix(16 + 12000, ' ');
  uint32_t pointer = 16;
  if (size >= 2) pointer += (data[0] | (data[1] << 8)) % 12000;
  const char header[16] = {
      '\xFF', 'W', 'P', 'C', char(pointer & 0xFF), char(pointer >> 8), 0, 0, 1, 10, 0, 0,
      0,      0,   0,   0};
  prefix.replace(0, 16, header, 16);
  return std::string_view(prefix).substr(0, pointer);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static compiler::CompilerState state;
  static fuzzing::FuzzIo io;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  Convert(state, io, {}, input);
  Convert(state, io, DocumentPrefix(data, size), input);
  return 0;
}
