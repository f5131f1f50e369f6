// Linux text into code page 437: a UTF-8 listing with LF line ends, as unl
// writes one, decoded a portion at a time as kl reads it.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "text/text_encoding.h"

namespace {

// Lines of brace codes and text with a tab, a two-byte glyph and an LF.
std::string Listing(size_t size) {
  const std::string line =
      "{IF}{VAR 1}=1~{Home}Hello, world{Enter}\t\xC3\x87{1,80}{END IF}{{x}\n";
  std::string s;
  while (s.size() < size) s += line;
  s.resize(size);
  return s;
}

// Prose where every fourth character is an accented letter of two bytes.
std::string AccentedProse(size_t size) {
  const std::string_view accented[] = {"\xC3\xA9", "\xC3\xBC", "\xC3\xA4", "\xC3\xB6", "\xC3\xA8"};
  const std::string_view line = "Thank you for your order of the twelfth. The goods left our "
                                "warehouse today and should reach you soon{ENTER}\n";
  std::string s;
  for (size_t i = 0; s.size() < size; ++i) {
    const char c = line[i % line.size()];
    if (i % 4 == 0 && c != '\n' && c != '{' && c != '}') s += accented[i / 4 % std::size(accented)];
    else s += c;
  }
  s.resize(size);
  return s;
}

void Decode(benchmark::State& state, const std::string& text) {
  std::vector<char> out(platform::TextDecoder::MaxOutput(text.size()));
  for (auto _ : state) {
    platform::TextDecoder decoder(platform::TextEncoding::kUtf8);
    size_t written = 0;
    decoder.Decode(text, out.data(), written);
    benchmark::DoNotOptimize(out.data());
    benchmark::DoNotOptimize(written);
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK_CAPTURE(Decode, Listing, Listing(30 * 1024));
BENCHMARK_CAPTURE(Decode, AccentedProse, AccentedProse(30 * 1024));

}  // namespace
