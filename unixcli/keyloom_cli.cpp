/*
 * Runs the command line: it has the arguments answered, then compiles the operands one after
 * another into macros, or starts the language server instead. CompileOne opens the source, settles
 * its encoding, converts it with a checker listening in, reports the findings and only then
 * commits the output. In automatic mode a text is first taken as UTF-8; if it proves otherwise,
 * the pass is thrown away with its messages and output, and a second one reads code page 437.
 * Diagnostics carries the status and the counts across all operands.
 */
#include <algorithm>

#include "checker/checker.h"
#include "compiler/conversion.h"
#include "unixcli/checking_io.h"
#include "unixcli/cli.h"
#include "unixcli/diagnostics.h"
#include "unixcli/encoding_faults.h"
#include "unixcli/finding_report.h"
#include "unixcli/lsp/language_server.h"
#include "unixcli/output_names.h"
#include "unixcli/output_target.h"
#include "unixcli/source_text.h"

namespace unixcli {
namespace {

using compiler::SourceKind;
using platform::TextDecoder;

OutputTarget TargetFor(const Options& options, const std::string& operand) {
  // The order decides: a check run writes nowhere even when an output is named.
  if (options.check) return {OutputTarget::kNowhere, {}};
  if (options.output) return TargetOfName(*options.output);
  if (operand == "-") return {OutputTarget::kStream, {}};
  return {OutputTarget::kFile, OutputPathFor(operand, ".wpm", options.directory)};
}

std::string_view LostTextMessage(compiler::LostText what) {
  switch (what) {
    case compiler::LostText::kNulByte: return "a NUL byte, which a macro cannot hold, is dropped";
    case compiler::LostText::kDescriptionCut:
      return "the description is cut here: it holds at most 39 characters";
    case compiler::LostText::kControlInDescription:
      return "a control character in the description: a listing shows it only up to here";
  }
  return {};
}

// Every character of the text that cannot be read, each at its place; of a
// stream that cannot be read again, the first.
void ReportEncodingFaults(Diagnostics& diagnostics, const std::string& name,
                          platform::HostSource& source, const SourceText& io) {
  if (!source.CanReadAgain()) {
    const bool notUtf8 = io.fault() == TextDecoder::Fault::kNotUtf8;
    return diagnostics.FailedAt(name, io.faultPlace().line, io.faultPlace().column,
                                notUtf8 ? "not valid UTF-8" : NotInCodePage(io.faultCharacter()));
  }
  // Answering true each time lets the walk go on, so one run lists the faults of both kinds.
  ForEachEncodingFault(source, [&](const EncodingFault& fault) {
    diagnostics.FailedAt(name, fault.place.line, fault.place.column, fault.message);
    return true;
  });
}

// Compiles one source; its failures go to the diagnostics.
void CompileOne(const Options& options, const Streams& streams, const std::string& operand,
                compiler::CompilerState& state, Diagnostics& diagnostics) {
  const std::string name = DisplayName(operand);
  platform::HostSource source;
  if (!source.Open(operand, streams.input)) return diagnostics.Failed(name, source.failure());
  const OutputTarget target = TargetFor(options, operand);
  // What goes to a stream cannot be taken back: its text is checked first.
  // So is a text whose messages could not all be held back while it might
  // turn out not to be UTF-8.
  const bool checkFirst = target.kind == OutputTarget::kStream || options.maxWarnings == 0;
  // A stream is read as it arrives, never checked first.
  const bool unchecked = !checkFirst || source.IsStream();
  EncodingChoice encoding = options.encoding;
  std::optional<platform::TextPosition> fellBackAt;  // where a text in auto proved not UTF-8
  // Taken once, before the loop: Drop puts the count back, so the messages of a pass thrown away
  // do not fail the file.
  const int64_t warningsBefore = diagnostics.warnings();
  // At most two passes: both ways back here set kCp437, and notUtf8 gives nothing once the
  // encoding is no longer kAuto.
  for (;;) {
    // Made anew in each pass, so the second does not build on the output of the first.
    platform::HostOutput macro;
    SourceText io(source, macro);
    io.onUnknownCode = [&](const compiler::UnknownCodeFound& found) {
      diagnostics.WarnAt(name, found.place.line, found.place.column,
                         "unknown code " + Utf8OfCp437(found.code));
    };
    io.onLostText = [&](compiler::LostText what, compiler::LinePlace place) {
      diagnostics.WarnAt(name, place.line, place.column, LostTextMessage(what));
    };
    // auto: a character that code page 437 lacks is an error only in a
    // text that is UTF-8 throughout.
    auto notUtf8 = [&]() -> std::optional<platform::TextPosition> {
      if (encoding != EncodingChoice::kAuto) return std::nullopt;
      if (io.fault() == TextDecoder::Fault::kNotUtf8) return io.faultPlace();
      if (!source.CanReadAgain()) return std::nullopt;
      return FirstNotUtf8(source);
    };
    if (!io.Examine(encoding, checkFirst)) {
      // A failed read and UTF-16 are told as such before the encoding is put in doubt.
      if (io.failedReading()) return diagnostics.Failed(name, source.failure());
      if (io.utf16()) return diagnostics.Failed(name, "a UTF-16 text; save it as UTF-8");
      // Nothing is held or opened yet, so the next pass can begin without taking anything back.
      if (std::optional<platform::TextPosition> at = notUtf8()) {
        fellBackAt = at;
        encoding = EncodingChoice::kCp437;
        continue;
      }
      return ReportEncodingFaults(diagnostics, name, source, io);
    }
    if (io.fellBack()) fellBackAt = io.faultPlace();
    // Told before the hold begins, so a Drop cannot remove it.
    if (fellBackAt)
      diagnostics.WarnAt(name, fellBackAt->line, fellBackAt->column,
                         "not UTF-8; read as code page 437");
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
    // Opened only after the source has been recognised, so a refused document does not touch the
    // target.
    if (!OpenTarget(macro, target, streams, source.identity()))
      return diagnostics.Failed(target.path, macro.failure());
    // A text read as UTF-8 unchecked may yet prove to be code page 437:
    // until then its messages are held back.
    if (encoding == EncodingChoice::kAuto && unchecked && options.maxWarnings != 0)
      diagnostics.Hold();
    checker::Checker checker;
    CheckingIo checked(io, checker);
    const bool written = compiler::ConvertPair(state, checked);
    // Looked at before written, because a fault may call for a second pass or for messages at the
    // places in the text, not for a report on the output.
    if (io.fault() != TextDecoder::Fault::kNone) {
      macro.Abandon();
      if (std::optional<platform::TextPosition> at = notUtf8()) {
        diagnostics.Drop();
        // The kept start no longer covers what was read, so there is nothing to begin a second
        // pass from. The messages of the wrong reading are already dropped, and this error stands
        // in their place.
        if (!source.CanReadAgain())
          return diagnostics.FailedAt(name, at->line, at->column,
                                      "not valid UTF-8, and a stream is read only once: "
                                      "give --encoding=cp437");
        fellBackAt = at;
        encoding = EncodingChoice::kCp437;  // not UTF-8 after all
        continue;
      }
      // No second pass follows, so the held messages stand.
      diagnostics.Release();
      return ReportEncodingFaults(diagnostics, name, source, io);
    }
    diagnostics.Release();
    checker.Finish();
    ReportFindings(diagnostics, name, checker, io);
    // Has to come after ReportFindings, whose warnings count too, and before Commit, which would
    // put the macro in place.
    if (diagnostics.WarningsFail(warningsBefore)) return macro.Abandon();
    if (!written || !macro.Commit()) {
      macro.Abandon();
      // The failure text outlives the Abandon above; it is empty when the conversion failed
      // without a failed write.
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
  // Answer fills in options; a value from it ends the run with that status.
  if (std::optional<int> answered = Answer(Program::kKeyloom, args, streams, diagnostics, options))
    return *answered;
  if (options.lsp) return RunLanguageServer(streams.input, streams.output);
  diagnostics.SetPlaceLimit(options.maxWarnings);
  diagnostics.SetWarningMode(options.warnings);
  // With -o the named output alone decides, and a "-" among the operands is just a source. Without
  // it, such an operand sends its macro to standard output.
  const bool toStandardOutput =
      options.output ? *options.output == "-"
                     : std::find(options.operands.begin(), options.operands.end(), "-") !=
                           options.operands.end();
  if (toStandardOutput && !options.check && streams.outputIsTerminal) {
    diagnostics.Usage("a macro is not written to a terminal; give -o FILE");
    // The usage line is still in the buffer and goes out when diagnostics is destroyed.
    return diagnostics.status();
  }
  // One state serves the operands in turn.
  compiler::CompilerState state;
  state.countLines = true;
  state.noBreakSpaceIsBlank = true;
  for (const std::string& operand : options.operands) {
    CompileOne(options, streams, operand, state, diagnostics);
    // Follows a failed operand as well, and the loop goes on to the next; the status keeps the
    // failure.
    diagnostics.EndFile(DisplayName(operand));
  }
  return diagnostics.status();
}

}  // namespace unixcli
