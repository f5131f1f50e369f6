#pragma once
// Program hooks for front-end tests that open no sources.
#include <string>

#include "dos/front_end.h"

namespace testing_support {

class NoHooks : public dos::ProgramHooks {
 public:
  dos::SourceVerdict ExamineSource(dos::FrontEnd&, std::string&) override { return {}; }
};

}  // namespace testing_support
