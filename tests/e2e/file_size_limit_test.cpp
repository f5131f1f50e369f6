// The real programs under a file-size limit (ulimit -f), without a
// terminal: the write past the limit fails and is reported in a box, where
// the kernel would otherwise have ended the process with SIGXFSZ, and an
// old output stays as it was.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "tests/support/macro_image.h"

namespace e2e {
namespace {

namespace fs = std::filesystem;
using testing_support::CharacterWords;
using testing_support::MacroFile;

// Runs binary with one argument in folder, standard input empty and standard
// error into a file, under the file-size limit; gives the wait status.
int RunLimited(const char* binary, const std::string& argument, const std::string& folder,
               rlim_t limit) {
  pid_t child = fork();
  if (child == 0) {
    rlimit limited{limit, limit};
    if (chdir(folder.c_str()) != 0 || setrlimit(RLIMIT_FSIZE, &limited) != 0) _exit(126);
    int in = open("/dev/null", O_RDONLY);
    int err = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(in, STDIN_FILENO);
    dup2(err, STDERR_FILENO);
    execl(binary, binary, argument.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(FileSizeLimit, TheFailedWriteIsReportedAndTheProgramEndsNormally) {
  constexpr rlim_t kLimit = 20000;
  struct Case {
    const char* binary;
    const char* source;
    std::string bytes;
    const char* output;
    std::string old;  // an output there before, or none
  } cases[] = {
      {KL_BINARY, "BIG.TXT", std::string(25000, 'A'), "BIG.WPM",
       MacroFile("", CharacterWords("old"))},
      {UNL_BINARY, "BIG.WPM", MacroFile("", CharacterWords(std::string(30000, 'b'))), "BIG.TXT",
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.binary);
    char pattern[] = "/tmp/kl-limit-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string folder = pattern;
    std::ofstream(folder + "/" + c.source, std::ios::binary) << c.bytes;
    if (!c.old.empty()) std::ofstream(folder + "/" + c.output, std::ios::binary) << c.old;
    int status = RunLimited(c.binary, c.source, folder, kLimit);
    const std::string errors = Read(folder + "/stderr.txt");
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "wait status " << status << "\n"
                                                               << errors;
    EXPECT_NE(errors.find("message: UNDEFINED ERROR."), std::string::npos) << errors;
    // The output is as it was: the old one, or none; no part of the new one.
    EXPECT_EQ(fs::exists(folder + "/" + c.output), !c.old.empty());
    if (!c.old.empty()) {
      EXPECT_EQ(Read(folder + "/" + c.output), c.old);
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), {}), c.old.empty() ? 2 : 3);
    fs::remove_all(folder);
  }
}

}  // namespace
}  // namespace e2e
