// Lossless listings compiled back by KL give every word and what a
// description can hold.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>

#include "lister/listing.h"
#include "tests/support/macro_round_trip.h"

namespace programs {
namespace {

using lister::OutputMode;
using lister::Spelling;
using macro::Word;
using testing_support::ParseMacro;

constexpr OutputMode kModes[] = {OutputMode::kAscii, OutputMode::kDocument};
const char* Name(OutputMode mode) { return mode == OutputMode::kAscii ? "ascii" : "document"; }

// A macro file laid out byte by byte: header, description packet of any
// bytes and length (the shared builder keeps 39), body, end word.
std::string AnyMacroFile(const std::string& description, const std::vector<Word>& body) {
  const size_t packet = description.empty() ? 2 : description.size() + 2 - description.size() % 2;
  std::string f(56, '\0');
  auto put = [&](size_t at, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) f[at + size_t(i)] = char(value >> (8 * i));
  };
  f.replace(0, 4, "\xFFWPC");
  put(4, uint32_t(56 + packet), 4);
  put(8, 0x01010101, 4);  // product, file type, version 1.1
  put(16, 0xFFFB, 2);
  put(18, 4, 2);
  put(20, 40, 2);
  put(26, 1, 2);
  put(28, uint32_t(packet), 4);
  put(32, 56, 4);
  f += description;
  f.resize(56 + packet, '\0');
  for (Word w : body) f += {char(w & 0xFF), char(w >> 8)};
  return f + std::string(2, '\0');
}

std::string Listing(const std::string& macro, OutputMode mode) {
  return lister::ListMacroBytes(macro, mode, Spelling::kLossless).value();
}

// Line ends as a Linux editor keeps them, and back.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  for (size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
    text.replace(at, from.size(), to);
  return text;
}

// The bytes of an ASCII listing: CR only before LF, LF only behind CR, no
// control character but the tab, nothing that KL drops from a body (NUL,
// 0xFF; a description may hold 0xFF) or reads as the end of the text, and
// no DEL.
void ExpectPlainBytes(const std::string& listing) {
  const size_t bodyStart = listing.starts_with("{DESCRIPTION}") ? listing.find('\n') : 0;
  for (size_t i = 0; i < listing.size(); ++i) {
    const uint8_t c = uint8_t(listing[i]);
    if (c == '\r') {
      ASSERT_TRUE(i + 1 < listing.size() && listing[i + 1] == '\n') << "lone CR at " << i;
    } else if (c == '\n') {
      ASSERT_TRUE(i > 0 && listing[i - 1] == '\r') << "lone LF at " << i;
    } else {
      ASSERT_TRUE(c == '\t' || (c >= 0x20 && c != 0x7F && (c != 0xFF || i < bodyStart)))
          << "byte 0x" << std::hex << int(c) << " at " << std::dec << i;
    }
  }
  EXPECT_EQ(Replace(Replace(listing, "\r\n", "\n"), "\n", "\r\n"), listing);
}

// Lists the macro losslessly in the mode, compiles the listing back and
// expects its body and the description given.
void ExpectRoundTrip(const std::string& macro, OutputMode mode, const std::string& description,
                     bool noUnknownCodes = true) {
  const std::string listing = Listing(macro, mode);
  if (mode == OutputMode::kAscii) ExpectPlainBytes(listing);
  const testing_support::Compiled compiled = testing_support::CompileText(listing);
  const testing_support::MacroParts original = ParseMacro(macro), back = ParseMacro(compiled.macro);
  EXPECT_EQ(back.description, description);
  size_t k = 0;
  while (k < original.body.size() && k < back.body.size() && back.body[k] == original.body[k]) ++k;
  ASSERT_EQ(k, original.body.size())
      << std::hex << "first difference at word " << std::dec << k << std::hex << ": 0x"
      << (k < original.body.size() ? original.body[k] : 0) << " came back as 0x"
      << (k < back.body.size() ? back.body[k] : 0);
  ASSERT_EQ(back.body.size(), original.body.size());
  if (noUnknownCodes) {
    EXPECT_TRUE(compiled.unknownCodes.empty()) << "first: " << compiled.unknownCodes.front();
  }
}

std::vector<Word> EveryNonzeroWord() {
  std::vector<Word> words(0xFFFF);
  std::iota(words.begin(), words.end(), Word(1));
  return words;
}

TEST(LosslessListing, EveryNonzeroWordInOrderAndShuffled) {
  std::vector<Word> words = EveryNonzeroWord();
  const std::string inOrder = AnyMacroFile("Every word", words);
  std::shuffle(words.begin(), words.end(), std::mt19937(2024));
  const std::string shuffled = AnyMacroFile("Every word", words);
  for (OutputMode mode : kModes) {
    SCOPED_TRACE(Name(mode));
    ExpectRoundTrip(inOrder, mode, "Every word", false);
    ExpectRoundTrip(shuffled, mode, "Every word", false);
  }
}

// Words that make trouble beside each other: braces beside what would make
// a name, a number or an Alt form of them, tildes and colons, line ends,
// and words the DOS listing writes as others or drops.
constexpr Word kAwkward[] = {
    '{', '{', '}', '}', '}', '~', ':', ';', 'H', 'O', 'M', 'E', 'A', 'L', 'T', ' ', '1', '2',
    '5', ',', '&', '"', '-', '^', 'V', 'R', 0x0009, 0x000A, 0x000D, 0x001A, 0x0000, 0x007F,
    0x0080, 0x00FF, 0x050C, 0x0509, 0x0615, 0x0513, 0xFE7B, 0xFE7D, 0xFE20, 0xFE61, 0xFEFF,
    0xFF0A, 0xFFFF, 0xFC00, 0xFC3A, 0xFC0B, 0x8008, 0x8062, 0x8057, 0x01FF, 0x0D0A, 0x7B7D,
};

TEST(LosslessListing, RandomMacrosOfAwkwardNeighbours) {
  std::mt19937 random(77);
  auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(random); };
  for (int i = 0; i < 400; ++i) {
    std::vector<Word> body(pick(i % 20 == 0 ? 9000 : 40));
    for (Word& w : body) w = kAwkward[pick(std::size(kAwkward))];
    const std::string macro = AnyMacroFile(i % 3 ? "Awkward" : "", body);
    for (OutputMode mode : kModes) {
      SCOPED_TRACE(testing::Message() << Name(mode) << " macro " << i);
      // Long macros cross the compiler's chunks, where a "}" can lose the
      // "{" before it and be reported, though it stays a "}".
      ExpectRoundTrip(macro, mode, i % 3 ? "Awkward" : "", body.size() < 1000);
    }
  }
}

std::vector<Word> Text(std::string_view text) { return {text.begin(), text.end()}; }

std::vector<Word> operator+(std::vector<Word> a, const std::vector<Word>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Neighbourhoods that random macros rarely make: a "}" just within and just
// beyond the reach of a "{" behind a name, runs of "}", and a "}}" run at
// the boundary of KL's 4096-byte chunks, where the "{" before it is out of
// sight.
TEST(LosslessListing, CloseBracesInEveryNeighbourhood) {
  struct Case {
    const char* name;
    std::vector<Word> body;
    bool noUnknownCodes = true;
  };
  const Case cases[] = {
      {"a run at the start", Text("}}}}")},
      {"a run behind text", Text("abc}}}")},
      {"behind a name, within reach", std::vector<Word>{0x8008} + Text("aaaaaaaaa}}")},
      {"behind a name, beyond reach", std::vector<Word>{0x8008} + Text("aaaaaaaaaa}}")},
      {"behind a literal brace", Text("{aaaaaaaaaaaaaaaaaaaa}}")},
      {"behind Alt with braces", std::vector<Word>{0xFE7D, '}', '}', 0xFE7B, '}'}},
      {"letters that would make names", Text("{HOME}{VAR 1}{ALT }}{12}{:}~{;}")},
      {"a description keyword", Text("{DESCRIPTION}x~")},
      {"a run across the chunk boundary", Text(std::string(4085, 'a')) + Text("{}aaaaaaaa}}}a"),
       false},
  };
  for (const Case& c : cases) {
    for (OutputMode mode : kModes) {
      SCOPED_TRACE(testing::Message() << c.name << " " << Name(mode));
      ExpectRoundTrip(AnyMacroFile("", c.body), mode, "", c.noUnknownCodes);
    }
  }
}

TEST(LosslessListing, CorpusMacros) {
  const auto corpus = testing_support::CorpusFiles("wpm");
  if (corpus.empty()) GTEST_SKIP() << "no corpus";
  for (const auto& [name, bytes] : corpus) {
    for (OutputMode mode : kModes) {
      SCOPED_TRACE(name + " " + Name(mode));
      ExpectRoundTrip(bytes, mode, ParseMacro(bytes).description);
      // The same listing as an editor on Linux saves it, and back.
      if (mode == OutputMode::kAscii) {
        const std::string lf = Replace(Listing(bytes, mode), "\r\n", "\n");
        const std::string back = testing_support::CompileText(Replace(lf, "\n", "\r\n")).macro;
        EXPECT_EQ(ParseMacro(back).body, ParseMacro(bytes).body);
      }
    }
  }
}

// A description keeps what it can of itself: tabs and printable characters
// but "~" and DEL, in a document only the characters 0x20 - 0x7D, at most
// 39 characters.
TEST(LosslessListing, DescriptionsHoldWhatKlCanStore) {
  const std::vector<Word> body = {'x', '}', 0x000A};
  for (OutputMode mode : kModes) {
    for (int c = 1; c < 256; ++c) {
      SCOPED_TRACE(testing::Message() << Name(mode) << " byte " << c);
      const std::string description = std::string("ab") + char(c) + "cd";
      const bool held = mode == OutputMode::kAscii
                            ? c == '\t' || (c >= 0x20 && c != '~' && c != 0x7F)
                            : c >= 0x20 && c <= 0x7D;
      ExpectRoundTrip(AnyMacroFile(description, body), mode, held ? description : "ab");
    }
    SCOPED_TRACE(Name(mode));
    const std::string letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    ExpectRoundTrip(AnyMacroFile(letters.substr(0, 39), body), mode, letters.substr(0, 39));
    ExpectRoundTrip(AnyMacroFile(letters, body), mode, letters.substr(0, 39));
    ExpectRoundTrip(AnyMacroFile(std::string(3000, 'w'), body), mode, std::string(39, 'w'));
    ExpectRoundTrip(AnyMacroFile("ab ~cd", body), mode, "ab");
    ExpectRoundTrip(AnyMacroFile("~cd", body), mode, "");
  }
}

}  // namespace
}  // namespace programs
