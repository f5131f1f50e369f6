// Any bytes through the text boundary of the Unix interface, in pieces of
// any size: decoding never writes past its room, and code page 437 text
// encoded as UTF-8 decodes back to itself (CR LF kept).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "text/text_encoding.h"

namespace {

using platform::TextDecoder;
using platform::TextEncoder;
using platform::TextEncoding;

std::string Decode(std::string_view in, TextEncoding encoding, size_t piece, bool& ok) {
  TextDecoder decoder(encoding);
  std::string out;
  ok = true;
  for (size_t at = 0; at < in.size() && ok; at += piece) {
    std::string_view part = in.substr(at, piece);
    std::string room(TextDecoder::MaxOutput(part.size()), '\0');
    size_t written = 0;
    ok = decoder.Decode(part, room.data(), written);
    out.append(room, 0, written);
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const size_t piece = 1 + data[0] % 64;
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  bool ok = false;
  Decode(bytes, TextEncoding::kUtf8, piece, ok);
  // Code page 437 bytes with CR LF line ends only: their UTF-8 decodes back.
  const std::string cp437 = Decode(bytes, TextEncoding::kCp437, piece, ok);
  if (!ok) std::abort();
  TextEncoder encoder(TextEncoding::kUtf8, true);
  std::string utf8;
  for (size_t at = 0; at < cp437.size(); at += piece) {
    std::string_view part = std::string_view(cp437).substr(at, piece);
    std::string room(TextEncoder::MaxOutput(part.size()), '\0');
    utf8.append(room, 0, encoder.Encode(part, room.data()));
  }
  char last = 0;
  utf8.append(&last, encoder.Finish(&last));
  if (Decode(utf8, TextEncoding::kUtf8, piece, ok) != cp437 || !ok) std::abort();
  return 0;
}
