#pragma once

namespace unixcli {

// kl --lsp: the language server on the descriptors given (standard input
// and output), until "exit" or the end of the input. The exit status: 0
// once "shutdown" has come, else 1.
int RunLanguageServer(int input, int output);

}  // namespace unixcli
