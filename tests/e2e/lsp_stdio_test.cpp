// kl --lsp as a process: framed messages in on standard input, framed
// replies out, and its exit status by the protocol's rules.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/support/file_bytes.h"
#include "tests/support/scratch_dir.h"

namespace e2e {
namespace {

// Each conversation is framed, joined into one string and fed to a fresh server process from a
// file, so no message waits for a reply to the one before. The checks then look at the collected
// output and the exit status. The length in a frame counts the bytes of the content alone.
std::string Framed(const std::string& content) {
  return "Content-Length: " + std::to_string(content.size()) + "\r\n\r\n" + content;
}

struct Served {
  int status;
  std::string output;
};

// Writes to the working folder, so the caller needs a ScratchDir alive. Output is read to its end
// before pclose collects the status. A server that hangs is ended after 20 seconds with timeout's
// status 124, which fails the checks.
Served Serve(const std::string& input) {
  testing_support::WriteBytes("in", input);
  FILE* pipe = popen("timeout 20 '" KL_BINARY "' --lsp < in", "r");
  Served run{-1, ""};
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.output.append(buffer, n);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

const std::string kInitialize =
    Framed(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{"capabilities":{}}})");
const std::string kShutdown = Framed(R"({"jsonrpc":"2.0","id":2,"method":"shutdown"})");
const std::string kExit = Framed(R"({"jsonrpc":"2.0","method":"exit"})");

TEST(LspStdio, ExitStatusFollowsShutdownAndBadInputIsAnswered) {
  testing_support::ScratchDir dir;
  Served clean = Serve(kInitialize + kShutdown + kExit +
                       Framed(R"({"jsonrpc":"2.0","id":9,"method":"shutdown"})"));
  EXPECT_EQ(clean.status, 0);
  EXPECT_NE(clean.output.find(R"({"id":2,"jsonrpc":"2.0","result":null})"), std::string::npos);
  EXPECT_EQ(clean.output.find(R"("id":9)"), std::string::npos) << "nothing is read after exit";

  EXPECT_EQ(Serve(kInitialize + kExit).status, 1);      // exit without shutdown
  EXPECT_EQ(Serve(kInitialize + kShutdown).status, 0);  // the input ends after shutdown
  EXPECT_EQ(Serve(kInitialize).status, 1);              // the input ends before it

  // A length that is no number, a well-framed body of 8 bytes that is not JSON, a valid
  // initialize, then a header promising 100 bytes with only 7 after it.
  Served bad = Serve("Content-Length: x\r\n\r\n" + Framed("{no json") + kInitialize +
                     "Content-Length: 100\r\n\r\n{\"cut\":");
  EXPECT_EQ(bad.status, 1);
  EXPECT_NE(bad.output.find(R"("code":-32700,"message":"cannot read the message: )"),
            std::string::npos)
      << bad.output;
  EXPECT_NE(bad.output.find(R"("code":-32700,"message":"the message is not JSON")"),
            std::string::npos);
  // This reply shows that the server read on after both errors.
  EXPECT_NE(bad.output.find(R"("serverInfo":{"name":"kl")"), std::string::npos);
}

}  // namespace
}  // namespace e2e
