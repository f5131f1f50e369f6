/*
 * Runs the message loop: a frame is read from one descriptor, its body goes to the server, and the
 * replies are framed and written to the other before the next frame is read. A frame that cannot
 * be read is answered with an error and the loop goes on. It ends with the input, at a failed
 * write, or once the server has exited.
 */
#include "unixcli/lsp/language_server.h"

#include <errno.h>
#include <unistd.h>

#include "posix/io.h"
#include "unixcli/lsp/framing.h"
#include "unixcli/lsp/server.h"

namespace unixcli {
namespace {

// What the client has sent so far, as soon as it comes.
class DescriptorSource : public lsp::ByteSource {
 public:
  explicit DescriptorSource(int fd) : fd_(fd) {}
  size_t Read(char* buffer, size_t count) override {
    for (;;) {
      const ssize_t n = read(fd_, buffer, count);
      if (n >= 0) return size_t(n);
      // A read interrupted by a signal is tried again; any other error gives 0, as the end of the
      // input does.
      if (errno != EINTR) return 0;
    }
  }

 private:
  int fd_;
};

}  // namespace

int RunLanguageServer(int input, int output) {
  DescriptorSource source(input);
  lsp::MessageReader reader(source);
  lsp::Server server;
  std::string body, problem;
  for (;;) {
    const lsp::MessageReader::Result result = reader.Next(body, problem);
    if (result == lsp::MessageReader::Result::kEnd) break;
    const std::vector<std::string> replies = result == lsp::MessageReader::Result::kMessage
                                                 ? server.Handle(std::move(body))
                                                 : server.BadFrame(problem);
    for (const std::string& reply : replies) {
      const std::string framed = lsp::Frame(reply);
      if (platform::WriteAll(output, framed.data(), framed.size()).err != 0)
        return server.exitStatus();  // the client has stopped reading
    }
    if (server.exited()) break;
  }
  return server.exitStatus();
}

}  // namespace unixcli
