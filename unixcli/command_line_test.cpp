/*
 * Checks the command line parser and the naming of output files without touching any file. The
 * parser is called with argument lists as a shell would split them, and the tests compare the
 * resulting options or the exact error text. Changing the wording of a message, or the order of
 * the option table where it shows in one, therefore means changing the expected strings here.
 */
#include "unixcli/command_line.h"

#include <gtest/gtest.h>

#include "unixcli/output_names.h"

namespace unixcli {
namespace {

TEST(CommandLine, GnuConventions) {
  Parsed p = ParseCommandLine(Program::kKeyloom, {"a.txt", "-oout.wpm", "-n", "--encoding=cp437"});
  // ASSERT rather than EXPECT: after a failed parse the options are incomplete, and the checks
  // below would only add noise.
  ASSERT_EQ(p.error, "");
  EXPECT_EQ(p.options.operands, std::vector<std::string>{"a.txt"});
  EXPECT_EQ(p.options.output, "out.wpm");
  EXPECT_TRUE(p.options.check);
  EXPECT_EQ(p.options.encoding, EncodingChoice::kCp437);

  // Behind "--" both "-n" and "-" are operands, so there are two sources and -o is refused; with
  // -d the same two are accepted and check stays false.
  p = ParseCommandLine(Program::kKeyloom, {"-o", "x.wpm", "--", "-n", "-"});
  EXPECT_EQ(p.error, "-o takes one source; use -d for several");
  p = ParseCommandLine(Program::kKeyloom, {"-d", "out", "--", "-n", "-"});
  ASSERT_EQ(p.error, "");
  // The extra parentheses keep the preprocessor from splitting the macro's arguments at the comma
  // inside the braces.
  EXPECT_EQ(p.options.operands, (std::vector<std::string>{"-n", "-"}));
  EXPECT_FALSE(p.options.check);
  EXPECT_EQ(p.options.directory, "out");

  // "--out" and "--enc" are shortened names, and options stand on both sides of the operand.
  p = ParseCommandLine(Program::kUnloom, {"--out", "x.txt", "-w", "m.wpm", "--crlf", "--enc", "utf-8"});
  ASSERT_EQ(p.error, "");
  EXPECT_EQ(p.options.output, "x.txt");
  EXPECT_TRUE(p.options.document && p.options.crlf);
  EXPECT_EQ(p.options.encoding, EncodingChoice::kUtf8);

  EXPECT_TRUE(ParseCommandLine(Program::kUnloom, {"--help"}).options.help);
  EXPECT_TRUE(ParseCommandLine(Program::kUnloom, {"-h"}).options.help);
  EXPECT_TRUE(ParseCommandLine(Program::kKeyloom, {"--vers"}).options.version);
  EXPECT_TRUE(ParseCommandLine(Program::kKeyloom, {"-V"}).options.version);
  // "--d" is enough for KL because --document belongs to UNL alone; the table below has the same
  // start failing for UNL.
  EXPECT_EQ(ParseCommandLine(Program::kKeyloom, {"--d", "out", "a"}).options.directory, "out");
  EXPECT_EQ(ParseCommandLine(Program::kKeyloom, {"--max-warnings=0", "a"}).options.maxWarnings, 0);
  EXPECT_EQ(ParseCommandLine(Program::kKeyloom, {"a"}).options.maxWarnings, 1000);
  // The language server takes no source; a client's --stdio changes nothing.
  p = ParseCommandLine(Program::kKeyloom, {"--lsp", "--stdio"});
  EXPECT_EQ(p.error, "");
  EXPECT_TRUE(p.options.lsp);
}

// Each row holds one mistake and the whole message expected for it. Messages about an unknown or
// ambiguous name repeat what was typed, the others give the option's full name.
TEST(CommandLine, BadUsageSaysWhy) {
  struct Case {
    Program program;
    std::vector<std::string> args;
    const char* error;
  } cases[] = {
      {Program::kKeyloom, {}, "no source given"},
      {Program::kUnloom, {"-w"}, "no macro given"},
      {Program::kKeyloom, {"--frob", "a"}, "unknown option '--frob'"},
      {Program::kUnloom,
       {"--d", "x", "a"},
       "option '--d' is ambiguous; possibilities: '--directory' '--document'"},
      {Program::kKeyloom, {"--max-warnings=x", "a"}, "'x' is no value for '--max-warnings'"},
      {Program::kKeyloom, {"-w", "a"}, "unknown option '-w'"},  // UNL's alone
      {Program::kKeyloom, {"--crlf", "a"}, "unknown option '--crlf'"},
      {Program::kUnloom, {"--warnings=all", "a"}, "'all' is no value for '--warnings'"},
      {Program::kKeyloom, {"a", "-o"}, "option '-o' needs a value"},
      {Program::kKeyloom, {"a", "--output"}, "option '--output' needs a value"},
      {Program::kKeyloom, {"--check=yes", "a"}, "option '--check' takes no value"},
      {Program::kKeyloom, {"--encoding=latin1", "a"}, "'latin1' is no value for '--encoding'"},
      {Program::kKeyloom, {"-o", "x", "-d", "y", "a"}, "-o and -d cannot go together"},
      {Program::kKeyloom, {"-o", "x", "a", "b"}, "-o takes one source; use -d for several"},
      {Program::kKeyloom, {"--lsp", "a"}, "--lsp takes no sources and no other options"},
      {Program::kKeyloom, {"--lsp", "-n"}, "--lsp takes no sources and no other options"},
      {Program::kUnloom, {"--lsp"}, "unknown option '--lsp'"},
      {Program::kUnloom,
       {"-w", "-o", "x", "a", "b"},
       "-o with -w takes one macro; use -d for several"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ParseCommandLine(c.program, c.args).error, c.error) << testing::PrintToString(c.args);
  // Several macros may share one text output.
  EXPECT_EQ(ParseCommandLine(Program::kUnloom, {"-o", "x", "a", "b"}).error, "");
}

// The new extension is in capitals when the rest of the name has no small letter, so "123.TXT"
// gives "123.WPM" but "Letter.TXT" gives "Letter.wpm". A dot in a folder's name or at the start of
// a file's name begins no extension, and only the last extension is replaced.
TEST(OutputNames, ExtensionReplacedInTheSourcesCase) {
  struct Case {
    const char* source;
    std::optional<std::string> folder;
    const char* out;
  } cases[] = {
      {"letter.txt", {}, "letter.wpm"},
      {"LETTER.TXT", {}, "LETTER.WPM"},
      {"Letter.TXT", {}, "Letter.wpm"},
      {"dir.x/notes", {}, "dir.x/notes.wpm"},
      {"a b/My Macro.src.txt", {}, "a b/My Macro.src.wpm"},
      {"/abs/.hidden", {}, "/abs/.hidden.wpm"},
      {"src/x.txt", "out", "out/x.wpm"},
      {"src/x.txt", "out/", "out/x.wpm"},
      {"123.TXT", {}, "123.WPM"},
  };
  // A folder replaces the source's own, with or without a slash at its end; the source is printed
  // on failure to tell the rows apart.
  for (const Case& c : cases) EXPECT_EQ(OutputPathFor(c.source, ".wpm", c.folder), c.out) << c.source;
}

}  // namespace
}  // namespace unixcli
