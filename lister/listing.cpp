#include "lister/listing.h"

#include "lister/renderer.h"

namespace lister {

bool ListNextBlock(Lister& lister, MacroInput& input, std::string& block) {
  ReadMacroBlock(lister.read, input, lister.output, block);
  RenderWords(lister.output, block, lister.read.lastBlock);
  return lister.read.lastBlock;
}

std::optional<std::string> ListMacroBytes(std::string_view macro, OutputMode mode) {
  Lister lister;
  StringSink sink;
  lister.output.mode = mode;
  lister.output.sink = &sink;
  if (!lister.output.ObtainBuffer()) return std::nullopt;
  BytesInput input(macro);
  std::string block;
  ReadFirstBlock(lister.read, input, int64_t(macro.size()), block);
  if (macro.empty() || !IsMacro(block)) return std::nullopt;
  while (!ListNextBlock(lister, input, block)) {
  }
  return sink.text;
}

}  // namespace lister
