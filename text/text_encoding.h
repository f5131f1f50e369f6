#pragma once
// text/: code page 437 and the UTF-8/LF text codecs, below both interfaces and the lister.
// May use: the C++ standard library only (no host calls, no other folder).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform {

// How a Linux text file spells code page 437 text.
enum class TextEncoding { kUtf8, kCp437 };

// Where a character stands in a text: 1-based line and column, the column
// counted in characters.
struct TextPosition {
  int64_t line = 1;
  int64_t column = 1;
};

// Linux text into code page 437 with CR LF line ends, piece by piece: LF and
// CR LF both become CR LF, a lone CR stays. In UTF-8 a character becomes the
// byte with its glyph (U+0000 - U+007F stand for themselves).
class TextDecoder {
 public:
  enum class Fault { kNone, kNotUtf8, kNotInCodePage };

  explicit TextDecoder(TextEncoding encoding) : encoding_(encoding) {}
  // The most bytes that Decode makes of count bytes.
  static constexpr size_t MaxOutput(size_t count) { return 2 * count + 8; }
  // Decodes in into out (MaxOutput(in.size()) bytes of room), giving the
  // bytes written in written; false at the first fault, which stays
  // (fault() and position() tell it).
  bool Decode(std::string_view in, char* out, size_t& written);
  // The text has ended: a character cut short is a fault.
  bool Finish();

  Fault fault() const { return fault_; }
  // The character of a kNotInCodePage fault.
  char32_t faultCharacter() const { return faultCharacter_; }
  // Of the fault, or of the next character.
  TextPosition position() const { return position_; }

 private:
  bool Fail(Fault fault);
  // Decodes plain runs, line ends and whole two-byte characters from p up
  // to the first other byte; where it stopped.
  const char* DecodeRuns(const char* p, const char* end, char*& o);
  // One decoded character into o; the byte after it, or nullptr when code
  // page 437 lacks it.
  char* Character(char32_t c, char* o);
  // The same for a UTF-8 character from U+0080 up.
  char* Glyph(char32_t c, char* o);

  TextEncoding encoding_;
  Fault fault_ = Fault::kNone;
  char32_t faultCharacter_ = 0;
  TextPosition position_;
  bool afterCr_ = false;
  char32_t pending_ = 0;  // a UTF-8 sequence so far
  int needed_ = 0;        // its continuation bytes still to come
  char32_t least_ = 0;    // the smallest code point its length may carry
};

// Code page 437 text with CR LF line ends into a Linux text file, piece by
// piece: CR LF becomes LF unless crlf; a lone CR or LF stays as it is.
class TextEncoder {
 public:
  TextEncoder(TextEncoding encoding, bool crlf) : encoding_(encoding), crlf_(crlf) {}
  // The most bytes that Encode makes of count bytes.
  static constexpr size_t MaxOutput(size_t count) { return 3 * count + 8; }
  // Encodes in into out (MaxOutput(in.size()) bytes of room); the bytes written.
  size_t Encode(std::string_view in, char* out);
  // The text has ended: a CR held back goes out (one byte of room).
  size_t Finish(char* out);

 private:
  TextEncoding encoding_;
  bool crlf_;
  bool heldCr_ = false;
};

// What tells how a text is read and its length as code page 437 with CR LF
// line ends, counted a piece at a time.
struct TextCounts {
  bool high = false;          // a byte from 0x80 up
  int64_t loneLfs = 0;        // LFs without a CR before them
  bool crLast = false;        // the last piece ended with a CR
};
void CountText(std::string_view piece, TextCounts& counts);

// The code page 437 byte that a UTF-8 text's character from U+0080 up is
// read as, or 0 when there is none.
uint8_t ByteOfCharacter(char32_t c);

// A code page 437 byte in a text as UTF-8: control bytes as themselves,
// every other byte as its glyph.
void AppendUtf8OfCp437(uint8_t byte, std::string& out);

}  // namespace platform
