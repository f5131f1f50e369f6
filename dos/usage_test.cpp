/*
 * Checks that a help switch, alone or beside file names, makes KL or UNL print its usage text,
 * byte for byte as in a fixture file, and end before drawing a screen or a box.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "dos/keyloom.h"
#include "dos/unloom.h"
#include "posix/program_end.h"
#include "tests/support/test_machine.h"

namespace programs {
namespace {

std::string Fixture(const std::string& name) {
  const char* root = std::getenv("KL_SOURCE_DIR");
  std::ifstream in(std::string(root ? root : ".") + "/tests/fixtures/" + name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(Usage, PrintedExactlyBeforeAnythingIsDrawn) {
  // The switch also counts in mid-word (X/HELPER) and among other option letters (/pv?).
  struct Case {
    void (*run)(platform::Machine&);
    const char* tail;
    const char* fixture;
  } cases[] = {
      {RunKeyloom, "/help", "kl_usage.txt"},       {RunKeyloom, "/?", "kl_usage.txt"},
      {RunKeyloom, "a.txt /pv? b.wpm", "kl_usage.txt"}, {RunUnloom, "/A?", "unl_usage.txt"},
      {RunUnloom, "x.wpm /help", "unl_usage.txt"}, {RunUnloom, "X/HELPER", "unl_usage.txt"},
  };
  for (const Case& c : cases) {
    testing_support::TestMachine tm;
    tm.machine.commandTail = c.tail;
    EXPECT_THROW(c.run(tm.machine), platform::ProgramEnd) << c.tail;
    std::string expected = Fixture(c.fixture);
    // A fixture that cannot be read comes back empty; stop here rather than compare with nothing.
    ASSERT_FALSE(expected.empty());
    EXPECT_EQ(tm.out.str(), expected) << c.tail;
    EXPECT_NE(tm.machine.screen.CellAt(1, 1).ch, 218) << c.tail;  // no opening screen
    EXPECT_TRUE(tm.presenter.boxes.empty()) << c.tail;
  }
}

}  // namespace
}  // namespace programs
