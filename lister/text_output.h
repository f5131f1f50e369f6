#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "lister/name_tables.h"
#include "text/text_encoding.h"

namespace lister {

// The format of every text file of a run.
enum class OutputMode { kDocument, kAscii };

// How words are written: as the DOS listing writes them, or so that KL
// compiles every word but 0x0000 back to itself.
enum class Spelling { kDos, kLossless };

// A text listing written as a Linux text file: in the encoding, lines
// ended by LF or with crlf by CR LF.
struct LinuxText {
  platform::TextEncoding encoding = platform::TextEncoding::kUtf8;
  bool crlf = false;
};

// Text goes out in pieces of kFlushUnit bytes, each one write of the file.
// The buffer holds more than a piece, so that the renderer looks at its
// level after a stretch of words rather than after each one; a stretch
// ends no more than kTextOvershoot bytes past the mark.
constexpr size_t kFlushUnit = 64 * 1024;
constexpr size_t kTextOvershoot = kFlushUnit / 2;
constexpr size_t kTextBufferSize = kFlushUnit + kTextOvershoot + 32;  // and one word beyond

// The first 76 bytes of every document-mode text file.
extern const std::array<uint8_t, 76> kDocumentPrefix;

// Where finished pieces of text go.
class TextSink {
 public:
  virtual ~TextSink() = default;
  virtual void Write(const uint8_t* bytes, size_t count) = 0;
};

// Collects the text in memory.
class StringSink : public TextSink {
 public:
  void Write(const uint8_t* bytes, size_t count) override {
    text.append(reinterpret_cast<const char*>(bytes), count);
  }
  std::string text;
};

// The output buffer and the run's format. The renderer appends straight
// into data[fill...] and calls WriteDown once a piece may be full.
struct TextOutput {
  OutputMode mode = OutputMode::kDocument;
  Spelling spelling = Spelling::kDos;
  TextSink* sink = nullptr;
  std::unique_ptr<uint8_t[]> data;  // kTextBufferSize bytes, obtained once
  size_t fill = 0;
  bool lastPieceWritten = false;
  // What the lossless spelling needs to know of the text written so far,
  // looked at only where a "}" character comes: the text from
  // data[braceLookBackFrom] on is looked back into for a "{"; of the text
  // before that, the bytes behind its last "{" (255 for many or none); and
  // where in data the last raw "}" character ends (kNoRawCloseBrace: not
  // in data).
  static constexpr size_t kNoRawCloseBrace = SIZE_MAX;
  size_t braceLookBackFrom = 0;
  uint8_t bytesBehindBraceBefore = 255;
  size_t rawCloseBraceEnd = kNoRawCloseBrace;
  // Set: the text is written as that Linux text file, and the "}" rule
  // counts each byte as the code page 437 bytes it stands for (sourceBytes).
  std::optional<LinuxText> linuxText;
  std::array<uint8_t, 256> sourceBytes = OneEach();

  // Writes the text as the Linux text file (or, with nullopt, as it is).
  void WriteAs(std::optional<LinuxText> form);

  // Obtains the buffer; false when memory is short.
  bool ObtainBuffer();

 private:
  static std::array<uint8_t, 256> OneEach() {
    std::array<uint8_t, 256> one;
    one.fill(1);
    return one;
  }
};

// The Linux text file's bytes of code page 437 text with CR LF line ends.
std::string EncodedAs(const LinuxText& form, std::string_view text);
// The same into out, which has room for TextEncoder::MaxOutput(text.size())
// bytes; the bytes written.
size_t EncodeInto(const LinuxText& form, std::string_view text, char* out);

// The names as a run in the mode writes them: plain blanks in ASCII mode.
NameTables NameTablesFor(OutputMode mode);

// Starts a new text file: the document prefix (document mode) and the
// description line.
void BeginTextOutput(TextOutput& out, std::string_view descriptionLine);
// Appends bytes of any length, writing full pieces down as they fill.
void AppendText(TextOutput& out, std::string_view bytes);
// Writes full pieces while the buffer holds one, keeping the overshoot.
void WriteDown(TextOutput& out);
// Writes whatever is left and marks the file's last piece written.
void FinalWrite(TextOutput& out);

}  // namespace lister
