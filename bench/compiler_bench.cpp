// The compiler core on generated sources: the scanner over one chunk, the
// document stripper over one block, and whole conversions in memory.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "compiler/conversion.h"
#include "compiler/scanner.h"
#include "compiler/stripper.h"
#include "tests/support/memory_io.h"

namespace {

// Macro source as people write it: text lines with brace codes and a comment.
std::string AsciiSource(size_t size) {
  const std::string line =
      "{HOME}{HOME}{UP}Dear {VAR 1},{ENTER}the order {ALT A} ships today.\r\n"
      "{:} a comment ~{IF}{VAR 2}~{TEXT}1~Quantity:~{END IF}{65}{1,38}\r\n";
  std::string s;
  while (s.size() < size) s += line;
  s.resize(size);
  return s;
}

// A document's text area: words, soft returns, tabs and formatting codes.
std::string DocumentTextArea(size_t size) {
  const std::string piece = std::string("Some text of the document\x0D", 26) +
                            std::string("\xC1\x00\x01\x02\x03\x04\x05\x06\xC1", 9) +
                            std::string("\xC3\x0C\xC3", 3) + "more words" +
                            std::string("\xC0\x41\x01\xC0", 4) +
                            std::string("\xD0\x01\x06\x00" "abcdef", 10) + "\x0A";
  std::string s;
  while (s.size() < size) s += piece;
  s.resize(size);
  return s;
}

std::string Document(size_t textSize) {
  std::string prefix("\xFFWPC\x10\0\0\0\x01\x0A\0\0\0\0\0\0", 16);
  return prefix + DocumentTextArea(textSize);
}

// Whole lines up to the size (no comment left open at the end): compare.sh's
// source of brace codes and their generic forms only, and its dense one (a
// code every 11 bytes).
std::string Repeated(const std::string& line, size_t size) {
  std::string s;
  while (s.size() + line.size() <= size) s += line;
  return s;
}
const std::string kCodesLine =
    "Dear {VAR 1},{HOME}{UP} the order {ALT A} ships {65}{1,38} today. {:}note~{ENTER}\r\n";
const std::string kDenseLine =
    "a {HOME} caf\x82 {Enter}\tto {IF} be {VAR 1} or {ALT A} no{:}comment~ it {KEY MACRO 3} is "
    "{65}\tso {1,38} ok {HOME}\r\n";

void ScanRepeatedly(benchmark::State& state, const std::string& text) {
  compiler::ScannerState scanner;
  std::vector<macro::Word> words(compiler::kWordBufferSize);
  for (auto _ : state) {
    int position = 1, index = 0;
    // Acts on the brace tokens and closing braces as the driver would: go on behind them.
    while (compiler::ScanChunk(scanner, text, position, words.data(), index) > 0) {
      ++position;
      if (index >= compiler::kBodyCapacity) index = 0;
    }
    benchmark::DoNotOptimize(words.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}

void BM_ScanChunk(benchmark::State& state) { ScanRepeatedly(state, AsciiSource(4096)); }
BENCHMARK(BM_ScanChunk);

void BM_ScanCodes(benchmark::State& state) { ScanRepeatedly(state, Repeated(kCodesLine, 4096)); }
BENCHMARK(BM_ScanCodes);

void BM_ScanDense(benchmark::State& state) { ScanRepeatedly(state, Repeated(kDenseLine, 4096)); }
BENCHMARK(BM_ScanDense);

void BM_StripDocument(benchmark::State& state) {
  const std::string block = DocumentTextArea(4096);
  std::string text;
  for (auto _ : state) {
    text = block;
    compiler::StripCarry carry;
    compiler::StripDocument(text, 0, carry);
    benchmark::DoNotOptimize(text.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(block.size()));
}
BENCHMARK(BM_StripDocument);

// Whole conversions in memory, recognition included.
void ConvertRepeatedly(benchmark::State& state, const std::string& source) {
  for (auto _ : state) {
    compiler::CompilerState compiler;
    testing_support::MemoryIo io(source);
    compiler::ConvertSource(compiler, io);
    benchmark::DoNotOptimize(io.macro.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(source.size()));
}

void BM_ConvertAscii(benchmark::State& state) {
  ConvertRepeatedly(state, AsciiSource(size_t(state.range(0))));
}
BENCHMARK(BM_ConvertAscii)->Arg(1 << 10)->Arg(1 << 20)->Arg(16 << 20);

void BM_ConvertDocument(benchmark::State& state) {
  ConvertRepeatedly(state, Document(size_t(state.range(0))));
}
BENCHMARK(BM_ConvertDocument)->Arg(1 << 20);

}  // namespace
