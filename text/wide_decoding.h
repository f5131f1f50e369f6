#pragma once
// The decoder's loop over 64-byte blocks, for processors with AVX-512.
#include <cstdint>

namespace platform {

// Where decoding stands: the next byte read and written, the line and
// where it began in the input, whether a CR is before the next byte.
struct DecodeCursor {
  const char* in;
  char* out;
  int64_t line;
  const char* lineStart;
  bool afterCr;
};

// Whether this processor runs DecodeWideBlocks.
bool HasWideDecoding();

// Decodes 64-byte blocks from cursor.in on while each holds only bytes below
// 0x80 (any byte when cp437) and UTF-8 pairs of U+0080 - U+00FF that code
// page 437 has (byteOfLatin1: their bytes by code point - 0x80), an LF as CR
// LF unless a CR is before it; stops before the first other block or where
// fewer than 65 bytes are left. The output has room for twice the input
// and 8 bytes.
void DecodeWideBlocks(DecodeCursor& cursor, const char* end, bool cp437,
                      const uint8_t* byteOfLatin1);

}  // namespace platform
