#pragma once
// What UNL reads of a macro, KL's compile of a text held in memory, and the
// corpus files: for tests that list macros and compile them back.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "compiler/conversion.h"
#include "macro/header.h"
#include "tests/support/memory_io.h"

namespace testing_support {

struct MacroParts {
  std::string description;        // trailing blanks and NULs removed
  std::vector<macro::Word> body;  // without zero words
};

// The body's words as UNL reads them, one after the other, zero words left
// out.
class BodyWords {
 public:
  explicit BodyWords(std::string_view bytes)
      : bytes_(reinterpret_cast<const uint8_t*>(bytes.data())),
        size_(bytes.size()),
        at_(macro::Read32(bytes_, size_, macro::kBodyPointerOffset)) {}
  // The next word into w; false at the end.
  bool Next(macro::Word& w) {
    for (; at_ + 1 < size_; at_ += 2)
      if ((w = macro::MakeWord(bytes_[at_ + 1], bytes_[at_])) != 0) {
        at_ += 2;
        return true;
      }
    return false;
  }

 private:
  const uint8_t* bytes_;
  size_t size_, at_;
};

// The description as UNL reads it, trailing blanks and NULs removed.
inline std::string MacroDescription(std::string_view bytes) {
  const auto* b = reinterpret_cast<const uint8_t*>(bytes.data());
  std::string description;
  const size_t n = macro::Read16(b, bytes.size(), macro::kPacketLengthOffset);
  if (n > 1 && bytes.size() > 56 && bytes[56] != 0) {
    description = std::string(bytes.substr(56, n));
    while (!description.empty() && (description.back() == 0 || description.back() == ' '))
      description.pop_back();
  }
  return description;
}

// Body and description as UNL reads them.
inline MacroParts ParseMacro(std::string_view bytes) {
  MacroParts m;
  m.description = MacroDescription(bytes);
  BodyWords words(bytes);
  for (macro::Word w; words.Next(w);) m.body.push_back(w);
  return m;
}

// Whether two macros have the same body, as UNL reads them: the bytes from
// each body's start on alike, or else word by word with zero words left out.
inline bool SameBody(std::string_view a, std::string_view b) {
  const auto body = [](std::string_view bytes) {
    const size_t at = macro::Read32(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(),
                                    macro::kBodyPointerOffset);
    return at < bytes.size() ? bytes.substr(at) : std::string_view();
  };
  if (body(a) == body(b)) return true;
  BodyWords left(a), right(b);
  macro::Word l = 0, r = 0;
  for (;;) {
    const bool more = left.Next(l);
    if (more != right.Next(r)) return false;
    if (!more) return true;
    if (l != r) return false;
  }
}

// KL's compile of a source: the macro file and the unknown codes recorded.
struct Compiled {
  std::string macro;
  std::vector<std::string> unknownCodes;
};

// state: a compiler state kept from source to source, as in a batch run.
inline Compiled CompileText(compiler::CompilerState& state, const std::string& source) {
  MemoryIo io(source);
  compiler::ConvertSource(state, io);
  return {std::move(io.macro), std::move(io.unknownCodes)};
}

inline Compiled CompileText(const std::string& source) {
  compiler::CompilerState state;
  return CompileText(state, source);
}

// The files of a corpus folder ("wpm", "wp5"), name and bytes; none when
// the corpus is not beside the sources.
inline std::vector<std::pair<std::string, std::string>> CorpusFiles(const char* folder) {
  namespace fs = std::filesystem;
  std::vector<std::pair<std::string, std::string>> files;
  const char* source = std::getenv("KL_SOURCE_DIR");
  const fs::path dir = source ? fs::path(source) / ".." / "shared" / "corpus" / folder : fs::path();
  if (dir.empty() || !fs::is_directory(dir)) return files;
  for (const auto& entry : fs::directory_iterator(dir)) {
    std::ifstream in(entry.path(), std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    files.emplace_back(entry.path().filename().string(), bytes.str());
  }
  return files;
}

}  // namespace testing_support
