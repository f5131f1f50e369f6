// Feeds any bytes to the compiler core, as they stand and as the text area
// of a WordPerfect 5.x document, and checks that a well-formed macro file
// comes out.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "compiler/conversion.h"
#include "macro/header.h"
#include "tests/support/memory_io.h"

namespace {

void Check(bool condition) {
  if (!condition) std::abort();
}

// 56 + P + 2(n + 1) bytes, the body behind the packet, 0x0000 last and
// nowhere before it.
void CheckMacro(const std::string& macro) {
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
// run converts them.
void Convert(compiler::CompilerState& state, std::string source) {
  testing_support::MemoryIo io(std::move(source));
  compiler::SourceKind kind = compiler::ConvertSource(state, io);
  if (kind == compiler::SourceKind::kAscii || kind == compiler::SourceKind::kDocument)
    CheckMacro(io.macro);
  else
    Check(io.macro.empty());
}

// A document prefix whose pointer the first two bytes choose (up to 12 KiB),
// the rest of the input behind it.
std::string AsDocument(const uint8_t* data, size_t size) {
  uint32_t pointer = 16;
  if (size >= 2) pointer += (data[0] | (data[1] << 8)) % 12000;
  std::string doc;
  doc.reserve(pointer + size);
  const char prefix[16] = {'\xFF', 'W', 'P', 'C', char(pointer & 0xFF), char(pointer >> 8), 0, 0,
                           1, 10, 0, 0, 0, 0, 0, 0};
  doc.append(prefix, 16).append(pointer - 16, ' ');
  return doc.append(reinterpret_cast<const char*>(data), size);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static compiler::CompilerState state;
  Convert(state, std::string(reinterpret_cast<const char*>(data), size));
  Convert(state, AsDocument(data, size));
  return 0;
}
