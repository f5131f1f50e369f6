/*
 * Plugs the macro lister into the shared program frame through a set of overrides. They all work
 * on one ListerRun built on the machine's files, so its buffers and reading state last for the
 * whole run and not for one macro.
 */
#include "dos/unloom.h"

#include "dos/program.h"
#include "dos/unloom_driver.h"
#include "macro/header.h"

namespace programs {
namespace {

class Unloom : public Program {
 public:
  explicit Unloom(platform::Files& files) : run_(files) {}

  bool ReserveBuffers(dos::FrontEnd&) override { return run_.ObtainBuffers(); }
  dos::SourceVerdict ExamineSource(dos::FrontEnd& fe, std::string& text) override {
    return lister::TestMacro(fe, run_, text);
  }

  uint16_t OutputFileType(dos::FrontEnd& fe) override {
    return fe.options.asciiOutput ? 0 : macro::kDocumentFileType;
  }

  void RunDriver(dos::FrontEnd& fe) override {
    // The mode is set once, ahead of the loop, and holds for every pair the loop converts.
    lister::SetOutputMode(run_.lister, fe.options.asciiOutput ? lister::OutputMode::kAscii
                                                              : lister::OutputMode::kDocument);
    lister::RunDriverLoop(fe, run_);
  }

 private:
  lister::ListerRun run_;
};

}  // namespace

void RunUnloom(platform::Machine& machine) {
  Unloom unloom(machine.files);
  RunProgram(machine, kUnloomTexts, unloom);
}

}  // namespace programs
