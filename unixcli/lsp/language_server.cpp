#include "unixcli/lsp/language_server.h"

#include <errno.h>
#include <signal.h>
#include <unistd.h>

#include "unixcli/lsp/framing.h"
#include "unixcli/lsp/server.h"

namespace unixcli {
namespace {

class DescriptorSource : public lsp::ByteSource {
 public:
  explicit DescriptorSource(int fd) : fd_(fd) {}
  size_t Read(char* buffer, size_t count) override {
    for (;;) {
      const ssize_t n = read(fd_, buffer, count);
      if (n >= 0) return size_t(n);
      if (errno != EINTR) return 0;
    }
  }

 private:
  int fd_;
};

// False once the client has stopped reading.
bool WriteAll(int fd, const std::string& bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += size_t(n);
  }
  return true;
}

}  // namespace

int RunLanguageServer(int input, int output) {
  // A client gone shows as a failed write, not as the end of the process.
  signal(SIGPIPE, SIG_IGN);
  DescriptorSource source(input);
  lsp::MessageReader reader(source);
  lsp::Server server;
  std::string body, problem;
  for (;;) {
    const lsp::MessageReader::Result result = reader.Next(body, problem);
    if (result == lsp::MessageReader::Result::kEnd) break;
    const std::vector<std::string> replies =
        result == lsp::MessageReader::Result::kMessage ? server.Handle(std::move(body)) : server.BadFrame(problem);
    for (const std::string& reply : replies)
      if (!WriteAll(output, lsp::Frame(reply))) return server.exitStatus();
    if (server.exited()) break;
  }
  return server.exitStatus();
}

}  // namespace unixcli
