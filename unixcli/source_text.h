#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "compiler/conversion_io.h"
#include "text/text_encoding.h"
#include "unixcli/command_line.h"
#include "unixcli/host_files.h"

namespace unixcli {

// A source as the compiler's core reads it, and the macro it writes. A
// WordPerfect document goes across as it is; a text is decoded into code
// page 437 with CR LF line ends, a piece at a time as the core asks, and
// one line end at its very end is left out. The length of a text read
// through the decoder without checkFirst is an upper bound: it ends where
// its decoded bytes end.
class SourceText : public compiler::ConversionIo {
 public:
  SourceText(platform::HostSource& source, platform::HostOutput& macro)
      : source_(source), macro_(macro) {}

  // Reads the source from its start: a document, or a text with its
  // encoding (auto: UTF-8 when the whole text is valid UTF-8) and its
  // decoded length. False when a character cannot be decoded; fault() and
  // faultPlace() tell which and where. Unless checkFirst, a text in auto or
  // UTF-8 is not read here: it goes through the decoder on the assumption
  // that it decodes, and a fault shows while the core reads it (then its
  // output must be dropped and, for auto, the source compiled again as code
  // page 437). A stream is never read here, whatever checkFirst says.
  // A UTF-8 byte-order mark at the start is left out. A text that begins
  // with a UTF-16 byte-order mark is refused (utf16() tells it).
  bool Examine(EncodingChoice choice, bool checkFirst);
  bool utf16() const { return utf16_; }
  // Examine found a byte that is not UTF-8 (at faultPlace()) and took the
  // text as code page 437.
  bool fellBack() const { return fellBack_; }
  platform::TextDecoder::Fault fault() const { return fault_; }
  platform::TextPosition faultPlace() const { return faultPlace_; }
  // The character of a kNotInCodePage fault.
  char32_t faultCharacter() const { return faultCharacter_; }
  bool failedReading() const { return !source_.failure().empty(); }
  // Back to the start, for reading the source again.
  void Rewind();

  int64_t SourceLength() override { return length_; }
  size_t ReadSource(char* buffer, size_t count) override;
  void SeekSource(int64_t offset) override;
  void CloseSource() override {}
  bool WriteMacro(const uint8_t* bytes, size_t count) override;
  uint8_t* MacroRoom(size_t count) override;
  void FoundUnknownCode(const compiler::UnknownCodeFound& found) override {
    if (onUnknownCode) onUnknownCode(found);
  }

  void FoundLostText(compiler::LostText what, compiler::LinePlace place) override {
    if (onLostText) onLostText(what, place);
  }

  std::function<void(const compiler::UnknownCodeFound&)> onUnknownCode;
  std::function<void(compiler::LostText, compiler::LinePlace)> onLostText;

 private:
  // How the text's bytes become the core's: as they are (plain or code page
  // 437 with CR LF line ends), with a CR put before every lone LF, or
  // decoded from UTF-8.
  enum class Way { kAsIs, kAddCr, kDecode };

  // Reads the text once: whether it has bytes from 0x80 up (stopping at the
  // first when stopAtHigh), its lone LFs, whether it ends with an LF.
  bool Survey(bool stopAtHigh, bool& high, int64_t& loneLfs, bool& endsWithLf);
  // Reads it through the decoder: the length it delivers, or a fault.
  bool DecodedLength(int64_t& length);
  // Decodes the next portion of the text into out (kPortionRoom bytes),
  // behind the bytes held back of the one before; delivered: the bytes of
  // out that go to the core. False once the text has ended and nothing came.
  bool DecodePortion(char* out, size_t& delivered);
  char* DecodedBuffer();
  void ReadPiece();
  void NoteFault();
  size_t ReadAddingCr(char* buffer, size_t count);

  platform::HostSource& source_;
  platform::HostOutput& macro_;
  bool document_ = false;
  bool utf16_ = false;
  bool fellBack_ = false;
  int64_t start_ = 0;  // where the text begins: behind a byte-order mark
  Way way_ = Way::kAsIs;
  platform::TextEncoding encoding_ = platform::TextEncoding::kUtf8;
  std::optional<platform::TextDecoder> decoder_;
  platform::TextDecoder::Fault fault_ = platform::TextDecoder::Fault::kNone;
  platform::TextPosition faultPlace_;
  char32_t faultCharacter_ = 0;
  int64_t length_ = 0;
  std::unique_ptr<char[]> rawRoom_;  // room for a piece
  std::string_view raw_;             // the piece read into it
  bool readToEnd_ = false;           // the last piece came short: the source ended
  size_t rawTaken_ = 0;              // of raw_, decoded
  std::unique_ptr<char[]> decoded_;  // a portion decoded, up to decodedEnd_
  size_t decodedEnd_ = 0;
  size_t held_ = 0;   // the last CR LF or CR decoded, held back
  size_t taken_ = 0;  // of raw_ (adding CRs) or decoded_
  bool sourceDone_ = false;
  bool afterCr_ = false;          // the last byte delivered was a CR
  bool lfOwed_ = false;           // a CR was delivered for a lone LF that must follow
  uint8_t* macroRoom_ = nullptr;  // the last MacroRoom given
};

}  // namespace unixcli
