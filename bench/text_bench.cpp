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

void BM_DecodeListing(benchmark::State& state) {
  const std::string text = Listing(30 * 1024);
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
BENCHMARK(BM_DecodeListing);

}  // namespace
