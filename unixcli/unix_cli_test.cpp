// Both programs' Unix interfaces in process, on real files in a scratch
// folder: standard input and output are files of the folder.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <csignal>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "tests/support/file_bytes.h"
#include "tests/support/scratch_dir.h"
#include "tests/support/small_mount.h"
#include "compiler/conversion.h"
#include "tests/support/macro_round_trip.h"
#include "tests/support/memory_io.h"
#include "unixcli/cli.h"

namespace unixcli {
namespace {

namespace fs = std::filesystem;

using testing_support::ReadBytes;
using testing_support::WriteBytes;

struct Result {
  int status;
  std::string out, err;
};

// Runs a program with the given bytes as standard input.
Result RunProgram(int (*program)(const std::vector<std::string>&, const Streams&),
           std::vector<std::string> args, const std::string& input = "") {
  // Standard input is a real file here, so the program gets a plain descriptor to read and sees
  // the end of input after these bytes. With no input given the file is empty.
  WriteBytes(".stdin", input);
  int in = open(".stdin", O_RDONLY);
  int out = open(".stdout", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  std::ostringstream text, err;
  Streams streams{in, out, false, text, err};
  // A braced list is evaluated from left to right, so err.str() is taken after the program has
  // run. With the members in another order the messages could be read while still empty.
  Result r{program(args, streams), "", err.str()};
  close(in);
  close(out);
  // Output arrives by two ways, the text stream and the descriptor. They are joined with the
  // stream's text first, whatever order the program wrote them in, so a test that mixes both in
  // one run cannot see their true order.
  r.out = text.str() + ReadBytes(".stdout");
  // Both helper files must go before returning, since tests compare the exact result of Entries()
  // with the files they expect.
  unlink(".stdin");
  unlink(".stdout");
  return r;
}

Result Kl(std::vector<std::string> args, const std::string& input = "") {
  return RunProgram(RunKeyloomCli, std::move(args), input);
}
Result Unl(std::vector<std::string> args, const std::string& input = "") {
  return RunProgram(RunUnloomCli, std::move(args), input);
}

// The files of the folder, the test's own aside.
std::vector<std::string> Entries(const std::string& folder = ".") {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename());
  // A directory iterator gives names in no fixed order; sorting lets tests compare against a
  // literal list, which must itself be sorted.
  std::sort(names.begin(), names.end());
  return names;
}

// The macro KL makes of a source, and its listing.
std::string Compiled(const std::string& source) {
  Result r = Kl({"-", "-o", "-"}, source);
  // EXPECT is used because ASSERT needs a function returning void. After a failure the caller
  // still gets whatever was written.
  EXPECT_EQ(r.status, 0) << r.err;
  return r.out;
}

// Covers what a round trip could lose: a description, letters of two UTF-8 bytes, box characters
// of three, a tab and codes beside plain text.
const char kSource[] = "{DESCRIPTION}Caf\xC3\xA9 au lait~\n"
                       "Dear {VAR 1},{Enter}\n\tna\xC3\xAFve {Bold}\xE2\x95\x94\xE2\x95\x90{Home}\n";

// GoogleTest builds a new fixture for each test, so each starts with its own scratch folder. The
// tests name files relative to it, which relies on it being the working folder while dir lives.
class UnixCli : public ::testing::Test {
 protected:
  testing_support::ScratchDir dir;
};

TEST_F(UnixCli, RoundTripsAsAnEditorMakesThem) {
  const std::string macro = Compiled(kSource);
  WriteBytes("m.wpm", macro);
  Result listed = Unl({"m.wpm"});
  ASSERT_EQ(listed.status, 0) << listed.err;
  ASSERT_EQ(listed.out.back(), '\n');
  EXPECT_EQ(listed.out.find('\r'), std::string::npos);
  EXPECT_NE(listed.out.find("Caf\xC3\xA9 au lait"), std::string::npos) << listed.out;
  // Inserting the CR moves the LF to i + 1, so the search resumes at i + 2 and does not find the
  // same LF again. For "a\nb", i is 1, the text becomes "a\r\nb" and the search goes on from 3.
  auto crlf = [](std::string s) {
    for (size_t i = 0; (i = s.find('\n', i)) != std::string::npos; i += 2) s.insert(i, "\r");
    return s;
  };
  struct Case {
    const char* name;
    std::string text;
  } cases[] = {
      {"saved as it is", listed.out},
      {"saved with CR LF", crlf(listed.out)},
      {"listed with --crlf", Unl({"--crlf", "m.wpm"}).out},
      {"listed in code page 437", Unl({"--encoding=cp437", "m.wpm"}).out},
  };
  // Each variant overwrites edited.txt and edited.wpm, so the comparison has to be made within the
  // loop. The four texts differ in bytes but must all give the macro first compiled.
  for (const Case& c : cases) {
    WriteBytes("edited.txt", c.text);
    Result r = Kl({"edited.txt"});
    EXPECT_EQ(r.status, 0) << c.name << r.err;
    EXPECT_EQ(ReadBytes("edited.wpm"), macro) << c.name;
  }
  EXPECT_EQ(Unl({"--crlf", "m.wpm"}).out, crlf(listed.out));
  // An edit shows in the macro and nowhere else.
  std::string edited = listed.out;
  edited.replace(edited.find("Dear"), 4, "Hello");
  std::string source = kSource;
  // The same word is replaced in the listing and in the original source, and both are compiled.
  // Equal macros mean the listing carries everything the source did, the edit included.
  EXPECT_EQ(Compiled(edited), Compiled(source.replace(source.find("Dear"), 4, "Hello")));
}

TEST_F(UnixCli, LineEndsOfTheSource) {
  // The text on the left compiles as the core compiles the one on the right,
  // to standard output (the text checked first) and to a file (read once).
  auto acutes = [](size_t n) {  // n times U+00E9, which decodes to one byte
    // U+00E9 is two bytes in UTF-8 and the single byte 0x82 in code page 437. So acutes(4095) is
    // 8190 bytes of source but 4095 decoded, which separates limits on raw bytes from limits on
    // decoded ones.
    std::string s;
    while (n-- > 0) s += "\xC3\xA9";
    return s;
  };
  // Text is the source given to the program; core is what the compiler should see after decoding,
  // with CR LF line ends and one final line end removed.
  struct Case {
    std::string text, core;
  } cases[] = {
      {"a\nb\n", "a\r\nb"},  // one final line end is not compiled
      {"a\r\nb\r\n", "a\r\nb"},
      {"a\n\n", "a\r\n"},
      {"a\nb", "a\r\nb"},
      {"x\ry\r", "x\ry\r"},  // a lone CR keeps its meaning
      {"\n", ""},              // the listing of an empty macro
      {"\r\n", ""},
      {"", ""},                 // an empty text is an empty macro
      {"a\xE2\x99\xAA\xE2\x97\x99", "a\r\n"},  // the glyphs of CR and LF are no line end
      // Exactly one or two chunks decoded: a Ctrl-Z at the end is the end mark.
      {acutes(4095) + "\x1A", std::string(4095, '\x82') + "\x1A"},
      {acutes(8191) + "\r", std::string(8191, '\x82') + "\r"},
      {acutes(4096) + "\n", std::string(4096, '\x82')},
      {acutes(4094) + "\n\x1A", std::string(4094, '\x82') + "\r\n\x1A"},
  };
  std::vector<Case> all(std::begin(cases), std::end(cases));
  // Line ends where the text is read and decoded in parts, and across them.
  for (size_t size : {4095, 4096, 30719, 30720, 61439, 61440, 65535, 65536}) {
    // SourceText decodes portions of 30720 bytes and reads pieces of 61440. With 30719 letters the
    // CR is the last byte of a portion and its LF the first of the next; with 30720 the pair
    // starts the next portion. 61439 and 61440 do the same at the end of a piece. If those
    // constants change, these sizes should follow.
    const std::string text(size, 'a');
    all.push_back({text + "\r\n", text});
    all.push_back({text + "\r\nb", text + "\r\nb"});
    // A CR at the very end is held back by the decoder until the source ends, then delivered,
    // because it is text and not a line end.
    all.push_back({text + "\r", text + "\r"});
    all.push_back({text + "\n", text});
  }
  for (const Case& c : all) {
    // Shows the last eight bytes at most. Without the min, a shorter text would make the
    // subtraction wrap round and substr throw.
    SCOPED_TRACE(testing::Message() << c.text.size() << " bytes ending "
                                    << testing::PrintToString(c.text.substr(
                                           c.text.size() - std::min<size_t>(c.text.size(), 8))));
    // The reference result comes from the compiler core run directly on the expected text, with no
    // decoding in between. A fresh state for each case keeps one text from affecting the next.
    testing_support::MemoryIo io(c.core);
    compiler::CompilerState state;
    compiler::RecogniseSource(state.reader, io, state.text);
    compiler::ConvertPair(state, io);
    EXPECT_EQ(Compiled(c.text), io.macro);
    WriteBytes("text.txt", c.text);
    EXPECT_EQ(Kl({"text.txt"}).status, 0);
    EXPECT_EQ(ReadBytes("text.wpm"), io.macro);
  }
}

TEST_F(UnixCli, StandardInputAndOutput) {
  const std::string macro = Compiled("Hi{Enter}");
  // The listing gets a final line end that the macro does not hold; compiling drops it again,
  // which is why the round trip is stable.
  Result listed = Unl({"-"}, macro);
  EXPECT_EQ(listed.status, 0);
  EXPECT_EQ(listed.out, "Hi{Enter}\n");
  WriteBytes("m.wpm", macro);
  EXPECT_EQ(Unl({"-o", "-", "m.wpm", "m.wpm"}).out, "Hi{Enter}\nHi{Enter}\n");
  // Two sources share one output here, the second being standard input, so their listings follow
  // each other in the order of the arguments.
  EXPECT_EQ(Unl({"-o", "both.txt", "m.wpm", "-"}, macro).status, 0);
  EXPECT_EQ(ReadBytes("both.txt"), "Hi{Enter}\nHi{Enter}\n");
  // One of them missing: the file stays as it was.
  EXPECT_EQ(Unl({"-o", "both.txt", "m.wpm", "missing.wpm"}).status, 1);
  EXPECT_EQ(ReadBytes("both.txt"), "Hi{Enter}\nHi{Enter}\n");
  // A source from standard input writes its macro to standard output.
  EXPECT_EQ(Kl({"-"}, "Hi{Enter}").out, macro);
  // A document goes out as it is, a text never.
  Result doc = Unl({"-w", "m.wpm"});
  EXPECT_EQ(doc.status, 0);
  EXPECT_EQ(doc.out.substr(0, 4), "\xFFWPC");
  // The document must come back in unchanged: its signature is recognised by Examine and its bytes
  // pass to the core without decoding. Treated as text, they would have line ends added or be
  // refused.
  EXPECT_EQ(Kl({"-", "-o", "-"}, doc.out).out, macro);
}

TEST_F(UnixCli, DiagnosticsAndExitStatuses) {
  WriteBytes("codes.txt", "ok\n  {FOO} and {b\xC3\xA9} {HOME}\nend}}} x}\n");
  WriteBytes("bad.txt", "fine\nprice: 5\xE2\x82\xAC\n");
  WriteBytes("latin.txt", "caf\xE9\n");  // not UTF-8: code page 437
  WriteBytes("plain.wpm", "not a macro at all");
  // The commands run while the array is being built, in the order written, so later entries and
  // the checks after the loop can use files made by earlier ones. In these cases 0 means done,
  // with or without warnings, 1 a source or output that failed, and 2 a bad command line.
  struct Case {
    Result result;
    int status;
    std::string err;
  } cases[] = {
      {Kl({"codes.txt"}), 0,
       "codes.txt:2:3: warning: unknown code {FOO}\n"
       "codes.txt:2:13: warning: unknown code {b\xC3\xA9}\n"
       "codes.txt:3:9: warning: unknown code  x}\n"},
      {Kl({"-n", "bad.txt"}), 1,
       "bad.txt:2:9: error: U+20AC '\xE2\x82\xAC' is not in code page 437\n"},
      {Kl({"--encoding=utf-8", "latin.txt"}), 1, "latin.txt:1:4: error: not valid UTF-8\n"},
      {Kl({"latin.txt"}), 0, "latin.txt:1:4: warning: not UTF-8; read as code page 437\n"},
      {Kl({"nosuch.txt", "latin.txt"}), 1,
       "kl: nosuch.txt: No such file or directory\n"
       "latin.txt:1:4: warning: not UTF-8; read as code page 437\n"},
      {Unl({"plain.wpm"}), 1, "unl: plain.wpm: not a WordPerfect 5.x macro\n"},
      {Unl({"nosuch.wpm"}), 1, "unl: nosuch.wpm: No such file or directory\n"},
      {Kl({"-o", "codes.txt", "codes.txt"}), 1, "kl: codes.txt: is the source itself\n"},
      {Kl({"-o", ".", "latin.txt"}), 1, "kl: .: Is a directory\n"},
      {Kl({"-o", "/dev/null", "latin.txt"}), 1, "kl: /dev/null: not a regular file\n"},
      {Kl({"/dev/zero"}), 1, "kl: /dev/zero: not a regular file\n"},
      {Kl({"--frob", "a.txt"}), 2, "kl: unknown option '--frob'; try 'kl --help'\n"},
      {Unl({}), 2, "unl: no macro given; try 'unl --help'\n"},
      {Kl({"-o", "x.wpm", "a", "b"}), 2,
       "kl: -o takes one source; use -d for several; try 'kl --help'\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.result.status, c.status) << c.err;
    EXPECT_EQ(c.result.err, c.err);
  }
  EXPECT_FALSE(fs::exists("bad.wpm"));
  // Into a stream the text is checked before anything is written.
  Result streamed = Kl({"-"}, "5\xE2\x82\xAC\n");
  EXPECT_EQ(streamed.status, 1);
  EXPECT_EQ(streamed.out, "");
  EXPECT_EQ(streamed.err, "<stdin>:1:2: error: U+20AC '\xE2\x82\xAC' is not in code page 437\n");
  // latin.wpm was made by a case above. The same bytes through standard input must fall back to
  // code page 437 in the same way and give the same macro.
  EXPECT_EQ(Kl({"-"}, ReadBytes("latin.txt")).out, ReadBytes("latin.wpm"));
  EXPECT_TRUE(fs::exists("codes.wpm") && fs::exists("latin.wpm"));
  // One case named codes.txt as its own output; its text must still be there after the refusal.
  EXPECT_EQ(ReadBytes("codes.txt").substr(0, 2), "ok");
  // 32 is the length of the first help line with its line end, so a change to that line needs this
  // number changed too.
  EXPECT_EQ(Kl({"--help"}).out.substr(0, 32), "Usage: kl [OPTION]... SOURCE...\n");
  EXPECT_EQ(Unl({"--version"}).status, 0);
  // Binary output never goes to a terminal; nothing is read first.
  std::ostringstream text, err;
  // Both descriptors are -1, so a read or write would fail with some other message. The third
  // member says that the output is a terminal.
  Streams terminal{-1, -1, true, text, err};
  EXPECT_EQ(RunKeyloomCli({"-"}, terminal), 2);
  EXPECT_EQ(RunUnloomCli({"-w", "m.wpm"}, terminal), 2);
  // Both programs append to the same err stream, so this compares their two messages in order.
  EXPECT_EQ(err.str(), "kl: a macro is not written to a terminal; give -o FILE; try 'kl --help'\n"
                       "unl: a document is not written to a terminal; give -o FILE or -d DIR; try "
                       "'unl --help'\n");
}

// Each message at the place it names, control characters shown, every
// character that cannot be read named, and a limit to how many are shown.
TEST_F(UnixCli, MessagesAtTheirPlaces) {
  // A closing brace without an opening one is reported at the brace, column 9 here; a code still
  // open at the end of the text is reported where it opens, 2:2.
  WriteBytes("stray.txt", "Dear Sir}\na{FOO");
  WriteBytes("esc.txt", "{FOO\x1B[2J}\n");
  WriteBytes("euro.txt", "5\xE2\x82\xAC and \xE2\x98\x83\nok \xE2\x84\xA2\n");
  // The two passes count differently. As UTF-8 the euro sign is one character, so the bad byte
  // 0xE9 is at column 3. Read again as code page 437, its three bytes are three characters, and
  // {FOO} moves to column 6.
  WriteBytes("mixed.txt", "\xE2\x82\xAC \xE9{FOO}\n");  // not UTF-8 after all
  WriteBytes("bom.txt", "\xEF\xBB\xBF{FOO}\n");
  // The length is given because the text holds a NUL, which would end a plain C string. The
  // literal is split after \x01 since the c that follows would be read as another hex digit. The
  // control character is the 16th character and the NUL the 21st.
  WriteBytes("lost.txt", std::string("{DESCRIPTION}ab\x01"
                                     "cd~x\0y\n{FOO}\xFFz\n",
                                     31));
  // {DESCRIPTION} takes 13 columns and 39 characters fit after it, up to column 52, so the cut is
  // reported at 53, the first character lost.
  WriteBytes("long.txt", "{DESCRIPTION}A description longer than thirty-nine characters~\n{FOO}\n");
  WriteBytes("utf16.txt", std::string("\xFF\xFEH\0i\0", 6));
  // The escape character is in the file's name, so this checks the name part of a message, while
  // esc.txt checks the quoted code.
  WriteBytes(std::string("red\x1B[31m.txt"), "{X}");
  std::string many;
  // Code number n starts at column 3(n - 1) + 1, so the 1000th is at 2998. With 1003 codes, a
  // limit of 2 leaves 1001 unshown and the default limit of 1000 leaves 3.
  for (int i = 0; i < 1003; ++i) many += "{X}";
  WriteBytes("many.txt", many);
  struct Case {
    std::vector<std::string> args;
    int status;
    std::string err;
  } cases[] = {
      {{"-n", "stray.txt"},
       0,
       "stray.txt:1:9: warning: unknown code Dear Sir}\n"
       "stray.txt:2:2: warning: unknown code {FOO\n"},
      {{"-n", "esc.txt"}, 0, "esc.txt:1:1: warning: unknown code {FOO^[[2J}\n"},
      {{"-n", "red\x1B[31m.txt"}, 0, "red^[[31m.txt:1:1: warning: unknown code {X}\n"},
      {{"-n", "euro.txt"},
       1,
       "euro.txt:1:2: error: U+20AC '\xE2\x82\xAC' is not in code page 437\n"
       "euro.txt:1:8: error: U+2603 '\xE2\x98\x83' is not in code page 437\n"
       "euro.txt:2:4: error: U+2122 '\xE2\x84\xA2' is not in code page 437\n"},
      {{"-n", "mixed.txt"},
       0,
       "mixed.txt:1:3: warning: not UTF-8; read as code page 437\n"
       "mixed.txt:1:6: warning: unknown code {FOO}\n"},
      {{"-n", "bom.txt"}, 0, "bom.txt:1:1: warning: unknown code {FOO}\n"},
      {{"-n", "--encoding=cp437", "lost.txt"},
       0,
       "lost.txt:1:16: warning: a control character in the description: a listing shows it "
       "only up to here\n"
       "lost.txt:1:21: warning: a NUL byte, which a macro cannot hold, is dropped\n"
       "lost.txt:2:1: warning: unknown code {FOO}\n"},
      {{"-n", "long.txt"},
       0,
       "long.txt:1:53: warning: the description is cut here: it holds at most 39 characters\n"
       "long.txt:2:1: warning: unknown code {FOO}\n"},
      {{"-n", "utf16.txt"}, 1, "kl: utf16.txt: a UTF-16 text; save it as UTF-8\n"},
      {{"-n", "--max-warnings=2", "many.txt", "stray.txt"},
       0,
       "many.txt:1:1: warning: unknown code {X}\n"
       "many.txt:1:4: warning: unknown code {X}\n"
       "many.txt: note: 1001 more messages not shown; --max-warnings=0 shows them all\n"
       "stray.txt:1:9: warning: unknown code Dear Sir}\n"
       "stray.txt:2:2: warning: unknown code {FOO\n"},
  };
  for (const Case& c : cases) {
    // In the case with two sources the limit starts afresh for each: many.txt uses up its two
    // messages and stray.txt still shows both of its own.
    Result r = Kl(c.args);
    EXPECT_EQ(r.status, c.status) << c.args.back();
    EXPECT_EQ(r.err, c.err) << c.args.back();
  }
  // The default limit, and none.
  Result limited = Kl({"-n", "many.txt"});
  // 1000 warnings and the closing note make 1001 lines.
  EXPECT_EQ(std::count(limited.err.begin(), limited.err.end(), '\n'), 1001);
  EXPECT_TRUE(limited.err.ends_with("many.txt:1:2998: warning: unknown code {X}\n"
                                    "many.txt: note: 3 more messages not shown; --max-warnings=0 "
                                    "shows them all\n"));
  Result all = Kl({"-n", "--max-warnings=0", "many.txt"});
  EXPECT_EQ(std::count(all.err.begin(), all.err.end(), '\n'), 1003);
  // A no-break space is a blank, in a code too, but kept in a description;
  // what stands behind a byte-order mark is the text.
  WriteBytes("a.txt", "{DESCRIPTION}a\xC2\xA0"
                      "b~a b{VAR 1}");
  // U+00A0 is the bytes C2 A0 in UTF-8 and 0xFF in code page 437. The literals are broken before
  // each b and 1 because these are hex digits and would extend the escape.
  WriteBytes("nbsp.txt", "\xEF\xBB\xBF{DESCRIPTION}a\xC2\xA0"
                         "b~a\xC2\xA0"
                         "b{VAR\xC2\xA0"
                         "1}\n");
  WriteBytes("cp437.txt", "{DESCRIPTION}a\xFF"
                          "b~a\xFF"
                          "b{VAR\xFF"
                          "1}\n");
  const std::string macro = Kl({"-o", "-", "a.txt"}).out;
  EXPECT_EQ(Kl({"-o", "-", "nbsp.txt"}).out, macro);
  EXPECT_EQ(Kl({"-o", "-", "--encoding=cp437", "cp437.txt"}).out, macro);
  // The equalities above would also hold if all three sources lost the no-break space, so its byte
  // is looked for in the macro itself.
  EXPECT_NE(macro.find("a\xFF"
                       "b"),
            std::string::npos);
  WriteBytes("m.wpm", macro);
  // The listing must write the no-break space in a form that compiles back to the same byte.
  EXPECT_EQ(Kl({"-o", "-", "-"}, Unl({"m.wpm"}).out).out, macro);
}

TEST_F(UnixCli, TheSourceThroughALinkIsRefused) {
  WriteBytes("m.wpm", Compiled("Hi"));
  fs::create_symlink("m.wpm", "link.txt");
  // The two names differ, so comparing names would miss this; the refusal has to rest on the
  // identity of the file behind the link.
  Result r = Unl({"-o", "link.txt", "m.wpm"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "unl: link.txt: is the source itself\n");
  EXPECT_EQ(ReadBytes("m.wpm"), Compiled("Hi"));
  // A link to another file stays a link; its target is replaced.
  WriteBytes("old.txt", "old");
  fs::create_symlink("old.txt", "other.txt");
  EXPECT_EQ(Unl({"-o", "other.txt", "m.wpm"}).status, 0);
  // fs::is_symlink looks at the link itself and does not follow it, so it would be false if the
  // output had replaced the link with a regular file.
  EXPECT_TRUE(fs::is_symlink("other.txt"));
  EXPECT_EQ(ReadBytes("old.txt"), "Hi\n");
}

TEST_F(UnixCli, TruncatedMacroIsListedWithAWarning) {
  std::string macro = Compiled("Hi there");
  // The last two bytes are the closing zero word, so the text of the macro is complete and can
  // still be listed in full.
  WriteBytes("cut.wpm", macro.substr(0, macro.size() - 2));
  Result r = Unl({"cut.wpm"});
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(r.out, "Hi there\n");
  EXPECT_EQ(r.err, "cut.wpm: warning: truncated macro: it ends without its closing 0x0000 word\n");
  // One byte too many must bring some message; its wording is left open here. The whole macro
  // below is the counterpart that must stay silent.
  WriteBytes("odd.wpm", macro + "x");
  EXPECT_NE(Unl({"odd.wpm"}).err, "");
  WriteBytes("whole.wpm", macro);
  EXPECT_EQ(Unl({"whole.wpm"}).err, "");
}

// A named FIFO is refused at once, with or without a writer, and nothing
// is written; a pipe the shell hands over as /dev/fd/N is read.
TEST_F(UnixCli, NamedFifoIsRefusedAndAHandedOverPipeIsRead) {
  // Opening a FIFO for reading normally blocks until a writer appears, so a program that opened it
  // that way before checking its type would hang this test.
  ASSERT_EQ(mkfifo("fifo.txt", 0644), 0);
  Result r = Kl({"--", "fifo.txt"});
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "kl: fifo.txt: not a regular file\n");
  // On Linux a FIFO opened for both reading and writing does not block and counts as its own
  // writer. A reader would then wait for data that does not come, instead of finding the end at
  // once.
  const int idleWriter = open("fifo.txt", O_RDWR | O_NONBLOCK);
  ASSERT_GE(idleWriter, 0);
  r = Kl({"--", "fifo.txt"});
  close(idleWriter);
  EXPECT_EQ(r.err, "kl: fifo.txt: not a regular file\n");
  EXPECT_EQ(Entries(), std::vector<std::string>{"fifo.txt"});
  Result out = Kl({"-o", "fifo.txt", "-"}, "x");
  EXPECT_EQ(out.err, "kl: fifo.txt: not a regular file\n");

  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  ASSERT_EQ(write(fds[1], "Hi", 2), 2);
  // The write end must be closed before the program runs: as long as it is open, a reader gets no
  // end of input and would wait. The two bytes stay in the pipe's buffer.
  close(fds[1]);
  // The program runs in this process, so the descriptor number is still valid when it opens the
  // path.
  r = Kl({"-o", "hi.wpm", "/dev/fd/" + std::to_string(fds[0])});
  close(fds[0]);
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(ReadBytes("hi.wpm"), Compiled("Hi"));

  // A pipe named as the output (/dev/stdout of "kl -o /dev/stdout x | cat")
  // is no file to replace: said so, not "No such file or directory".
  ASSERT_EQ(pipe(fds), 0);
  const std::string writeEnd = "/proc/self/fd/" + std::to_string(fds[1]);
  r = Kl({"-o", writeEnd, "-"}, "Hi");
  close(fds[0]);
  close(fds[1]);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "kl: " + writeEnd + ": not a regular file\n");
}

TEST_F(UnixCli, FullDiskLeavesTheOldFileAndNoTemporaryFile) {
  testing_support::SmallMount mount(dir.path() + "/small", 64 * 1024);
  // Mounting may not be permitted where the tests run; the test is then skipped, not failed.
  if (!mount.Mounted()) GTEST_SKIP() << mount.Error();
  const std::string big = std::string(200 * 1024, 'x');
  // The source and the macro to list lie outside the small mount, so that only the outputs can run
  // out of room: 200 KiB of text against 64 KiB.
  WriteBytes("big.txt", big);
  WriteBytes("small/big.wpm", "old macro");
  WriteBytes("m.wpm", Compiled(big));
  WriteBytes("small/m.txt", "old listing");
  struct Case {
    Result result;
    const char* file;
    const char* old;
  } cases[] = {
      {Kl({"-d", "small", "big.txt"}), "small/big.wpm", "old macro"},
      {Unl({"-o", "small/m.txt", "m.wpm"}), "small/m.txt", "old listing"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.result.status, 1) << c.file;
    EXPECT_NE(c.result.err.find("No space left on device"), std::string::npos) << c.result.err;
    EXPECT_EQ(ReadBytes(c.file), c.old);
  }
  // An exact list, so a temporary file left on the mount after the failed write shows up here.
  EXPECT_EQ(Entries("small"), (std::vector<std::string>{"big.wpm", "m.txt"}));
}

TEST_F(UnixCli, FileSizeLimitLeavesTheOldFile) {
  WriteBytes("big.txt", std::string(300 * 1024, 'x'));
  WriteBytes("big.wpm", "old macro");
  struct rlimit saved;
  getrlimit(RLIMIT_FSIZE, &saved);
  // A copy of the saved limits, so that only the soft limit is lowered. A lowered hard limit could
  // not be raised again without privileges.
  struct rlimit limit = saved;
  limit.rlim_cur = 256 * 1024;
  // Exceeding the limit raises SIGXFSZ, which by default ends the process, here the whole test
  // program. Ignored, it lets the write fail with an error instead. RunAsProcess does this for the
  // real programs, but the tests do not go through it.
  auto previous = signal(SIGXFSZ, SIG_IGN);
  setrlimit(RLIMIT_FSIZE, &limit);
  Result r = Kl({"big.txt"});
  // The limit and the handler belong to the process, so they are restored before anything is
  // checked and before other tests write files.
  setrlimit(RLIMIT_FSIZE, &saved);
  signal(SIGXFSZ, previous);
  EXPECT_EQ(r.status, 1);
  EXPECT_EQ(r.err, "kl: big.wpm: File too large\n");
  EXPECT_EQ(ReadBytes("big.wpm"), "old macro");
  EXPECT_EQ(Entries(), (std::vector<std::string>{"big.txt", "big.wpm"}));
}

// The macro language check: each seeded fault at its exact place, with its
// note; lines and columns count characters of the UTF-8 text.
TEST_F(UnixCli, MacroCheckWarnsAtThePlaceOfEachFault) {
  struct Case {
    std::string source;
    std::string err;
  };
  // A tab is one column, so {WHILE} behind it is at 2. Labels match whatever their case: End and
  // END are one label defined twice, the second at 12 because {LABEL}End~ takes 11 columns. A note
  // follows the warning it explains, even where its place is earlier in the text.
  std::vector<Case> cases = {
      {"{IF}{VAR 1}=1\nHello{END IF}\n",
       "s.txt:1:1: warning: argument 1 of {IF} (expr) is still open at the end of the macro; is "
       "a \"~\" missing?\n"
       "s.txt:2:6: warning: {END IF} inside argument 1 of {IF}; is a \"~\" missing before it?\n"
       "s.txt:1:1: note: {IF} begins here\n"},
      {"{DESCRIPTION}Caf\xC3\xA9~\n\t{WHILE}1~\n  na\xC3\xAFve{END FOR}\n",
       "s.txt:2:2: warning: {WHILE} without {END WHILE}\n"
       "s.txt:3:8: warning: {END FOR} where {WHILE} is open, which {END WHILE} closes\n"
       "s.txt:2:2: note: {WHILE} opened here\n"},
      {"{:}a comment\r\nover {IF} two lines~{ELSE}\r\n",
       "s.txt:2:21: warning: {ELSE} outside an {IF} block\n"},
      {"{GO}end~\n{LABEL}End~{LABEL}END~{CALL}there~\n",
       "s.txt:2:12: warning: label \"END\" defined twice\n"
       "s.txt:2:1: note: the first definition is here\n"
       "s.txt:2:23: warning: label \"there\" is defined by no {LABEL}\n"},
      {"x{IF}1~{;}until the end{END IF}\n",
       "s.txt:1:2: warning: {IF} without {END IF}\n"
       "s.txt:1:8: warning: {;} comment runs to the end of the macro; is its \"~\" missing?\n"},
      {"{IF}1~{FOR EACH}v~a~b~~{IF EXISTS}v~{ELSE}{ELSE}{END IF}{END FOR}{END IF}\n",
       "s.txt:1:43: warning: a second {ELSE} in one {IF EXISTS}\n"
       "s.txt:1:37: note: the first {ELSE} is here\n"},
  };
  // A fault many chunks behind the block it closes.
  std::string letter = "\t{WHILE}1~\n";
  for (int i = 0; i < 30000; ++i) letter += "Caf\xC3\xA9 au lait{Enter}\n";
  letter += "  na\xC3\xAFve{END FOR}\n";
  cases.push_back({letter,
                   "s.txt:1:2: warning: {WHILE} without {END WHILE}\n"
                   "s.txt:30002:8: warning: {END FOR} where {WHILE} is open, which {END WHILE} "
                   "closes\n"
                   "s.txt:1:2: note: {WHILE} opened here\n"});
  for (const Case& c : cases) {
    WriteBytes("s.txt", c.source);
    Result r = Kl({"-n", "s.txt"});
    EXPECT_EQ(r.status, 0) << c.source;
    EXPECT_EQ(r.err, c.err) << c.source;
  }
}

TEST_F(UnixCli, MacroCheckLeavesTheMacroAsCompiled) {
  const std::string faulty = "{IF}1~{GO}x~{END WHILE}{BOGUS}";
  WriteBytes("s.txt", faulty);
  Result r = Kl({"s.txt"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.err.find("s.txt:1:7: warning: label \"x\" is defined by no {LABEL}"),
            std::string::npos)
      << r.err;
  // CompileText gives the macro without the command line, so any change the check made to the
  // output would show as a difference.
  EXPECT_EQ(ReadBytes("s.wpm"), testing_support::CompileText(faulty).macro);
  // A well-formed text must give no message at all; the jump to X finds the label x although the
  // case differs.
  EXPECT_EQ(Kl({"-n", "-"}, "{IF}1~ok{END IF}{LABEL}x~{GO}X~\n").err, "");
}

TEST_F(UnixCli, WarningsFailOrAreSilenced) {
  WriteBytes("s.txt", "{WHILE}1~{BOGUS}");
  Result failing = Kl({"--warnings=error", "s.txt"});
  EXPECT_EQ(failing.status, 1);
  // The unknown code at column 10 comes before the open {WHILE} at column 1, so these messages are
  // not sorted by place across the two kinds.
  EXPECT_EQ(failing.err, "s.txt:1:10: warning: unknown code {BOGUS}\n"
                         "s.txt:1:1: warning: {WHILE} without {END WHILE}\n");
  EXPECT_FALSE(fs::exists("s.wpm"));
  Result silent = Kl({"--warnings=none", "s.txt"});
  EXPECT_EQ(silent.status, 0);
  EXPECT_EQ(silent.err, "");
  EXPECT_TRUE(fs::exists("s.wpm"));
  // Uses the s.wpm that the silent run above wrote. Its {WHILE} is still open, so the check finds
  // a warning, and the option turns that into status 1.
  EXPECT_EQ(Unl({"--check", "--warnings=error", "s.wpm"}).status, 1);
  EXPECT_EQ(Kl({"--warnings=loud", "s.txt"}).status, 2);
}

// unl --check points into the listing: each place there holds the command.
TEST_F(UnixCli, UnlCheckGivesPlacesInTheListing) {
  WriteBytes("m.wpm", Compiled("{DESCRIPTION}Checks~\nHi {VAR 1}\xC3\xA9{IF}1~\n\t{ELSE}{ELSE}x"));
  Result checkOnly = Unl({"--check", "m.wpm"});
  EXPECT_EQ(checkOnly.status, 0);
  EXPECT_EQ(checkOnly.out, "");
  // In the listing's second line "Hi " takes 3 columns, {VAR 1} 7 and the accented letter 1, which
  // puts {IF} at 12. In the third the tab is column 1 and the two {ELSE} are at 2 and 8.
  EXPECT_EQ(checkOnly.err, "m.wpm:2:12: warning: {IF} without {END IF}\n"
                           "m.wpm:3:8: warning: a second {ELSE} in one {IF}\n"
                           "m.wpm:3:2: note: the first {ELSE} is here\n");
  // Each macro checked on its own is at the places of its own listing.
  EXPECT_EQ(Unl({"--check", "m.wpm", "m.wpm"}).err, checkOnly.err + checkOnly.err);
  Result listed = Unl({"--check", "-o", "list.txt", "m.wpm", "m.wpm"});
  const std::string listing = ReadBytes("list.txt");
  std::vector<std::string> lines;
  for (size_t at = 0; at <= listing.size();) {
    // After the last line end find returns npos, which min turns into the end of the text. The
    // loop then adds one empty last entry and stops, as at has passed the size.
    const size_t end = std::min(listing.find('\n', at), listing.size());
    lines.push_back(listing.substr(at, end - at));
    at = end + 1;
  }
  // An ASSERT, because the lines below index up to lines[4] and would read past the end of a
  // shorter list.
  ASSERT_GE(lines.size(), 6u) << listing;
  // Columns count characters: "Hi {VAR 1}é" stands before the {IF}.
  EXPECT_EQ(lines[1], "Hi {VAR 1}\xC3\xA9{IF}1~");
  EXPECT_EQ(lines[2], "\t{ELSE}{ELSE}x");
  EXPECT_NE(listed.err.find("list.txt:5:12: warning: {IF} without {END IF}\n"), std::string::npos)
      << listed.err;
  EXPECT_EQ(lines[4], lines[1]);
}

}  // namespace
}  // namespace unixcli
