// The renderer alone and whole listings, both modes, over a macro of the
// usual mix: text, line ends, tabs, names, variables, WordPerfect characters;
// the renderer and the making of its table also in the lossless spelling.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "lister/listing.h"
#include "lister/renderer.h"
#include "tests/support/macro_image.h"

namespace {

using lister::OutputMode;
using lister::Spelling;

std::vector<macro::Word> TypicalBody(size_t words) {
  const std::vector<macro::Word> line = {
      0xFC15, 0xFF01, '=', '1', '~', 0x8008, 'H', 'e', 'l', 'l', 'o', ',', ' ', 'w', 'o',
      'r', 'l', 'd', 0x800A, 0x0009, 0x0126, 0x0150, 0xFC10, '{', 'x', '}', 0x000A};
  std::vector<macro::Word> body;
  body.reserve(words);
  while (body.size() < words) body.push_back(line[body.size() % line.size()]);
  return body;
}

void BM_RenderWords(benchmark::State& state) {
  const OutputMode mode = state.range(0) ? OutputMode::kAscii : OutputMode::kDocument;
  const Spelling spelling = state.range(1) ? Spelling::kLossless : Spelling::kDos;
  const std::string block = testing_support::WordBytes(TypicalBody(2048)) + std::string(2, '\0');
  lister::TextOutput out;
  lister::StringSink sink;  // emptied as it fills, so only rendering is timed
  out.mode = mode;
  out.sink = &sink;
  out.ObtainBuffer();
  lister::BeginTextOutput(out, "");
  const lister::WordTexts characters(mode, spelling);
  for (auto _ : state) {
    lister::RenderWords(out, characters, block, false);
    if (sink.text.size() > (1 << 20)) sink.text.clear();
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(block.size()));
}
BENCHMARK(BM_RenderWords)->Args({0, 0})->Args({1, 0})->Args({0, 1})->Args({1, 1});

void BM_WordTexts(benchmark::State& state) {
  const Spelling spelling = state.range(0) ? Spelling::kLossless : Spelling::kDos;
  for (auto _ : state) benchmark::DoNotOptimize(lister::WordTexts(OutputMode::kAscii, spelling));
}
BENCHMARK(BM_WordTexts)->Arg(0)->Arg(1);

void BM_ListMacro(benchmark::State& state) {
  const OutputMode mode = state.range(1) ? OutputMode::kAscii : OutputMode::kDocument;
  const std::string macro =
      testing_support::MacroImage("Benchmark", TypicalBody(size_t(state.range(0)) / 2));
  for (auto _ : state) benchmark::DoNotOptimize(lister::ListMacroBytes(macro, mode));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(macro.size()));
}
BENCHMARK(BM_ListMacro)->Args({1 << 10, 0})->Args({1 << 10, 1})->Args({4 << 20, 0})->Args({4 << 20, 1});

}  // namespace
