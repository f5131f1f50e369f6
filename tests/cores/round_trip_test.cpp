// UNL's listings compiled back by KL give the macro they came from.
#include <gtest/gtest.h>

#include <random>

#include "lister/listing.h"
#include "tests/support/macro_image.h"
#include "tests/support/macro_round_trip.h"

namespace programs {
namespace {

using lister::OutputMode;
using macro::Word;

using Macro = testing_support::MacroParts;
using testing_support::ParseMacro;

std::string Compile(const std::string& listing) {
  return testing_support::CompileText(listing).macro;
}

// Words that UNL lists as nothing.
bool Vanishes(Word w, OutputMode mode) {
  const uint8_t hi = macro::HighByte(w), lo = macro::LowByte(w);
  // Tab and line feed survive in both modes. The other control characters vanish from a document,
  // but from an ASCII listing only those below 0x0E: 0x000D is lost in both modes, 0x001A only in
  // a document.
  if (hi == 0) return lo < 0x20 && lo != 0x09 && lo != 0x0A && (mode == OutputMode::kDocument || lo < 0x0E);
  // High bytes 0x00 to 0x0C, 0x80 and 0xFC to 0xFF are listed; the gaps between them are not. So
  // 0x0D0A vanishes, while 0x0C0A and 0x8008 stay.
  return (hi > 0x0C && hi < 0x80) || (hi > 0x80 && hi < 0xFC);
}

// A random word of those that UNL lists so that KL reads them back. KL's
// numeric forms stop at 254 and name only variables 0 to 9; command 0 shares
// the name "{INVALID}" with key 87.
Word ReversibleWord(std::mt19937& random, OutputMode mode) {
  // Both ends of the range are included.
  auto pick = [&](int first, int last) { return Word(std::uniform_int_distribution<int>(first, last)(random)); };
  const bool document = mode == OutputMode::kDocument;
  // Ten equal chances: three give plain characters, and in ASCII mode case 4 does too, so about 40
  // percent of those words are plain text.
  switch (pick(0, 9)) {
    case 0: case 1: case 2: return pick(0x20, 0x7E);
    case 3: return pick(0, 1) ? 0x0009 : 0x000A;
    case 4: return document ? pick(0x80, 0xFE) : pick(0x20, 0x7E);
    // High byte 12 is the last one below the gap that Vanishes describes; in ASCII mode the
    // largest word made here is 0x0CFE.
    case 5: return Word(pick(1, 12) << 8 | pick(0, document ? 255 : 254));
    case 6: return Word(0xFC00 | pick(1, 254));
    case 7: return Word(0x8000 | pick(0, 254));
    case 8: return pick(0, 1) ? Word(0xFD00 | pick(1, 254)) : Word(0xFF00 | pick(0, 9));
    // Alt with a capital letter or a digit: 'A' gives 0xFE41.
    default: return Word(0xFE00 | (pick(0, 1) ? pick('A', 'Z') : pick('0', '9')));
  }
}

// The length drawn is only an upper bound, since dropped characters and trimmed trailing blanks
// shorten the text. It never passes 39, the most that KL stores of a description.
std::string RandomDescription(std::mt19937& random) {
  const int length = std::uniform_int_distribution<int>(0, 39)(random);
  std::string text;
  for (int i = 0; i < length; ++i) {
    char c = char(std::uniform_int_distribution<int>(0x20, 0x7E)(random));
    if (c != '~' && c != '{' && c != '}') text += c;
  }
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

TEST(RoundTrip, GeneratedMacrosOfReversibleWords) {
  // The fixed seed repeats the same macros on each run with one standard library; another library
  // may map the same random numbers to other values.
  std::mt19937 random(1234);
  for (OutputMode mode : {OutputMode::kDocument, OutputMode::kAscii}) {
    for (int i = 0; i < 200; ++i) {
      Macro m{RandomDescription(random), {}};
      // Every tenth macro may reach 6000 words, so that some listings cross KL's 4096-byte chunks;
      // the rest stay at 60 or fewer.
      const int size = std::uniform_int_distribution<int>(0, i % 10 == 0 ? 6000 : 60)(random);
      for (int k = 0; k < size; ++k) m.body.push_back(ReversibleWord(random, mode));
      SCOPED_TRACE(testing::Message() << (mode == OutputMode::kAscii ? "ascii" : "document")
                                      << " macro " << i << " \"" << m.description << "\"");
      std::optional<std::string> listing =
          lister::ListMacroBytes(testing_support::MacroImage(m.description, m.body), mode);
      ASSERT_TRUE(listing);
      const Macro back = ParseMacro(Compile(*listing));
      EXPECT_EQ(back.description, m.description);
      // k ends as the length of the common prefix, which lets a failure show the first differing
      // word instead of two whole bodies.
      size_t k = 0;
      while (k < m.body.size() && k < back.body.size() && back.body[k] == m.body[k]) ++k;
      ASSERT_EQ(k, m.body.size()) << std::hex << "first difference: 0x"
                                  << (k < m.body.size() ? m.body[k] : 0) << " came back as 0x"
                                  << (k < back.body.size() ? back.body[k] : 0);
      // The prefix check alone would pass a result with extra words at its end: 3 words that came
      // back as 5 still give k = 3.
      ASSERT_EQ(back.body.size(), m.body.size());
    }
  }
}

TEST(RoundTrip, CorpusMacros) {
  const auto corpus = testing_support::CorpusFiles("wpm");
  if (corpus.empty()) GTEST_SKIP() << "no corpus";
  for (const auto& [name, bytes] : corpus) {
    const Macro original = ParseMacro(bytes);
    for (OutputMode mode : {OutputMode::kDocument, OutputMode::kAscii}) {
      SCOPED_TRACE(name + (mode == OutputMode::kAscii ? " ascii" : " document"));
      // These listings use the default spelling, which drops some words, so the expected body is
      // the original without them, in the same order.
      std::vector<Word> listed;
      for (Word w : original.body)
        if (!Vanishes(w, mode)) listed.push_back(w);
      const Macro back = ParseMacro(Compile(lister::ListMacroBytes(bytes, mode).value()));
      EXPECT_EQ(back.description, original.description);
      EXPECT_EQ(back.body, listed);
    }
  }
}

}  // namespace
}  // namespace programs
