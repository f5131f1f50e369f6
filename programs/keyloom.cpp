#include "programs/keyloom.h"

#include "common/front_end.h"
#include "common/help.h"
#include "common/startup.h"

namespace programs {
namespace {

class KeyloomHooks : public common::ProgramHooks {
 public:
  common::SourceVerdict ExamineSource(std::string&) override {
    return {common::SourceVerdict::kRefused, " cannot be compiled yet.  "};
  }
};

}  // namespace

void RunKeyloom(platform::Machine& machine) {
  KeyloomHooks hooks;
  common::FrontEnd fe(machine, kKeyloomTexts, hooks);
  common::StartUp(fe);
  common::ShowFarewell(fe, true);
  common::EndProgram(fe);
}

}  // namespace programs
