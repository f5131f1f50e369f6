#include <algorithm>
#include <optional>
#include <utility>

#include "checker/body_feed.h"
#include "lister/listing.h"
#include "macro/header.h"
#include "text/text_encoding.h"
#include "unixcli/cli.h"
#include "unixcli/diagnostics.h"
#include "unixcli/finding_report.h"
#include "unixcli/output_names.h"
#include "unixcli/output_target.h"

namespace unixcli {
namespace {

// The macro as the lister reads it; zeros past its end. It keeps the
// length it has read and its last two bytes.
class HostMacroInput : public lister::MacroInput {
 public:
  explicit HostMacroInput(platform::HostSource& source) : source_(source) {}
  size_t Read(uint8_t* bytes, size_t count) override {
    const size_t got = source_.Read(reinterpret_cast<char*>(bytes), count);
    std::fill(bytes + got, bytes + count, 0);
    length_ += int64_t(got);
    if (got >= 2) tail_[0] = bytes[got - 2];
    else if (got == 1) tail_[0] = tail_[1];
    if (got >= 1) tail_[1] = bytes[got - 1];
    return got;
  }
  void Close() override {}
  // Once the file has been read to its end.
  int64_t length() const { return length_; }
  const uint8_t (&tail() const)[2] { return tail_; }

 private:
  platform::HostSource& source_;
  int64_t length_ = 0;    // read so far
  uint8_t tail_[2] = {};  // the last two bytes read
};

// The macro's bytes on their way to the lister, read by the checker too.
class CheckedMacroInput : public lister::MacroInput {
 public:
  CheckedMacroInput(lister::MacroInput& input, checker::Checker& checker)
      : input_(input), feed_(checker, checker::BodyFeed::kDropZeros) {}
  size_t Read(uint8_t* bytes, size_t count) override {
    const size_t delivered = input_.Read(bytes, count);
    feed_.Bytes(bytes, delivered);
    return delivered;
  }
  void Close() override { input_.Close(); }

 private:
  lister::MacroInput& input_;
  checker::BodyFeed feed_;
};

// The listing's pieces, in their final bytes, into the output; with a
// copy, into it too, and the lines they end are counted.
class ListingSink : public lister::TextSink {
 public:
  explicit ListingSink(platform::HostOutput& output, platform::HostOutput* copy = nullptr)
      : output_(output), copy_(copy) {}
  void Write(const uint8_t* bytes, size_t count) override {
    output_.Write(bytes, count);
    if (!copy_) return;
    copy_->Write(bytes, count);
    lines += std::count(bytes, bytes + count, uint8_t('\n'));
  }
  int64_t lines = 0;

 private:
  platform::HostOutput& output_;
  platform::HostOutput* copy_;
};

// A copy of one macro's listing in an unnamed temporary file, which the
// check compiles back to find the lines and columns of its words.
class ListingCopy {
 public:
  ListingCopy() : file_(std::tmpfile()) {
    if (file_) output.OpenStream(fileno(file_));
  }
  ~ListingCopy() {
    if (file_) std::fclose(file_);
  }
  ListingCopy(const ListingCopy&) = delete;
  ListingCopy& operator=(const ListingCopy&) = delete;
  // The copy as a source, from its start; false when it could not be made.
  bool OpenSource(platform::HostSource& source) {
    return file_ && output.Commit() && std::fseek(file_, 0, SEEK_SET) == 0 &&
           source.Open("-", fileno(file_));
  }
  platform::HostOutput output;

 private:
  FILE* file_;
};

// True when the body, read to its end, does not end with the word 0x0000.
bool Truncated(const HostMacroInput& input, int64_t bodyStart) {
  const int64_t length = input.length();
  if (length < bodyStart + 2 || (length - bodyStart) % 2 != 0) return true;
  return input.tail()[0] != 0 || input.tail()[1] != 0;
}

struct Run {
  const Options& options;
  const Streams& streams;
  Diagnostics& diagnostics;
  lister::Lister& lister;
  std::string lineEnd;          // after the text of each macro; none after a document
  platform::HostOutput shared;  // the one output of -o or standard output
  bool sharedOpen = false;
  int64_t sharedLines = 0;  // the lines of the listings in it so far
};

OutputTarget TargetFor(const Run& run, const std::string& operand) {
  if (run.options.check && !run.options.output && !run.options.directory)
    return {OutputTarget::kNowhere, {}};
  if (run.options.output) return TargetOfName(*run.options.output);
  if (run.options.directory && operand != "-")
    return {OutputTarget::kFile, OutputPathFor(operand, ".txt", run.options.directory)};
  return {OutputTarget::kStream, {}};
}

// The checker's findings at the lines and columns of the macro's listing,
// found by compiling its copy back to the words checked.
void ReportListingFindings(Run& run, ListingCopy& copy, const checker::Checker& checker,
                           const std::string& listingName, int64_t lineOffset) {
  if (checker.findings().empty()) return;
  platform::HostSource listing;
  if (!copy.OpenSource(listing))
    return run.diagnostics.Failed(
        listingName, "the listing's places cannot be found: " +
                         (listing.failure().empty() ? copy.output.failure() : listing.failure()));
  platform::HostOutput nowhere;
  nowhere.OpenNowhere();
  SourceText io(listing, nowhere);
  const EncodingChoice encoding = run.options.encoding == EncodingChoice::kCp437
                                      ? EncodingChoice::kCp437
                                      : EncodingChoice::kUtf8;
  if (io.Examine(encoding, true))
    ReportFindings(run.diagnostics, listingName, checker, io, lineOffset);
}

void ListOne(Run& run, const std::string& operand) {
  const std::string name = DisplayName(operand);
  platform::HostSource source;
  if (!source.Open(operand, run.streams.input))
    return run.diagnostics.Failed(name, source.failure());
  HostMacroInput input(source);
  checker::Checker checker;
  CheckedMacroInput checked(input, checker);
  lister::MacroInput& read = run.options.check ? static_cast<lister::MacroInput&>(checked) : input;
  std::string block;
  const int64_t length = source.IsStream() ? lister::MacroReadState::kUntilEnd : source.Length();
  lister::ReadFirstBlock(run.lister.read, read, length, block);
  if (block.empty() || !lister::IsMacro(block))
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
  const int64_t bodyStart = macro::Read32(reinterpret_cast<const uint8_t*>(block.data()),
                                          block.size(), macro::kBodyPointerOffset);
  std::optional<ListingCopy> copy;
  if (run.options.check) copy.emplace();
  ListingSink sink(*output, copy ? &copy->output : nullptr);
  run.lister.output.sink = &sink;
  while (!lister::ListNextBlock(run.lister, read, block)) {
  }
  run.lister.output.sink = nullptr;
  output->Write(run.lineEnd.data(), run.lineEnd.size());
  if (!source.failure().empty()) {
    if (output == &own) own.Abandon();
    return run.diagnostics.Failed(name, source.failure());
  }
  const int64_t warningsBefore = run.diagnostics.warnings();
  if (Truncated(input, bodyStart))
    run.diagnostics.Warn(name, "truncated macro: it ends without its closing 0x0000 word");
  if (run.options.check) {
    checker.Finish();
    // A warning names the listing file, whose lines run on across the macros
    // -o puts into it, or else the macro, at the lines of its own listing.
    const bool listed = target.kind == OutputTarget::kFile;
    const int64_t lineOffset = listed && output == &run.shared ? run.sharedLines : 0;
    ReportListingFindings(run, *copy, checker, listed ? target.path : name, lineOffset);
  }
  if (output == &run.shared) run.sharedLines += sink.lines + (run.lineEnd.empty() ? 0 : 1);
  if (run.diagnostics.WarningsFail(warningsBefore) && output == &own) return own.Abandon();
  if (output == &own && !own.Commit()) return run.diagnostics.Failed(target.path, own.failure());
}

}  // namespace

int RunUnloomCli(const std::vector<std::string>& args, const Streams& streams) {
  Diagnostics diagnostics(Program::kUnloom, streams.err);
  Options options;
  if (std::optional<int> answered = Answer(Program::kUnloom, args, streams, diagnostics, options))
    return *answered;
  diagnostics.SetPlaceLimit(options.maxWarnings);
  diagnostics.SetWarningMode(options.warnings);
  // Where TargetFor sends a listing to standard output.
  const bool toStandardOutput = options.output ? *options.output == "-"
                                : options.directory
                                    ? std::find(options.operands.begin(), options.operands.end(),
                                                "-") != options.operands.end()
                                    : !options.check;
  if (options.document && toStandardOutput && streams.outputIsTerminal) {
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
  if (!lister.ObtainBuffers()) {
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
