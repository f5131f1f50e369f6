#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace compiler {

// The LFs from p up to end, as many bytes at a time as the processor takes.
int64_t CountLineEnds(const char* p, const char* end);

// What a text's bytes hold, gathered while they are copied.
struct TextSurvey {
  int64_t lineEnds = 0;      // LFs
  int64_t lastLineEnd = -1;  // the offset of the last
  bool nulOrFf = false;      // a NUL or a 0xFF byte
};

// Copies count bytes from in to out, adding what they hold to survey; in[0]
// stands at offset in the text.
void CopySurveying(char* out, const char* in, size_t count, int64_t offset, TextSurvey& survey);
// The same without a copy.
void SurveyText(std::string_view text, int64_t offset, TextSurvey& survey);

}  // namespace compiler
