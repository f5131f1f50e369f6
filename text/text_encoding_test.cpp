#include "text/text_encoding.h"

#include <gtest/gtest.h>

#include <random>
#include <span>

namespace platform {
namespace {

struct Decoded {
  std::string text;
  TextDecoder::Fault fault;
  TextPosition place;
};

// Decodes in pieces of the given size, so that sequences are cut anywhere.
Decoded Decode(std::string_view in, TextEncoding encoding, size_t piece = 1000) {
  TextDecoder decoder(encoding);
  Decoded d;
  for (size_t at = 0; at < in.size(); at += piece) {
    std::string_view part = in.substr(at, piece);
    std::string out(TextDecoder::MaxOutput(part.size()), '\0');
    size_t written = 0;
    bool ok = decoder.Decode(part, out.data(), written);
    d.text += out.substr(0, written);
    if (!ok) break;
  }
  decoder.Finish();
  d.fault = decoder.fault();
  d.place = decoder.position();
  return d;
}

TEST(TextDecoder, LineEndsAndCharactersInAnyPieces) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"a\nb", "a\r\nb"},
      {"a\r\nb", "a\r\nb"},
      {"a\rb", "a\rb"},  // a lone CR stays
      {"\n\n", "\r\n\r\n"},
      {"Caf\xC3\xA9", "Caf\x82"},                // é
      {"\xE2\x95\x94\xE2\x95\x90", "\xC9\xCD"},  // ╔═
      {"\xE2\x98\xBA\xE2\x8C\x82", "\x01\x7F"},  // ☺ and ⌂ by their glyphs
      {"\x01\t\x7F", "\x01\t\x7F"},              // control characters stand for themselves
      {"\xC2\xA0", "\xFF"},                      // the no-break space
      // micro, phi and the bullet operator as WordPerfect's converters write them
      {"\xCE\xBC\xCF\x95\xE2\x8B\x85", "\xE6\xED\xF9"},
  };
  for (const Case& c : cases)
    for (size_t piece : {size_t(1), size_t(2), size_t(1000)}) {
      Decoded d = Decode(c.in, TextEncoding::kUtf8, piece);
      EXPECT_EQ(d.fault, TextDecoder::Fault::kNone) << c.in;
      EXPECT_EQ(d.text, c.out) << c.in << " in pieces of " << piece;
    }
  EXPECT_EQ(Decode("\x82\n", TextEncoding::kCp437).text, "\x82\r\n");
}

// Long texts, so that runs are copied in blocks and the special bytes fall
// anywhere in a block and across pieces: decoded, encoded back and counted.
TEST(TextDecoder, RandomTextsInBlocksAndPieces) {
  struct Part {
    std::string_view text, decoded;
  };
  const Part parts[] = {
      {"abcdefghij", "abcdefghij"}, {"x", "x"}, {"\n", "\n"}, {"\r", "\r"}, {"\xC3\xA9", "\x82"},
      {"\xE2\x95\x94", "\xC9"},     {"{", "{"}};
  std::mt19937 random(20261221);
  for (int n = 0; n < 300; ++n) {
    std::string in, expected;
    TextCounts want;
    while (in.size() < size_t(n)) {
      const Part& part = parts[random() % std::size(parts)];
      // An LF is CR LF to the core, unless a CR comes before it.
      if (part.text == "\n" && (expected.empty() || expected.back() != '\r')) expected += '\r';
      for (char c : part.text) {
        want.high |= uint8_t(c) >= 0x80;
        want.loneLfs += c == '\n' && (in.empty() || in.back() != '\r');
        in += c;
      }
      expected += part.decoded;
    }
    for (size_t piece : {size_t(7), size_t(16), size_t(1000)}) {
      SCOPED_TRACE(testing::Message() << n << " bytes in pieces of " << piece);
      const Decoded d = Decode(in, TextEncoding::kUtf8, piece);
      EXPECT_EQ(d.fault, TextDecoder::Fault::kNone);
      EXPECT_EQ(d.text, expected);
      TextCounts counts;
      for (size_t at = 0; at < in.size(); at += piece)
        CountText(std::string_view(in).substr(at, piece), counts);
      EXPECT_EQ(counts.high, want.high);
      EXPECT_EQ(counts.loneLfs, want.loneLfs);
      TextEncoder encoder(TextEncoding::kUtf8, false);
      std::string back(TextEncoder::MaxOutput(d.text.size()), '\0');
      back.resize(encoder.Encode(d.text, back.data()));
      char last = 0;
      back += std::string(&last, encoder.Finish(&last));
      std::string lfOnly;  // CR LF comes back as LF
      for (size_t i = 0; i < in.size(); ++i)
        if (in.compare(i, 2, "\r\n") != 0) lfOnly += in[i];
      EXPECT_EQ(back, lfOnly);
    }
  }
}

// The same text, fault, line and column.
void ExpectSame(const Decoded& a, const Decoded& b) {
  EXPECT_EQ(a.text, b.text);
  EXPECT_EQ(a.fault, b.fault);
  EXPECT_EQ(a.place.line, b.place.line);
  EXPECT_EQ(a.place.column, b.place.column);
}

// How a random text picks its parts: of every `range` picks, `common` fall
// on the first `first` parts and the rest on the others.
struct Picks {
  size_t range, common, first;
};
// Parts picked at random up to size bytes or a little more.
std::string RandomMix(std::mt19937& random, std::span<const std::string_view> parts, size_t size,
                      Picks picks) {
  std::string in;
  while (in.size() < size) {
    const size_t pick = random() % picks.range;
    in += parts[pick < picks.common ? pick % picks.first
                                    : picks.first + pick % (parts.size() - picks.first)];
  }
  return in;
}

// 1500 random mixes of up to maxSize bytes in UTF-8, each decoded whole
// and in pieces of pieceFrom to pieceFrom + pieceSpan - 1 bytes, against
// the same text decoded a byte at a time.
struct Mixes {
  uint32_t seed;
  size_t maxSize;
  Picks picks;
  size_t pieceFrom, pieceSpan;
};
void ExpectMixesDecodeAlike(std::span<const std::string_view> parts, const Mixes& mixes) {
  std::mt19937 random(mixes.seed);
  for (int n = 0; n < 1500; ++n) {
    const size_t size = random() % mixes.maxSize;
    const std::string in = RandomMix(random, parts, size, mixes.picks);
    const size_t piece = mixes.pieceFrom + random() % mixes.pieceSpan;
    SCOPED_TRACE(testing::Message() << testing::PrintToString(in) << " in pieces of " << piece);
    const Decoded byByte = Decode(in, TextEncoding::kUtf8, 1);
    ExpectSame(Decode(in, TextEncoding::kUtf8, in.size() + 1), byByte);
    ExpectSame(Decode(in, TextEncoding::kUtf8, piece), byByte);
  }
}

// Texts with faults anywhere, decoded whole (sixteen bytes at a time) and a
// byte at a time: the same text, the same fault, the same line and column.
TEST(TextDecoder, WholeAsByteByByte) {
  const std::string_view parts[] = {"abcdefghijklmnopq", "x", "\n", "\r", "\r\n", "\xC3\xA9",
                                    "\xE2\x95\x94", "\t", "\xFF", "\xE2\x82\xAC", "\xC3"};
  std::mt19937 random(20261222);
  for (int n = 0; n < 2000; ++n) {
    // Mostly text, line ends and glyphs; now and then a fault.
    const size_t size = random() % 200;
    const std::string in = RandomMix(random, parts, size, {64, 60, 8});
    for (TextEncoding encoding : {TextEncoding::kUtf8, TextEncoding::kCp437}) {
      SCOPED_TRACE(testing::PrintToString(in));
      ExpectSame(Decode(in, encoding), Decode(in, encoding, 1));
    }
  }
}

// Long mixes of plain runs and two-byte glyphs, so that plain blocks pass
// whole and a glyph straddles every block edge, now and then a glyph code
// page 437 lacks, an overlong or a lead cut short: decoded whole, in
// pieces of 1 to 40 bytes and a byte at a time, the same text, fault, line
// and column.
TEST(TextDecoder, LongMixesWholeAsInPieces) {
  const std::string_view parts[] = {"abcdefghijklmnopqrstuvwxyz01234",
                                    "abcdefghijklmnop",
                                    "x",
                                    "\n",
                                    "\r\n",
                                    "\xC3\xA9",
                                    "\xC3\x9C",
                                    "\xC2\xB0",
                                    "\xCE\xB1",
                                    "\xE2\x95\x94",
                                    "\xC2\xA4",
                                    "\xC1\x81",
                                    "\xC3",
                                    "\xA9"};
  ExpectMixesDecodeAlike(parts, {20261223, 700, {200, 196, 10}, 1, 40});
}

// Long texts of plain runs, line ends and pairs of U+0080 - U+00FF, so
// that blocks of 64 bytes pass one after another with pairs across their
// edges and several LFs in one, now and then a pair code page 437 lacks, a
// lead cut short or a lead of another pair; in pieces of 60 to 139 bytes.
TEST(TextDecoder, LongLatinTextsWholeAndInPiecesAsByteByByte) {
  const std::string_view parts[] = {"abcdefghijklmnopqrstuvwxyz0123456789",
                                    "abc",
                                    "\n",
                                    "\r\n",
                                    "\r",
                                    "\xC3\xA9",
                                    "\xC2\xB0",
                                    "\xC3\x9C",
                                    "\xC2\xA4",
                                    "\xC3",
                                    "\xCE\xB1",
                                    "\xA9"};
  ExpectMixesDecodeAlike(parts, {20261224, 1500, {400, 398, 8}, 60, 80});
}

TEST(TextDecoder, FaultsTellTheirLineAndColumn) {
  struct Case {
    std::string in;
    TextDecoder::Fault fault;
    int64_t line, column;
  } cases[] = {
      {"ab\ncd\xE2\x82\xAC", TextDecoder::Fault::kNotInCodePage, 2, 3},  // €
      {"\xC3\xA9\xC3\xA9 \xFF", TextDecoder::Fault::kNotUtf8, 1, 4},
      {"x\xC3", TextDecoder::Fault::kNotUtf8, 1, 2},         // cut short
      {"\xC0\x80", TextDecoder::Fault::kNotUtf8, 1, 1},      // overlong
      {"\xED\xA0\x80", TextDecoder::Fault::kNotUtf8, 1, 1},  // a surrogate
      // Among plain blocks: a second byte from 0xC0 up, a second byte with
      // no lead, a lead before an LF or as a block's last byte, a glyph
      // that code page 437 lacks.
      {std::string(20, 'a') + "\xC3\xA9\xC3\xE9" + std::string(60, 'z'),
       TextDecoder::Fault::kNotUtf8, 1, 22},
      {std::string(20, 'a') + "\xC3\xA9\xA9" + std::string(60, 'z'), TextDecoder::Fault::kNotUtf8,
       1, 22},
      {"\n" + std::string(30, 'a') + "\xC3\n" + std::string(60, 'z'), TextDecoder::Fault::kNotUtf8,
       2, 31},
      {std::string(15, 'a') + "\xC3\xE9" + std::string(60, 'z'), TextDecoder::Fault::kNotUtf8, 1,
       16},
      {std::string(20, 'a') + "\xC3\xA9\xC2\x80" + std::string(60, 'z'),
       TextDecoder::Fault::kNotInCodePage, 1, 22},
      // The same as the last byte of a block of 64 and the first of the next.
      {std::string(63, 'a') + "\xC3z" + std::string(90, 'z'), TextDecoder::Fault::kNotUtf8, 1, 64},
      {std::string(63, 'a') + "\xC2\xA4" + std::string(90, 'z'), TextDecoder::Fault::kNotInCodePage,
       1, 64},
      {std::string(63, 'a') + "\xC3\xA9\xA9" + std::string(90, 'z'), TextDecoder::Fault::kNotUtf8,
       1, 65},
  };
  for (const Case& c : cases) {
    Decoded d = Decode(c.in, TextEncoding::kUtf8);
    EXPECT_EQ(d.fault, c.fault) << c.in;
    EXPECT_EQ(d.place.line, c.line) << c.in;
    EXPECT_EQ(d.place.column, c.column) << c.in;
  }
}

TEST(TextEncoder, BackToLinuxText) {
  struct Case {
    std::string in;
    TextEncoding encoding;
    bool crlf;
    std::string out;
  } cases[] = {
      {"a\r\nb\r\n", TextEncoding::kUtf8, false, "a\nb\n"},
      {"a\r\nb\r\n", TextEncoding::kUtf8, true, "a\r\nb\r\n"},
      {"Caf\x82\x01\t", TextEncoding::kUtf8, false, "Caf\xC3\xA9\x01\t"},
      {"Caf\x82\r\n", TextEncoding::kCp437, false, "Caf\x82\n"},
      {"a\rb\r", TextEncoding::kUtf8, false, "a\rb\r"},
  };
  for (const Case& c : cases)
    for (size_t piece : {size_t(1), size_t(1000)}) {
      TextEncoder encoder(c.encoding, c.crlf);
      std::string out;
      for (size_t at = 0; at < c.in.size(); at += piece) {
        std::string_view part = std::string_view(c.in).substr(at, piece);
        std::string buffer(TextEncoder::MaxOutput(part.size()), '\0');
        out += buffer.substr(0, encoder.Encode(part, buffer.data()));
      }
      char last = 0;
      out += std::string(&last, encoder.Finish(&last));
      EXPECT_EQ(out, c.out) << c.in;
    }
}

}  // namespace
}  // namespace platform
