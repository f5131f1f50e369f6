#pragma once
// A command line under sh, in the working folder, with KL and UNL naming the
// real binaries.
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace e2e {

struct Shell {
  int status;          // the exit status, -1 when the shell did not exit
  std::string output;  // standard output and error together
};

inline Shell Sh(const std::string& command) {
  std::string full =
      "KL='" KL_BINARY "' UNL='" UNL_BINARY "'; export KL UNL; (" + command + ") 2>&1";
  FILE* pipe = popen(full.c_str(), "r");
  Shell result{-1, ""};
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) result.output.append(buffer, n);
  int status = pclose(pipe);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

}  // namespace e2e
