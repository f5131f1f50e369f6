/*
 * Runs the macro lister on the shared front end. RunUnloom ties one ListerRun to the machine's
 * files and shares it between the hooks, which obtain its buffers and test each macro, and the
 * driver loop, which does the listing before the farewell is shown.
 */
#include "programs/unloom.h"

#include "common/front_end.h"
#include "common/help.h"
#include "common/startup.h"
#include "lister/driver.h"

namespace programs {
namespace {

class UnloomHooks : public common::ProgramHooks {
 public:
  explicit UnloomHooks(lister::ListerRun& run) : run_(run) {}
  void Attach(common::FrontEnd& fe) { fe_ = &fe; }

  bool ReserveBuffers() override { return run_.ObtainBuffers(); }
  common::SourceVerdict ExamineSource(std::string& text) override {
    return lister::TestMacro(*fe_, run_, text);
  }

 private:
  lister::ListerRun& run_;
  common::FrontEnd* fe_ = nullptr;
};

}  // namespace

void RunUnloom(platform::Machine& machine) {
  lister::ListerRun run(machine.files);
  UnloomHooks hooks(run);
  common::FrontEnd fe(machine, kUnloomTexts, hooks);
  hooks.Attach(fe);
  common::StartUp(fe);
  // The option is read after StartUp and turned into the lister's mode before the driver loop
  // begins.
  lister::SetOutputMode(run.lister, fe.options.asciiOutput ? lister::OutputMode::kAscii
                                                           : lister::OutputMode::kDocument);
  lister::RunDriverLoop(fe, run);
  common::ShowFarewell(fe, true);
  common::EndProgram(fe);
}

}  // namespace programs
