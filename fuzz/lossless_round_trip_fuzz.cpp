// Any macro listed in the lossless spelling, both modes, and compiled back:
// the body must come back word for word, the description may only lose its
// end, and a document's text holds no stray byte from 0x80 up. The input's first byte gives the description's length (0 - 39),
// the bytes after it the description, the rest the body's words.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "lister/document_check.h"
#include "lister/listing.h"
#include "tests/support/macro_round_trip.h"

namespace {

std::string MacroFile(const std::string& description, const std::string& body) {
  const size_t packet = description.empty() ? 2 : description.size() + 2 - description.size() % 2;
  std::string f(56, '\0');
  f.replace(0, 4, "\xFFWPC");
  f[4] = char(56 + packet);
  f[8] = f[9] = f[10] = f[11] = 1;
  f[16] = '\xFB';
  f[17] = '\xFF';
  f[18] = 4;
  f[20] = 40;
  f[26] = 1;
  f[28] = char(packet);
  f[32] = 56;
  f += description;
  f.resize(56 + packet, '\0');
  return f + body.substr(0, body.size() / 2 * 2) + std::string(2, '\0');
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t length = std::min<size_t>(uint8_t(input[0]) % 40, size - 1);
  const std::string macro = MacroFile(input.substr(1, length), input.substr(1 + length));
  const testing_support::MacroParts original = testing_support::ParseMacro(macro);
  // One lister per mode for the whole run, each input a file of it.
  static lister::Lister listers[] = {
      lister::Lister(lister::OutputMode::kAscii, lister::Spelling::kLossless),
      lister::Lister(lister::OutputMode::kDocument, lister::Spelling::kLossless)};
  for (lister::Lister& lister : listers) {
    const std::string listing = lister::ListMacroBytes(lister, macro).value();
    if (lister.output.mode == lister::OutputMode::kDocument &&
        lister::FirstStrayHighByte(std::string_view(listing).substr(lister::kDocumentPrefix.size())) !=
            std::string_view::npos)
      std::abort();
    const testing_support::MacroParts back =
        testing_support::ParseMacro(testing_support::CompileText(listing).macro);
    if (back.body != original.body) std::abort();
    if (!original.description.starts_with(back.description)) std::abort();
  }
  return 0;
}
