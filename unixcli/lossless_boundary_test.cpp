// Lossless listings through the Unix interface's own boundary: listed as
// UTF-8 or code page 437 text with LF or CR LF line ends, saved as an editor
// saves them, and compiled back, every macro word but 0x0000 comes back.
#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "tests/support/macro_image.h"
#include "tests/support/macro_round_trip.h"
#include "tests/support/file_bytes.h"
#include "tests/support/scratch_dir.h"
#include "unixcli/cli.h"

namespace unixcli {
namespace {

namespace fs = std::filesystem;

using testing_support::ReadBytes;
using testing_support::WriteBytes;

// Runs a program; standard output is discarded, a failure reported.
void Run(int (*program)(const std::vector<std::string>&, const Streams&),
         std::vector<std::string> args) {
  int out = open("/dev/null", O_WRONLY);
  std::ostringstream text, err;
  Streams streams{0, out, false, text, err};
  EXPECT_EQ(program(args, streams), 0) << err.str();
  close(out);
}

// The ways a listing is written and saved back.
struct Way {
  const char* name;
  std::vector<std::string> options;   // of UNL
  bool toCrlf;                        // the editor saves CR LF
};
const Way kWays[] = {
    {"UTF-8, LF", {}, false},
    {"UTF-8, saved with CR LF", {}, true},
    {"UTF-8, --crlf", {"--crlf"}, false},
    {"code page 437", {"--encoding=cp437"}, false},
};

std::string ToCrlf(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n' && (out.empty() || out.back() != '\r')) out += '\r';
    out += c;
  }
  return out;
}

// The macro after unl and kl, the listing written the given way.
std::string ThroughTheBoundary(const std::string& macro, const Way& way) {
  WriteBytes("m.wpm", macro);
  std::vector<std::string> args = way.options;
  args.insert(args.end(), {"-o", "m.txt", "m.wpm"});
  Run(RunUnloomCli, args);
  if (way.toCrlf) WriteBytes("m.txt", ToCrlf(ReadBytes("m.txt")));
  Run(RunKeyloomCli, {"-o", "back.wpm", "m.txt"});
  return ReadBytes("back.wpm");
}

class LosslessBoundary : public ::testing::Test {
 protected:
  testing_support::ScratchDir dir;
};

TEST_F(LosslessBoundary, EveryNonzeroWordInOneMacro) {
  std::vector<uint16_t> words;
  for (int w = 1; w <= 0xFFFF; ++w) words.push_back(uint16_t(w));
  const std::string macro = testing_support::MacroImage("Every word \x82\xC9 {x}", words);
  for (const Way& way : kWays) {
    const std::string back = ThroughTheBoundary(macro, way);
    ASSERT_EQ(back.size(), macro.size()) << way.name;
    for (size_t i = 0; i < macro.size(); i += 2)
      ASSERT_EQ(back.substr(i, 2), macro.substr(i, 2))
          << way.name << ": word " << std::hex << uint16_t(uint8_t(macro[i]) | uint8_t(macro[i + 1]) << 8);
  }
}

// Literal braces beside codes, runs of "}", tildes, line ends, Alt keys
// with braces, control characters, WordPerfect characters.
TEST_F(LosslessBoundary, RandomMacrosOfAwkwardNeighbours) {
  const std::vector<uint16_t> awkward = {
      '{', '}', '~', ' ', 'a', '0', ',', '&', 0x000A, 0x000D, 0x0009, 0x001A, 0x0402, 0xFE7B,
      0xFE7D, 0xFE7E, 0xFE61, 0xFE20, 0x8008, 0x800A, 0xFC10, 0xFC15, 0xFF01, 0xFF0A, 0x0126,
      0x0150, 0x0100, 0x01FF, 0x0D00, 0x7F7F, 0xFDFF, 0x0020, 0x007F, 0x00FF, 0x0301};
  std::mt19937 random(20261221);
  for (int n = 0; n < 120; ++n) {
    std::vector<uint16_t> body;
    const int length = 1 + int(random() % 40);
    for (int i = 0; i < length; ++i)
      body.push_back(random() % 5 == 0 ? uint16_t(1 + random() % 0xFFFF) : awkward[random() % awkward.size()]);
    const std::string macro = testing_support::MacroImage("", body);
    const Way& way = kWays[size_t(n) % std::size(kWays)];
    ASSERT_EQ(ThroughTheBoundary(macro, way), macro)
        << way.name << ": " << testing::PrintToString(body);
  }
}

TEST_F(LosslessBoundary, EveryCorpusMacro) {
  const auto corpus = testing_support::CorpusFiles("wpm");
  if (corpus.empty()) GTEST_SKIP() << "no corpus beside the sources";
  EXPECT_EQ(corpus.size(), 8u);
  for (const auto& [name, macro] : corpus) {
    const testing_support::MacroParts original = testing_support::ParseMacro(macro);
    for (const Way& way : kWays) {
      const testing_support::MacroParts back =
          testing_support::ParseMacro(ThroughTheBoundary(macro, way));
      EXPECT_EQ(back.body, original.body) << name << ", " << way.name;
      // What a description cannot hold is cut off, never changed.
      EXPECT_TRUE(original.description.starts_with(back.description)) << name << ": " << back.description;
    }
  }
}

}  // namespace
}  // namespace unixcli
