// Any bytes through the lister core in both modes. In a document every byte
// from 0x80 up must be a hard space or belong to a tab code or an
// extended-character code.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "lister/listing.h"
#include "tests/support/document_check.h"

namespace {

// One lister per mode for the whole fuzzing run, each input a file of it.
struct Run {
  lister::Lister ascii{lister::OutputMode::kAscii};
  lister::Lister document{lister::OutputMode::kDocument};
};

void List(Run& run, std::string_view macro) {
  lister::ListMacroBytes(run.ascii, macro);
  std::optional<std::string> doc = lister::ListMacroBytes(run.document, macro);
  if (!doc) return;
  const std::string_view text(*doc);
  if (text.size() < lister::kDocumentPrefix.size() ||
      std::memcmp(text.data(), lister::kDocumentPrefix.data(), lister::kDocumentPrefix.size()) != 0)
    std::abort();
  if (testing_support::FirstStrayHighByte(text.substr(lister::kDocumentPrefix.size())) !=
      std::string_view::npos)
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Run run;
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  List(run, bytes);
  // The same bytes with the macro signature, so that every input is listed.
  std::string macro(bytes);
  if (macro.size() < 10) macro.resize(10);
  std::memcpy(macro.data(), "\xFFWPC", 4);
  macro[8] = macro[9] = 1;
  if (macro != bytes) List(run, macro);
  return 0;
}
