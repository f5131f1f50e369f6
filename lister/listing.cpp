/*
 * Lists a macro block by block, rendering each block's words as they are read; the last block
 * resets the header state, so one Lister can take file after file.
 */
#include "lister/listing.h"

namespace lister {

void SetOutputMode(Lister& lister, OutputMode mode) {
  lister.output.mode = mode;
  // The texts are built for one mode, so they are rebuilt only when it changes.
  if (lister.texts.mode() != mode)
    lister.texts = WordTexts(mode, lister.output.spelling, lister.output.linuxText);
}

bool ListNextBlock(Lister& lister, MacroInput& input, std::string& block) {
  const std::string_view words = ReadMacroBlock(lister.read, input, lister.output, block);
  // The words may view a buffer that the next read overwrites, so they are rendered now.
  RenderWords(lister.output, lister.texts, words, lister.read.lastBlock);
  return lister.read.lastBlock;
}

std::optional<std::string> ListMacroBytes(Lister& lister, std::string_view macro) {
  if (macro.empty() || !lister.ObtainBuffers()) return std::nullopt;
  BytesInput input(macro);
  std::string block;
  ReadFirstBlock(lister.read, input, int64_t(macro.size()), block);
  if (!IsMacro(block)) return std::nullopt;
  StringSink sink;
  lister.output.sink = &sink;
  while (!ListNextBlock(lister, input, block)) {
  }
  // The sink is local, and the caller's lister outlives it.
  lister.output.sink = nullptr;
  return sink.text;
}

std::optional<std::string> ListMacroBytes(std::string_view macro, OutputMode mode,
                                          Spelling spelling) {
  Lister lister(mode, spelling);
  return ListMacroBytes(lister, macro);
}

}  // namespace lister
