#pragma once
// What UNL reads of a macro, KL's compile of a text held in memory, and the
// corpus files: for tests that list macros and compile them back.
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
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

// Body and description as UNL reads them.
inline MacroParts ParseMacro(const std::string& bytes) {
  const auto* b = reinterpret_cast<const uint8_t*>(bytes.data());
  MacroParts m;
  const size_t n = macro::Read16(b, bytes.size(), macro::kPacketLengthOffset);
  if (n > 1 && bytes.size() > 56 && bytes[56] != 0) {
    m.description = bytes.substr(56, n);
    while (!m.description.empty() && (m.description.back() == 0 || m.description.back() == ' '))
      m.description.pop_back();
  }
  for (size_t at = macro::Read32(b, bytes.size(), macro::kBodyPointerOffset); at + 1 < bytes.size();
       at += 2)
    if (macro::Word w = macro::Read16(b, bytes.size(), at)) m.body.push_back(w);
  return m;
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
