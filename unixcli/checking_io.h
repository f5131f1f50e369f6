/*
 * Passes a conversion's input, output and messages on to another io, and shows a checker::BodyFeed
 * the bytes given to WriteMacro.
 */
#pragma once
#include "checker/body_feed.h"
#include "compiler/conversion_io.h"

namespace unixcli {

// Another conversion's io, whose macro bytes the checker reads on their way
// out; everything else goes straight through.
class CheckingIo : public compiler::ConversionIo {
 public:
  CheckingIo(compiler::ConversionIo& io, checker::Checker& checker) : io_(io), feed_(checker) {}
  int64_t SourceLength() override { return io_.SourceLength(); }
  size_t ReadSource(char* buffer, size_t count) override { return io_.ReadSource(buffer, count); }
  void SeekSource(int64_t offset) override { io_.SeekSource(offset); }
  void CloseSource() override { io_.CloseSource(); }
  bool WriteMacro(const uint8_t* bytes, size_t count) override {
    // Fed before the write, so the checker gets the bytes even when the wrapped io then returns
    // false.
    feed_.Bytes(bytes, count);
    return io_.WriteMacro(bytes, count);
  }
  uint8_t* MacroRoom(size_t count) override { return io_.MacroRoom(count); }
  bool FinishMacro() override { return io_.FinishMacro(); }
  void FoundUnknownCode(const compiler::UnknownCodeFound& found) override {
    io_.FoundUnknownCode(found);
  }
  void FoundLostText(compiler::LostText what, compiler::LinePlace place) override {
    io_.FoundLostText(what, place);
  }

 private:
  // Held by reference, not owned: the wrapped io has to outlive this object.
  compiler::ConversionIo& io_;
  checker::BodyFeed feed_;
};

}  // namespace unixcli
