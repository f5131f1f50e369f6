// Any macro listed in the lossless spelling and compiled back: the body must
// come back word for word, the description may only lose its end, and a
// document's text holds no stray byte from 0x80 up; written as a UTF-8 text
// with LF line ends, an ASCII listing is the encoded text listing, byte for
// byte. The input's first byte gives the description's length (its value
// modulo 40) and the mode (below 128 ASCII, else a document), the bytes
// after it the description, the rest (up to kMaxBody bytes) the body's
// words.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "compiler/conversion.h"
#include "fuzz/fuzz_io.h"
#include "lister/listing.h"
#include "tests/support/document_check.h"
#include "tests/support/macro_image.h"
#include "tests/support/macro_round_trip.h"

namespace {

// A body of 2,048 words already spans two of UNL's 4,096-byte blocks of
// the macro and several of KL's 4,096-byte chunks of the listing; a longer
// one costs more time than it finds.
constexpr size_t kMaxBody = 4096;

// One lister per mode and one compiler for the whole run, each input a file
// of it.
struct Run {
  compiler::CompilerState compiler;
  fuzzing::FuzzIo io;
  lister::Lister ascii{lister::OutputMode::kAscii, lister::Spelling::kLossless};
  lister::Lister document{lister::OutputMode::kDocument, lister::Spelling::kLossless};
  const lister::LinuxText linuxText{};
  lister::Lister utf8{lister::OutputMode::kAscii, lister::Spelling::kLossless, linuxText};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Run run;
  if (size == 0) return 0;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t length = std::min<size_t>(data[0] % 40, size - 1);
  const bool asDocument = data[0] >= 128;
  const std::string_view body = input.substr(1 + length, kMaxBody);
  const std::string macro =
      testing_support::MacroFile(input.substr(1, length), body.substr(0, body.size() / 2 * 2));

  lister::Lister& lister = asDocument ? run.document : run.ascii;
  const std::string listing = lister::ListMacroBytes(lister, macro).value();
  if (asDocument && testing_support::FirstStrayHighByte(std::string_view(listing).substr(
                        lister::kDocumentPrefix.size())) != std::string_view::npos)
    std::abort();
  run.io.Start(listing);
  compiler::ConvertSource(run.compiler, run.io);
  const std::string_view back = run.io.Macro();
  if (!testing_support::SameBody(back, macro)) std::abort();
  if (!testing_support::MacroDescription(macro).starts_with(
          testing_support::MacroDescription(back)))
    std::abort();
  if (!asDocument &&
      lister::ListMacroBytes(run.utf8, macro).value() != lister::EncodedAs(run.linuxText, listing))
    std::abort();
  return 0;
}
