#include <algorithm>

#include "checker/checker.h"
#include "compiler/conversion.h"
#include "compiler/source_positions.h"
#include "unixcli/checking_io.h"
#include "unixcli/cli.h"
#include "unixcli/diagnostics.h"
#include "unixcli/finding_report.h"
#include "unixcli/lsp/language_server.h"
#include "unixcli/output_names.h"
#include "unixcli/output_target.h"
#include "unixcli/source_text.h"

namespace unixcli {
namespace {

using compiler::SourceKind;

// The unknown codes of a source, by line and column.
void ReportUnknownCodes(Diagnostics& diagnostics, const std::string& name, SourceText& io) {
  if (io.unknownCodes.empty()) return;
  std::vector<int64_t> offsets;
  for (const UnknownCode& code : io.unknownCodes) offsets.push_back(code.offset);
  io.Rewind();
  std::vector<compiler::LinePlace> places = compiler::FindLinePlaces(io, offsets);
  for (size_t i = 0; i < io.unknownCodes.size(); ++i) {
    compiler::LinePlace place = i < places.size() ? places[i] : compiler::LinePlace{};
    diagnostics.WarnAt(name, place.line, place.column,
                       "unknown code " + Utf8OfCp437(io.unknownCodes[i].text));
  }
}

std::string_view FaultText(platform::TextDecoder::Fault fault) {
  return fault == platform::TextDecoder::Fault::kNotUtf8 ? "not valid UTF-8"
                                                         : "a character that code page 437 lacks";
}

OutputTarget TargetFor(const Options& options, const std::string& operand) {
  if (options.check) return {OutputTarget::kNowhere, {}};
  if (options.output) return TargetOfName(*options.output);
  if (operand == "-") return {OutputTarget::kStream, {}};
  return {OutputTarget::kFile, OutputPathFor(operand, ".wpm", options.directory)};
}

// Compiles one source; its failures go to the diagnostics.
void CompileOne(const Options& options, const Streams& streams, const std::string& operand,
                compiler::CompilerState& state, Diagnostics& diagnostics) {
  const std::string name = DisplayName(operand);
  platform::HostSource source;
  if (!source.Open(operand, streams.input)) return diagnostics.Failed(name, source.failure());
  const OutputTarget target = TargetFor(options, operand);
  // What goes to a stream cannot be taken back: its text is checked first.
  const bool checkFirst = target.kind == OutputTarget::kStream;
  EncodingChoice encoding = options.encoding;
  for (;;) {
    platform::HostOutput macro;
    SourceText io(source, macro);
    if (!io.Examine(encoding, checkFirst)) {
      if (io.failedReading()) return diagnostics.Failed(name, source.failure());
      return diagnostics.FailedAt(name, io.faultPlace().line, io.faultPlace().column,
                                  FaultText(io.fault()));
    }
    switch (compiler::RecogniseSource(state.reader, io, state.text)) {
      case SourceKind::kNotDocument:
        return diagnostics.Failed(name, "not a WordPerfect 5.x document");
      case SourceKind::kEncrypted:
        return diagnostics.Failed(name, "an encrypted document, which cannot be read");
      case SourceKind::kEmpty:  // an empty text is an empty macro
      case SourceKind::kAscii:
      case SourceKind::kDocument:
        break;
    }
    if (!OpenTarget(macro, target, streams, source.identity()))
      return diagnostics.Failed(target.path, macro.failure());
    checker::Checker checker;
    CheckingIo checked(io, checker);
    const bool written = compiler::ConvertPair(state, checked);
    if (io.fault() != platform::TextDecoder::Fault::kNone) {
      macro.Abandon();
      if (io.fault() == platform::TextDecoder::Fault::kNotUtf8 &&
          encoding == EncodingChoice::kAuto) {
        encoding = EncodingChoice::kCp437;  // not UTF-8 after all
        if (!source.IsStream() || source.Seek(0)) continue;
        return diagnostics.FailedAt(name, io.faultPlace().line, io.faultPlace().column,
                                    "not valid UTF-8, and a stream is read only once: "
                                    "give --encoding=cp437");
      }
      return diagnostics.FailedAt(name, io.faultPlace().line, io.faultPlace().column,
                                  FaultText(io.fault()));
    }
    const int64_t warningsBefore = diagnostics.warnings();
    ReportUnknownCodes(diagnostics, name, io);
    checker.Finish();
    ReportFindings(diagnostics, name, checker, io);
    if (diagnostics.WarningsFail(warningsBefore)) return macro.Abandon();
    if (!written || !macro.Commit()) {
      macro.Abandon();
      return diagnostics.Failed(target.kind == OutputTarget::kFile ? target.path : "<stdout>",
                                macro.failure().empty() ? "write failed" : macro.failure());
    }
    return;
  }
}

}  // namespace

int RunKeyloomCli(const std::vector<std::string>& args, const Streams& streams) {
  Diagnostics diagnostics(Program::kKeyloom, streams.err);
  Options options;
  if (std::optional<int> answered = Answer(Program::kKeyloom, args, streams, diagnostics, options))
    return *answered;
  if (options.lsp) return RunLanguageServer(streams.input, streams.output);
  diagnostics.SetWarningMode(options.warnings);
  const bool toStandardOutput =
      options.output ? *options.output == "-"
                     : std::find(options.operands.begin(), options.operands.end(), "-") !=
                           options.operands.end();
  if (toStandardOutput && !options.check && streams.outputIsTerminal) {
    diagnostics.Usage("a macro is not written to a terminal; give -o FILE");
    return diagnostics.status();
  }
  compiler::CompilerState state;
  for (const std::string& operand : options.operands)
    CompileOne(options, streams, operand, state, diagnostics);
  return diagnostics.status();
}

}  // namespace unixcli
