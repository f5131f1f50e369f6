#include "programs/unloom.h"

#include "common/front_end.h"
#include "common/help.h"
#include "common/startup.h"

namespace programs {
namespace {

class UnloomHooks : public common::ProgramHooks {
 public:
  common::SourceVerdict ExamineSource(std::string&) override {
    return {common::SourceVerdict::kRefused, " cannot be compiled yet.  "};
  }
};

}  // namespace

void RunUnloom(platform::Machine& machine) {
  UnloomHooks hooks;
  common::FrontEnd fe(machine, kUnloomTexts, hooks);
  common::StartUp(fe);
  common::ShowFarewell(fe, true);
  common::EndProgram(fe);
}

}  // namespace programs
