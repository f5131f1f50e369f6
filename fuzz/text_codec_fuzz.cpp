// Any bytes through the text boundary of the Unix interface, in pieces of
// any size: decoding never writes past its room, and code page 437 text
// encoded as UTF-8 decodes back to itself (CR LF kept).
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "text/text_encoding.h"

namespace {

using platform::TextDecoder;
using platform::TextEncoder;
using platform::TextEncoding;

// Room for the output of a piece, exactly as large as the coder may fill, so
// that AddressSanitizer catches a write past it. Pieces of the full size
// share one room; a shorter last piece gets its own.
class Rooms {
 public:
  Rooms(size_t piece, size_t (*maxOutput)(size_t)) : piece_(piece), maxOutput_(maxOutput) {}
  char* For(size_t count) {
    std::vector<char>& room = count == piece_ ? full_ : last_;
    if (room.empty()) room.resize(maxOutput_(count));
    return room.data();
  }

 private:
  size_t piece_;
  size_t (*maxOutput_)(size_t);
  std::vector<char> full_, last_;  // a vector holds exactly what it is given
};

std::string Decode(std::string_view in, TextEncoding encoding, size_t piece, bool& ok) {
  TextDecoder decoder(encoding);
  Rooms rooms(piece, TextDecoder::MaxOutput);
  std::string out;
  ok = true;
  for (size_t at = 0; at < in.size() && ok; at += piece) {
    std::string_view part = in.substr(at, piece);
    char* room = rooms.For(part.size());
    size_t written = 0;
    ok = decoder.Decode(part, room, written);
    out.append(room, written);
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
  Rooms rooms(piece, TextEncoder::MaxOutput);
  std::string utf8;
  for (size_t at = 0; at < cp437.size(); at += piece) {
    std::string_view part = std::string_view(cp437).substr(at, piece);
    char* room = rooms.For(part.size());
    utf8.append(room, encoder.Encode(part, room));
  }
  char last = 0;
  utf8.append(&last, encoder.Finish(&last));
  if (Decode(utf8, TextEncoding::kUtf8, piece, ok) != cp437 || !ok) std::abort();
  return 0;
}
