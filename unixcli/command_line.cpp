/*
 * Reads a GNU command line for either program into Options, and holds the help and version texts.
 * One table, kOptions, drives the parse: ParseCommandLine walks the arguments, finds each option's
 * entry through FindShort or FindLong, and lets the entry's apply function store the value. Rules
 * that join several options are checked after the walk, so they hold in whatever order the
 * arguments came. The first error ends the parse.
 */
#include "unixcli/command_line.h"

#include <string_view>
#include <vector>

#include "unixcli/host_files.h"

namespace unixcli {
namespace {

// One bit for each program, so that an entry can belong to either or both and a lookup tests it
// with one AND.
constexpr unsigned kKl = 1, kUnl = 2, kBoth = kKl | kUnl;

// What the parser needs to know of an option: how it is spelled, whether it consumes a value,
// which programs have it, and how it changes Options.
struct OptionSpec {
  char shortName;  // 0 for a long option only
  std::string_view longName;
  bool takesValue;
  unsigned programs;
  // Applies the option; false when the value is not one it takes.
  bool (*apply)(Options&, const std::string&);
};

// Only these spellings match, case included: "Utf-8" is refused. A refused value leaves the
// encoding as it was.
bool SetEncoding(Options& o, const std::string& value) {
  if (value == "auto") o.encoding = EncodingChoice::kAuto;
  else if (value == "utf-8" || value == "utf8" || value == "UTF-8") o.encoding = EncodingChoice::kUtf8;
  else if (value == "cp437" || value == "CP437" || value == "ibm437") o.encoding = EncodingChoice::kCp437;
  else return false;
  return true;
}

// Digits only, so a sign or a space is refused. At most nine of them, so the largest value is
// 999999999 and std::stoll cannot overflow and throw; "0000000001", ten digits, is refused too.
bool SetMaxWarnings(Options& o, const std::string& value) {
  if (value.empty() || value.size() > 9 ||
      value.find_first_not_of("0123456789") != std::string::npos)
    return false;
  o.maxWarnings = std::stoll(value);
  return true;
}

bool SetWarnings(Options& o, const std::string& value) {
  if (value == "report") o.warnings = WarningMode::kReport;
  else if (value == "error") o.warnings = WarningMode::kError;
  else if (value == "none") o.warnings = WarningMode::kNone;
  else return false;
  return true;
}

// The order here is the order in which FindLong lists the possibilities of an ambiguous name. A
// flag's function returns the true it has just assigned, which also tells the parser that the
// option was accepted.
const OptionSpec kOptions[] = {
    {'o', "output", true, kBoth,
     [](Options& o, const std::string& v) {
       o.output = v;
       return true;
     }},
    {'d', "directory", true, kBoth,
     [](Options& o, const std::string& v) {
       o.directory = v;
       return true;
     }},
    {'n', "check", false, kBoth, [](Options& o, const std::string&) { return o.check = true; }},
    {'w', "document", false, kUnl,
     [](Options& o, const std::string&) { return o.document = true; }},
    {0, "crlf", false, kUnl, [](Options& o, const std::string&) { return o.crlf = true; }},
    {0, "encoding", true, kBoth, SetEncoding},
    {0, "warnings", true, kBoth, SetWarnings},
    {0, "max-warnings", true, kBoth, SetMaxWarnings},
    {'h', "help", false, kBoth, [](Options& o, const std::string&) { return o.help = true; }},
    {'V', "version", false, kBoth, [](Options& o, const std::string&) { return o.version = true; }},
    {0, "lsp", false, kKl, [](Options& o, const std::string&) { return o.lsp = true; }},
    // Editors' language clients add --stdio to the server's command.
    {0, "stdio", false, kKl, [](Options& o, const std::string&) { return o.lsp = true; }},
};

unsigned Mask(Program program) { return program == Program::kKeyloom ? kKl : kUnl; }

const OptionSpec* FindShort(Program program, char c) {
  for (const OptionSpec& spec : kOptions)
    if (spec.shortName == c && (spec.programs & Mask(program))) return &spec;
  return nullptr;
}

// A long name, or an unambiguous start of one; else the reason it is none.
const OptionSpec* FindLong(Program program, std::string_view name, std::string& error) {
  // Collects the entries that start with the name. For "--d" KL finds only directory and takes it,
  // while UNL finds directory and document and reports both.
  std::vector<const OptionSpec*> found;
  for (const OptionSpec& spec : kOptions) {
    if (!(spec.programs & Mask(program)) || !spec.longName.starts_with(name)) continue;
    // A full name wins at once, so an option stays reachable even if a longer name begins with it.
    if (spec.longName == name) return &spec;
    found.push_back(&spec);
  }
  if (found.size() == 1) return found.front();
  // An empty name, as in "--=x", is a start of every name and so ends up as ambiguous, not
  // unknown.
  if (found.empty()) {
    error = "unknown option '--" + std::string(name) + "'";
  } else {
    error = "option '--" + std::string(name) + "' is ambiguous; possibilities:";
    for (const OptionSpec* spec : found) error += " '--" + std::string(spec->longName) + "'";
  }
  return nullptr;
}

}  // namespace

std::string_view ProgramName(Program program) {
  return program == Program::kKeyloom ? "kl" : "unl";
}

Parsed ParseCommandLine(Program program, const std::vector<std::string>& args) {
  Parsed parsed;
  Options& o = parsed.options;
  // Returns a copy of the parse with the error set. Options read before the error stay in it, so a
  // caller has to look at the error first, as Answer does.
  auto fail = [&](std::string message) {
    parsed.error = std::move(message);
    return parsed;
  };
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // A lone "-" is an operand, standard input, and so is an empty argument; the size test also
    // makes arg[1] below valid.
    if (optionsEnded || arg == "-" || arg.size() < 2 || arg[0] != '-') {
      o.operands.push_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (arg[1] == '-') {
      const size_t equals = arg.find('=');
      // The name lies between the two dashes and the first "=": in "--output=a=b" that is at 8, so
      // six characters are taken, and the value keeps the second "=" as "a=b".
      const std::string name = arg.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
      std::string error;
      const OptionSpec* spec = FindLong(program, name, error);
      if (!spec) return fail(error);
      std::string value;
      if (spec->takesValue) {
        // An "=" with nothing behind it gives an empty value, which --output accepts and
        // --max-warnings refuses. Without "=" the next argument is consumed whatever it looks
        // like, even "--" or another option.
        if (equals != std::string::npos) value = arg.substr(equals + 1);
        else if (i + 1 < args.size()) value = args[++i];
        else return fail("option '--" + std::string(spec->longName) + "' needs a value");
      } else if (equals != std::string::npos) {
        return fail("option '--" + std::string(spec->longName) + "' takes no value");
      }
      if (!spec->apply(o, value))
        return fail("'" + value + "' is no value for '--" + std::string(spec->longName) + "'");
      continue;
    }
    // Each letter is an option until one takes a value; the rest of the argument is then that
    // value. "-nofile" sets check and writes to "file", while "-no file" takes the next argument
    // instead.
    for (size_t k = 1; k < arg.size(); ++k) {
      const OptionSpec* spec = FindShort(program, arg[k]);
      if (!spec) return fail(std::string("unknown option '-") + arg[k] + "'");
      std::string value;
      if (spec->takesValue) {
        if (k + 1 < arg.size()) value = arg.substr(k + 1);
        else if (i + 1 < args.size()) value = args[++i];
        else return fail(std::string("option '-") + arg[k] + "' needs a value");
        // The result can be dropped because -o and -d, the short options with a value, accept any
        // string.
        spec->apply(o, value);
        break;
      }
      spec->apply(o, value);
    }
  }
  // Help and version come before the checks below, so they work without a source. An error met in
  // the walk still wins: "--help --frob" is bad usage.
  if (o.help || o.version) return parsed;
  // Tested before the check for operands, since the language server runs without a source.
  if (o.lsp) {
    if (!o.operands.empty() || o.output || o.directory || o.check)
      return fail("--lsp takes no sources and no other options");
    return parsed;
  }
  if (o.operands.empty())
    return fail(program == Program::kKeyloom ? "no source given" : "no macro given");
  if (o.output && o.directory) return fail("-o and -d cannot go together");
  // Each KL source makes a macro of its own, so one output file cannot serve several. UNL may put
  // several text listings in one file, and is stopped below only when it writes documents.
  if (program == Program::kKeyloom && o.output && o.operands.size() > 1)
    return fail("-o takes one source; use -d for several");
  if (program == Program::kUnloom && o.output && o.operands.size() > 1 && o.document)
    return fail("-o with -w takes one macro; use -d for several");
  return parsed;
}

// Lets the caller choose between the Unix and the DOS command line before either is parsed.
// "/HELP" stays a DOS option unless the host has a file of that name; "/" alone never counts, and
// no arguments at all give false.
bool WantsUnixInterface(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.starts_with('-')) return true;
    // An absolute host path, which a DOS option word cannot be.
    if (arg.size() > 1 && arg[0] == '/' && platform::HostPathExists(argv[i])) return true;
  }
  return false;
}

std::string VersionText(Program program) {
  return std::string(ProgramName(program)) +
         (program == Program::kKeyloom ? " (the Keyloom) 1.0\n" : " (the Unloom) 1.0\n") +
         "Copyright (C) 2026 the Keyloom and Unloom developers.\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}

// Written by hand, not made from kOptions: a new option or default has to be entered here as well.
// The 1000 in both texts repeats kDefaultMaxWarnings, and --stdio is left out of the KL text.
std::string UsageText(Program program) {
  if (program == Program::kKeyloom)
    return "Usage: kl [OPTION]... SOURCE...\n"
           "Compile macro sources (brace-code text, or WordPerfect 5.x documents) into\n"
           "WordPerfect 5.x macros. Each SOURCE.txt becomes SOURCE.wpm beside it.\n"
           "\n"
           "  -o, --output=FILE      write the macro of the one SOURCE to FILE (- for\n"
           "                         standard output)\n"
           "  -d, --directory=DIR    write every macro into DIR\n"
           "  -n, --check            compile, check and report, write nothing\n"
           "      --lsp              run as a language server for editors on standard\n"
           "                         input and output\n"
           "      --encoding=ENC     read text as auto (UTF-8 when it is valid UTF-8,\n"
           "                         else code page 437), utf-8 or cp437\n"
           "      --warnings=WHAT    report (the default), error (a warning fails the\n"
           "                         source: exit status 1, no macro), or none\n"
           "      --max-warnings=N   show at most N messages at a place per source\n"
           "                         (1000; 0 shows all)\n"
           "  -h, --help             show this text and end\n"
           "  -V, --version          show the version and end\n"
           "\n"
           "SOURCE - is standard input; its macro goes to standard output unless -o\n"
           "says otherwise. LF and CR LF end lines; one line end at the very end of\n"
           "the text is not compiled. Unknown codes, and what the macro language\n"
           "check finds, are warnings (FILE:LINE:COLUMN).\n"
           "Exit status: 0 all converted, 1 a source not converted, 2 bad usage.\n"
           "DOS command line (no argument beginning with -): kl /HELP; the form: kl\n"
           "More in man kl.\n";
  return "Usage: unl [OPTION]... MACRO...\n"
         "List WordPerfect 5.x macros as brace-code text that kl compiles back to\n"
         "the same macro. The listing goes to standard output.\n"
         "\n"
         "  -o, --output=FILE      write the listing to FILE (- for standard output)\n"
         "  -d, --directory=DIR    write each listing into DIR as NAME.txt\n"
         "  -w, --document         write a WordPerfect 5.x document instead of text\n"
         "                         (never to a terminal)\n"
         "  -n, --check            check the macro language; write the listing only\n"
         "                         with -o or -d (warnings at its LINE:COLUMN)\n"
         "      --encoding=ENC     write text as utf-8 (the default) or cp437\n"
         "      --crlf             end lines with CR LF instead of LF\n"
         "      --warnings=WHAT    report (the default), error (a warning fails the\n"
         "                         macro: exit status 1), or none\n"
         "      --max-warnings=N   show at most N messages at a place per macro\n"
         "                         (1000; 0 shows all)\n"
         "  -h, --help             show this text and end\n"
         "  -V, --version          show the version and end\n"
         "\n"
         "MACRO - is standard input. Several macros are listed one after the other.\n"
         "Exit status: 0 all listed, 1 a macro not listed, 2 bad usage.\n"
         "DOS command line (no argument beginning with -): unl /HELP; the form: unl\n"
         "More in man unl.\n";
}

}  // namespace unixcli
