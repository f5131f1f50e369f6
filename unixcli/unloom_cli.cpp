#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>

#include "lister/listing.h"
#include "macro/header.h"
#include "text/text_encoding.h"
#include "unixcli/cli.h"
#include "unixcli/diagnostics.h"
#include "unixcli/output_names.h"
#include "unixcli/output_target.h"

namespace unixcli {
namespace {

// The macro as the lister reads it, read ahead in large pieces; zeros past
// its end.
class HostMacroInput : public lister::MacroInput {
 public:
  explicit HostMacroInput(platform::HostSource& source)
      : source_(source), ahead_(new char[kReadAhead]) {}
  void Read(uint8_t* bytes, size_t count) override {
    while (count > 0) {
      if (next_ == end_) {
        next_ = 0;
        end_ = source_.Read(ahead_.get(), kReadAhead);
        if (end_ == 0) {
          std::fill(bytes, bytes + count, 0);
          return;
        }
      }
      const size_t n = std::min(count, end_ - next_);
      std::memcpy(bytes, ahead_.get() + next_, n);
      next_ += n;
      bytes += n;
      count -= n;
    }
  }
  void Close() override {}

 private:
  static constexpr size_t kReadAhead = 64 * 1024;
  platform::HostSource& source_;
  std::unique_ptr<char[]> ahead_;
  size_t next_ = 0, end_ = 0;  // the unread part of ahead_
};

// The listing's pieces, in their final bytes, into the output.
class ListingSink : public lister::TextSink {
 public:
  explicit ListingSink(platform::HostOutput& output) : output_(output) {}
  void Write(const uint8_t* bytes, size_t count) override { output_.Write(bytes, count); }

 private:
  platform::HostOutput& output_;
};

// True when the body does not end with the word 0x0000.
bool Truncated(platform::HostSource& source, const std::string& firstBlock) {
  const int64_t bodyStart = macro::Read32(reinterpret_cast<const uint8_t*>(firstBlock.data()),
                                          firstBlock.size(), macro::kBodyPointerOffset);
  const int64_t length = source.Length();
  uint8_t tail[2];
  if (length < bodyStart + 2 || (length - bodyStart) % 2 != 0 || !source.ReadTail(tail))
    return true;
  return tail[0] != 0 || tail[1] != 0;
}

struct Run {
  const Options& options;
  const Streams& streams;
  Diagnostics& diagnostics;
  lister::Lister& lister;
  std::string lineEnd;          // after the text of each macro; none after a document
  platform::HostOutput shared;  // the one output of -o or standard output
  bool sharedOpen = false;
};

OutputTarget TargetFor(const Run& run, const std::string& operand) {
  if (run.options.output) return TargetOfName(*run.options.output);
  if (run.options.directory && operand != "-")
    return {OutputTarget::kFile, OutputPathFor(operand, ".txt", run.options.directory)};
  return {OutputTarget::kStream, {}};
}

void ListOne(Run& run, const std::string& operand) {
  const std::string name = DisplayName(operand);
  platform::HostSource source;
  if (!source.Open(operand, run.streams.input))
    return run.diagnostics.Failed(name, source.failure());
  HostMacroInput input(source);
  std::string block;
  lister::ReadFirstBlock(run.lister.read, input, source.Length(), block);
  if (source.Length() == 0 || !lister::IsMacro(block))
    return run.diagnostics.Failed(name, "not a WordPerfect 5.x macro");
  const OutputTarget target = TargetFor(run, operand);
  platform::HostOutput own;
  platform::HostOutput* output = &own;
  if (target.kind == OutputTarget::kStream || !run.options.directory) output = &run.shared;
  if (output != &run.shared || !run.sharedOpen) {
    if (!OpenTarget(*output, target, run.streams, source.identity()))
      return run.diagnostics.Failed(target.path, output->failure());
    run.sharedOpen = output == &run.shared;
  }
  const bool truncated = Truncated(source, block);
  ListingSink sink(*output);
  run.lister.output.sink = &sink;
  while (!lister::ListNextBlock(run.lister, input, block)) {
  }
  run.lister.output.sink = nullptr;
  output->Write(run.lineEnd.data(), run.lineEnd.size());
  if (!source.failure().empty()) {
    if (output == &own) own.Abandon();
    return run.diagnostics.Failed(name, source.failure());
  }
  if (truncated) run.diagnostics.Warn(name, "truncated macro: it ends without its closing 0x0000 word");
  if (output == &own && !own.Commit())
    return run.diagnostics.Failed(target.path, own.failure());
}

}  // namespace

int RunUnloomCli(const std::vector<std::string>& args, const Streams& streams) {
  Diagnostics diagnostics(Program::kUnloom, streams.err);
  Options options;
  if (std::optional<int> answered = Answer(Program::kUnloom, args, streams, diagnostics, options))
    return *answered;
  if (options.document && !options.output && !options.directory && streams.outputIsTerminal) {
    diagnostics.Usage("a document is not written to a terminal; give -o FILE or -d DIR");
    return diagnostics.status();
  }
  // Listings that kl compiles back to every word of the macro, the text
  // ones made as the Linux text file.
  std::optional<lister::LinuxText> linuxText;
  if (!options.document)
    linuxText = lister::LinuxText{options.encoding == EncodingChoice::kCp437
                                      ? platform::TextEncoding::kCp437
                                      : platform::TextEncoding::kUtf8,
                                  options.crlf};
  lister::Lister lister(
      options.document ? lister::OutputMode::kDocument : lister::OutputMode::kAscii,
      lister::Spelling::kLossless, linuxText);
  if (!lister.output.ObtainBuffer()) {
    diagnostics.Failed("unl", "not enough memory");
    return diagnostics.status();
  }
  std::string lineEnd = linuxText ? lister::EncodedAs(*linuxText, "\r\n") : std::string();
  Run run{options, streams, diagnostics, lister, std::move(lineEnd), {}, false};
  for (const std::string& operand : options.operands) ListOne(run, operand);
  // One file for several macros is written whole or not at all.
  const bool toFile = options.output && *options.output != "-";
  if (toFile && diagnostics.status() != kAllConverted) run.shared.Abandon();
  else if (run.sharedOpen && !run.shared.Commit())
    diagnostics.Failed(toFile ? *options.output : "<stdout>", run.shared.failure());
  return diagnostics.status();
}

}  // namespace unixcli
