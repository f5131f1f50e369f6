// Any macro listed in the lossless spelling, both modes, and compiled back:
// the body must come back word for word, the description may only lose its
// end, and a document's text holds no stray byte from 0x80 up; written as
// a UTF-8 text with LF line ends, the listing is the encoded text listing,
// byte for byte. The input's
// first byte gives the description's length (0 - 39), the bytes after it
// the description, the rest the body's words.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "lister/listing.h"
#include "tests/support/document_check.h"
#include "tests/support/macro_image.h"
#include "tests/support/macro_round_trip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const std::string input(reinterpret_cast<const char*>(data), size);
  const size_t length = std::min<size_t>(uint8_t(input[0]) % 40, size - 1);
  const std::string body = input.substr(1 + length);
  const std::string macro =
      testing_support::MacroFile(input.substr(1, length), body.substr(0, body.size() / 2 * 2));
  const testing_support::MacroParts original = testing_support::ParseMacro(macro);
  // One lister per mode for the whole run, each input a file of it.
  static lister::Lister listers[] = {
      lister::Lister(lister::OutputMode::kAscii, lister::Spelling::kLossless),
      lister::Lister(lister::OutputMode::kDocument, lister::Spelling::kLossless)};
  for (lister::Lister& lister : listers) {
    const std::string listing = lister::ListMacroBytes(lister, macro).value();
    if (lister.output.mode == lister::OutputMode::kDocument &&
        testing_support::FirstStrayHighByte(std::string_view(listing).substr(
            lister::kDocumentPrefix.size())) != std::string_view::npos)
      std::abort();
    const testing_support::MacroParts back =
        testing_support::ParseMacro(testing_support::CompileText(listing).macro);
    if (back.body != original.body) std::abort();
    if (!original.description.starts_with(back.description)) std::abort();
  }
  static const lister::LinuxText kLinuxText{};
  static lister::Lister linuxLister(lister::OutputMode::kAscii, lister::Spelling::kLossless,
                                    kLinuxText);
  if (lister::ListMacroBytes(linuxLister, macro).value() !=
      lister::EncodedAs(kLinuxText, lister::ListMacroBytes(listers[0], macro).value()))
    std::abort();
  return 0;
}
