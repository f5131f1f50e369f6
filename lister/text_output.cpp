/*
 * Gathers listing text in one buffer and hands it to the sink in pieces of exactly kFlushUnit
 * bytes, with a last piece for the rest. BeginTextOutput resets the state for a file and puts down
 * the prefix and the description line; FinalWrite sends what is left. The sink, the buffer and,
 * for a Linux text file, WriteAs must be set up before BeginTextOutput.
 */
#include "lister/text_output.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace lister {

const std::array<uint8_t, 76> kDocumentPrefix = {
    0xFF, 0x57, 0x50, 0x43, 0x4C, 0x00, 0x00, 0x00,  // signature, text at 76
    0x01, 0x0A, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,  // a document, version 0.0
    0xFB, 0xFF, 0x05, 0x00, 0x32, 0x00, 0x00, 0x00, 0x00, 0x00,  // index block
    0x06, 0x00, 0x08, 0x00, 0x00, 0x00, 0x42, 0x00, 0x00, 0x00,  // packet 6 at 66
    0x08, 0x00, 0x02, 0x00, 0x00, 0x00, 0x4A, 0x00, 0x00, 0x00,  // packet 8 at 74
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00,
    0x08, 0x00, 0x7C, 0x00, 0x7B, 0x00, 0x00, 0x00,              // packet 6
    0x00, 0x00,                                                  // packet 8
};

bool TextOutput::ObtainBuffer() {
  if (!data) data.reset(new (std::nothrow) uint8_t[kTextBufferSize]);
  return data != nullptr;
}

void TextOutput::WriteAs(std::optional<LinuxText> form) {
  linuxText = form;
  sourceBytes = OneEach();
  if (!form) return;
  // Without CR the lone LF stands for two DOS bytes, so six line ends behind a "{" still count as
  // 12.
  if (!form->crlf) sourceBytes['\n'] = 2;  // the LF of CR LF
  // UTF-8 continuation bytes count nothing, so a character counts once, at its lead byte: C3 A9
  // adds 1 + 0, like the single byte 0x82 in code page 437.
  if (form->encoding == platform::TextEncoding::kUtf8)
    for (unsigned b = 0x80; b < 0xC0; ++b) sourceBytes[b] = 0;  // inside a character
}

size_t EncodeInto(const LinuxText& form, std::string_view text, char* out) {
  platform::TextEncoder encoder(form.encoding, form.crlf);
  const size_t n = encoder.Encode(text, out);
  return n + encoder.Finish(out + n);
}

std::string EncodedAs(const LinuxText& form, std::string_view text) {
  // Sized for the longest possible result first, then cut to the bytes really written.
  std::string encoded(platform::TextEncoder::MaxOutput(text.size()), '\0');
  encoded.resize(EncodeInto(form, text, encoded.data()));
  return encoded;
}

void WriteDown(TextOutput& out) {
  while (out.fill >= kFlushUnit) {
    out.sink->Write(out.data.get(), kFlushUnit);
    out.fill -= kFlushUnit;
    // Moves the overshoot to the front. The look-back positions in out also index data, but are
    // not shifted here.
    std::memmove(out.data.get(), out.data.get() + kFlushUnit, out.fill);
  }
}

void AppendText(TextOutput& out, std::string_view bytes) {
  while (!bytes.empty()) {
    // fill must be below kFlushUnit on entry, or the subtraction wraps round; WriteDown restores
    // this after each copy.
    size_t n = std::min(bytes.size(), kFlushUnit - out.fill);
    std::memcpy(out.data.get() + out.fill, bytes.data(), n);
    out.fill += n;
    bytes.remove_prefix(n);
    WriteDown(out);
  }
}

NameTables NameTablesFor(OutputMode mode) {
  NameTables names = DefaultNameTables();
  if (mode == OutputMode::kAscii) UseBlanks(names);
  return names;
}

void BeginTextOutput(TextOutput& out, std::string_view descriptionLine) {
  out.fill = 0;
  out.lastPieceWritten = false;
  if (out.mode == OutputMode::kDocument)
    AppendText(out, {reinterpret_cast<const char*>(kDocumentPrefix.data()), kDocumentPrefix.size()});
  if (out.linuxText) AppendText(out, EncodedAs(*out.linuxText, descriptionLine));
  else AppendText(out, descriptionLine);
  // Set only after the description line is in, so that a "{" there is never looked back to.
  out.braceLookBackFrom = out.fill;
  out.bytesBehindBraceBefore = 255;
  out.rawCloseBraceEnd = TextOutput::kNoRawCloseBrace;
}

void FinalWrite(TextOutput& out) {
  // Text that ended exactly on a piece boundary leaves nothing here, and no empty write is made.
  if (out.fill > 0) out.sink->Write(out.data.get(), out.fill);
  out.fill = 0;
  out.lastPieceWritten = true;
}

}  // namespace lister
