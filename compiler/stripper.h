#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace compiler {

// What a document code cut by the end of a block leaves for the next block.
struct StripCarry {
  std::string carried;     // an incomplete code, put in front of the next block
  uint32_t skipCount = 0;  // bytes of a code still to skip at the next block's start
};

// Rewrites text in place with the document's plain text from start on:
// printable bytes, LF, TAB for plain tab codes, and complete four-byte
// extended-character groups; every other formatting code is removed.
void StripDocument(std::string& text, size_t start, StripCarry& carry);

}  // namespace compiler
