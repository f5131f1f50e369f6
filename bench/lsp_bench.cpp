// What kl --lsp costs an editor: a document opened (or changed: the same
// work) through the server, from its JSON message to the diagnostics sent
// back, and the requests a cursor makes on it afterwards.
#include <benchmark/benchmark.h>

#include <string>

#include <nlohmann/json.hpp>

#include "unixcli/lsp/server.h"

namespace {

using Json = nlohmann::json;

// A macro with every kind of finding and outline entry, line after line.
const std::string kLine =
    "{LABEL}top~{IF}{VARIABLE}x~=\"1\"~Hello {HOME}{FOO} caf\xC3\xA9{GO}top~{END IF}"
    "{:}a note~{;}stored~{CASE}{VAR 1}~a~top~b~nowhere~~{WHILE}1~\n";

std::string OpenMessage(size_t bytes) {
  std::string text;
  while (text.size() + kLine.size() <= bytes) text += kLine;
  return Json({{"jsonrpc", "2.0"},
               {"method", "textDocument/didOpen"},
               {"params",
                {{"textDocument", {{"uri", "file:///b.txt"}, {"version", 1}, {"text", text}}}}}})
      .dump();
}

unixcli::lsp::Server Started() {
  unixcli::lsp::Server server;
  server.Handle(R"({"jsonrpc":"2.0","id":1,"method":"initialize","params":{}})");
  return server;
}

void BM_OpenDocument(benchmark::State& state) {
  const std::string message = OpenMessage(size_t(state.range(0)));
  unixcli::lsp::Server server = Started();
  for (auto _ : state) benchmark::DoNotOptimize(server.Handle(message));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(message.size()));
}
BENCHMARK(BM_OpenDocument)->Arg(64 << 10)->Arg(16 << 20)->Unit(benchmark::kMillisecond);

void BM_CursorRequests(benchmark::State& state) {
  unixcli::lsp::Server server = Started();
  server.Handle(OpenMessage(16 << 20));
  const char* methods[] = {"textDocument/completion", "textDocument/hover",
                           "textDocument/definition"};
  for (auto _ : state)
    for (const char* method : methods)
      benchmark::DoNotOptimize(
          server.Handle(Json({{"jsonrpc", "2.0"},
                              {"id", 2},
                              {"method", method},
                              {"params",
                               {{"textDocument", {{"uri", "file:///b.txt"}}},
                                {"position", {{"line", 70000}, {"character", 30}}}}}})
                            .dump()));
}
BENCHMARK(BM_CursorRequests)->Unit(benchmark::kMicrosecond);

}  // namespace
