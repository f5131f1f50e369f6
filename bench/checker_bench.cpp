// What the macro check costs: compare.sh's 64 MiB sources compiled in
// memory with and without the checker reading the words on their way out
// (as kl -n does), and the checker alone over their words. The goal: the
// check adds at most 10% to kl -n; the prose source, whose words the
// checker passes over with no command among them, costs it most.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "checker/body_feed.h"
#include "checker/checker.h"
#include "compiler/conversion.h"
#include "unixcli/checking_io.h"

namespace {

// compare.sh's lines, each ending with the LF that yes adds.
const std::string kLetter =
    "Dear {VAR 1},\r\n"
    "Thank you for your order of the twelfth. The goods left our warehouse today\r\n"
    "and should reach you within the week; the invoice follows under separate cover.\r\n"
    "{HOME}{HOME}{UP}{BOLD}Total:{BOLD} {VAR 2}{TAB}{ALT A}{65}{:} a note ~{ENTER}\r\n"
    "With kind regards,{ENTER}{ENTER}The Shipping Department\r\n";
const std::string kCodes =
    "Dear {VAR 1},{HOME}{UP} the order {ALT A} ships {65}{1,38} today. {:}note~{ENTER}\r\n";
const std::string kProse =
    "Thank you for your order of the twelfth. The goods left our warehouse today and\r\n"
    "should reach you within the week; the invoice follows under separate cover, as\r\n"
    "agreed with your office. We do hope that all of it arrives in one piece.  {ENTER}\r\n";
const std::string kDense =
    "a {HOME} caf\x82 {Enter}\tto {IF} be {VAR 1} or {ALT A} no{:}comment~ it {KEY MACRO 3} is "
    "{65}\tso {1,38} ok {HOME}\r\n";

const std::string& Source(int which) {
  static std::vector<std::string> sources = [] {
    std::vector<std::string> made;
    for (const std::string* line : {&kLetter, &kCodes, &kProse, &kDense}) {
      std::string s;
      while (s.size() + line->size() <= (64u << 20)) s += *line;
      made.push_back(std::move(s));
    }
    return made;
  }();
  return sources[size_t(which)];
}

// The source from memory; the macro goes nowhere.
class SourceIo : public compiler::ConversionIo {
 public:
  explicit SourceIo(const std::string& source) : source_(source) {}
  int64_t SourceLength() override { return int64_t(source_.size()); }
  size_t ReadSource(char* buffer, size_t count) override {
    const size_t n = std::min(count, source_.size() - at_);
    source_.copy(buffer, n, at_);
    at_ += n;
    return n;
  }
  void SeekSource(int64_t offset) override { at_ = size_t(offset); }
  void CloseSource() override {}
  bool WriteMacro(const uint8_t*, size_t count) override {
    written += count;
    return true;
  }
  void RecordUnknownCode(std::string_view, int64_t) override {}
  size_t written = 0;

 private:
  const std::string& source_;
  size_t at_ = 0;
};

void Compile(benchmark::State& state, bool check) {
  const std::string& source = Source(int(state.range(0)));
  for (auto _ : state) {
    compiler::CompilerState compiler;
    SourceIo io(source);
    checker::Checker checker;
    unixcli::CheckingIo checked(io, checker);
    compiler::ConvertSource(compiler, check ? static_cast<compiler::ConversionIo&>(checked) : io);
    checker.Finish();
    benchmark::DoNotOptimize(io.written);
    benchmark::DoNotOptimize(checker.findings().size());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(source.size()));
}

void BM_Compile(benchmark::State& state) { Compile(state, false); }
void BM_CompileAndCheck(benchmark::State& state) { Compile(state, true); }
// 0 letter, 1 codes only, 2 prose, 3 dense: compare.sh's 64M, CODES, LETTER, DENSE.
BENCHMARK(BM_Compile)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CompileAndCheck)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

// The checker alone, on words with a command in every argument: an {IF}
// block with an {ASSIGN} of a {VARIABLE}, a label and a jump to it.
void BM_CheckWords(benchmark::State& state) {
  const std::vector<macro::Word> line = {0xFC15, 0xFF01, '=',    '1', '~',    0xFC01, '2', '~',
                                         0xFC34, 'x',    '~',    '~', 0xFC16, 'a',    '~', 0xFC14,
                                         'A',    '~',    0xFC10, 'H', 'i',    0x000A};
  std::vector<macro::Word> words;
  while (words.size() < (32u << 20)) words.insert(words.end(), line.begin(), line.end());
  for (auto _ : state) {
    checker::Checker checker;
    checker.Feed(words);
    checker.Finish();
    benchmark::DoNotOptimize(checker.findings().size());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(words.size() * 2));
}
BENCHMARK(BM_CheckWords)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The checker alone on the words the compiler makes of a source.
void BM_CheckCompiled(benchmark::State& state) {
  const std::string& source = Source(int(state.range(0)));
  compiler::CompilerState compiler;
  SourceIo io(source);
  std::string macro;
  struct Keep : SourceIo {
    using SourceIo::SourceIo;
    bool WriteMacro(const uint8_t* bytes, size_t count) override {
      kept.append(reinterpret_cast<const char*>(bytes), count);
      return true;
    }
    std::string kept;
  } keep(source);
  compiler::ConvertSource(compiler, keep);
  for (auto _ : state) {
    checker::Checker checker;
    checker::BodyFeed feed(checker);
    for (size_t at = 0; at < keep.kept.size(); at += 8192)
      feed.Bytes(reinterpret_cast<const uint8_t*>(keep.kept.data()) + at,
                 std::min<size_t>(8192, keep.kept.size() - at));
    checker.Finish();
    benchmark::DoNotOptimize(checker.findings().size());
  }
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(source.size()));
}
BENCHMARK(BM_CheckCompiled)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

}  // namespace
