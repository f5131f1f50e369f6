#include "compiler/source_positions.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "compiler/conversion.h"
#include "compiler/text_survey.h"
#include "tests/support/memory_io.h"

namespace compiler {
namespace {

// Unknown codes anywhere, chunk boundaries and carried tokens included:
// the core gives where each report text begins, and the line and column of
// the code.
TEST(SourcePositions, UnknownCodesAreFoundWhereTheyStand) {
  for (size_t at : {size_t(0), size_t(4090), size_t(4093), size_t(4095), size_t(8185)}) {
    std::string source = "{DESCRIPTION}A line of its own~\r\n" + std::string(at, 'x') +
                         "{FOO}ab\r\n{:} open\r\ncomment~ {BAR} and a longer text}cd";
    for (size_t i = 100; i < source.size() && i < at; i += 100) source.replace(i, 2, "\r\n");
    testing_support::MemoryIo io(source);
    CompilerState state;
    state.countLines = true;
    ASSERT_EQ(ConvertSource(state, io), SourceKind::kAscii);
    const std::vector<std::string> texts = {"{FOO}", "{BAR}", " a longer text}"};
    ASSERT_EQ(io.unknownCodes, texts) << at;
    for (size_t i = 0; i < texts.size(); ++i) {
      const size_t expected = source.find(texts[i], at);
      EXPECT_EQ(io.unknownOffsets[i], int64_t(expected)) << at << " " << texts[i];
      // Counted on the way: a stray "}" stands where it is, past its text.
      const LinePlace found = io.unknownPlaces[i];
      const LinePlace code = testing_support::PlaceIn(
          source,
          texts[i].back() == '}' && texts[i][0] != '{' ? expected + texts[i].size() - 1 : expected);
      EXPECT_EQ(found.line, code.line) << at << " " << texts[i];
      EXPECT_EQ(found.column, code.column) << at << " " << texts[i];
    }
  }
}

// Runs of line ends longer than a counter's byte lanes hold, with odd
// ends, in one piece of text and in two: every one is counted.
TEST(SourcePositions, DenseLineEndsAreAllCounted) {
  for (size_t lines : {size_t(63), size_t(8127), size_t(8128), size_t(16257), size_t(70001)}) {
    const std::string text = std::string(lines, '\n') + "ab";
    const int64_t b = int64_t(lines) + 1;
    LineCounter whole;
    const LinePlace place = whole.PlaceOf(text, 0, b);
    EXPECT_EQ(place.line, b) << lines;
    EXPECT_EQ(place.column, 2) << lines;
    LineCounter split;
    const size_t half = lines / 2 + 1;
    split.CountAll(std::string_view(text).substr(0, half), 0);
    const LinePlace later = split.PlaceOf(std::string_view(text).substr(half), int64_t(half), b);
    EXPECT_EQ(later.line, b) << lines;
    EXPECT_EQ(later.column, 2) << lines;
  }
}

// Records the places of lost text too.
class LostNotingIo : public testing_support::MemoryIo {
 public:
  using MemoryIo::MemoryIo;
  void FoundLostText(LostText, LinePlace place) override { lost.push_back(place); }
  std::vector<LinePlace> lost;
};

// NULs, no-break spaces (0xFF) and line ends are found as the text is read,
// wherever they stand: at a chunk's edges, in a token carried into the next
// chunk (with an LF in it), far on. Each is where it stands, and the macro
// is that of the text with blanks for the no-break spaces.
TEST(SourcePositions, NulsBlanksAndLinesAtEveryEdge) {
  for (size_t at : {size_t(1), size_t(63), size_t(4090), size_t(4094), size_t(4095), size_t(4096),
                    size_t(8187), size_t(8191), size_t(8192), size_t(70000)}) {
    for (const std::string& mark :
         {std::string(1, '\0'), std::string("\xFF"), std::string("{a\nb\r\nc")}) {
      std::string source(at + 9000, 'x');
      for (size_t i = 50; i < source.size(); i += 97) source.replace(i, 2, i % 2 ? "\r\n" : "\n");
      source.replace(at, mark.size(), mark);
      source += "{FOO}";
      LostNotingIo io(source);
      CompilerState state;
      state.countLines = true;
      state.noBreakSpaceIsBlank = true;
      ASSERT_EQ(ConvertSource(state, io), SourceKind::kAscii);
      const LinePlace foo = testing_support::PlaceIn(source, source.size() - 5);
      ASSERT_EQ(io.unknownPlaces.size(), mark[0] == '{' ? 2u : 1u) << at;
      EXPECT_EQ(io.unknownPlaces.back(), foo) << at << " " << int(mark[0]);
      if (mark[0] == '{') {
        EXPECT_EQ(io.unknownPlaces[0], testing_support::PlaceIn(source, at)) << at;
      }
      if (mark[0] == '\0') {
        ASSERT_EQ(io.lost.size(), 1u) << at;
        EXPECT_EQ(io.lost[0], testing_support::PlaceIn(source, at)) << at;
      } else {
        EXPECT_TRUE(io.lost.empty()) << at;
      }
      std::string blank = source;
      std::replace(blank.begin(), blank.end(), '\xFF', ' ');
      testing_support::MemoryIo plain(blank);
      CompilerState plainState;
      ConvertSource(plainState, plain);
      EXPECT_EQ(io.macro, plain.macro) << at;
    }
  }
}

// The survey of a copy agrees with counting the bytes one by one, for every
// length around the 64-byte steps and marks at their edges, and adds to
// what it was given.
TEST(TextSurvey, AgreesWithCountingByteByByte) {
  for (size_t length = 0; length <= 200; ++length) {
    for (size_t at : {size_t(0), size_t(62), size_t(63), size_t(64), size_t(127), size_t(199)}) {
      for (const char mark : {'\n', '\0', '\xFF', 'x'}) {
        std::string text(length, 'a');
        for (size_t i = 5; i < length; i += 29) text[i] = '\n';
        if (at < length) text[at] = mark;
        TextSurvey expected{3, 7, false};
        for (size_t i = 0; i < length; ++i) {
          expected.lineEnds += text[i] == '\n';
          if (text[i] == '\n') expected.lastLineEnd = 1000 + int64_t(i);
          expected.nulOrFf |= text[i] == '\0' || text[i] == '\xFF';
        }
        TextSurvey copied{3, 7, false}, looked{3, 7, false};
        std::string copy(length, '?');
        CopySurveying(copy.data(), text.data(), length, 1000, copied);
        SurveyText(text, 1000, looked);
        EXPECT_EQ(copy, text);
        for (const TextSurvey& s : {copied, looked}) {
          EXPECT_EQ(s.lineEnds, expected.lineEnds) << length << " " << at;
          EXPECT_EQ(s.lastLineEnd, expected.lastLineEnd) << length << " " << at;
          EXPECT_EQ(s.nulOrFf, expected.nulOrFf) << length << " " << at << " " << int(mark);
        }
      }
    }
  }
}

}  // namespace
}  // namespace compiler
