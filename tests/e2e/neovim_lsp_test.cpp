// kl --lsp as an editor meets it: neovim (headless) with its built-in LSP
// client edits a macro source, and what the client saw is checked here.
#include <sys/wait.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>

#include "tests/support/file_bytes.h"
#include "tests/support/scratch_dir.h"

namespace e2e {
namespace {

using Json = nlohmann::json;

// Neovim opens a faulty source in a scratch folder and runs a Lua script, which gets its settings
// through environment variables and leaves what the client saw in a JSON file. The test starts the
// editor once, waits for it to end, and only then compares those facts. The last line stays an
// unfinished code, a prefix for completion.
constexpr const char* kSource = "{LABEL}start~Hello{FOO}\n"
                                "{IF}{VAR 1}=1~yes\n"
                                "{GO}start~\n"
                                "{HO\n";
// Drops {FOO}, closes the {IF} and completes the last code, so no diagnostics may remain.
constexpr const char* kMended = "{LABEL}start~Hello\n"
                                "{IF}{VAR 1}=1~yes{END IF}\n"
                                "{GO}start~\n"
                                "{HOME}";

// Compares whole objects, so an entry with an extra key does not match; other entries in the list
// do no harm.
bool Has(const Json& list, const Json& entry) {
  for (const Json& e : list)
    if (e == entry) return true;
  return false;
}

TEST(NeovimLsp, DiagnosticsCompletionHoverAndDefinitionInTheEditor) {
  ASSERT_EQ(std::system("command -v nvim >/dev/null"), 0) << "neovim is needed (tools/bootstrap)";
  testing_support::ScratchDir dir;
  testing_support::WriteBytes("macro.txt", kSource);
  setenv("KL_BINARY", KL_BINARY, 1);
  setenv("LSP_FIXED", kMended, 1);
  setenv("LSP_FACTS", "facts.json", 1);
  // Its own configuration, state and cache: nothing of the user's is read or written.
  setenv("XDG_CONFIG_HOME", ".", 1);
  setenv("XDG_STATE_HOME", ".", 1);
  setenv("XDG_CACHE_HOME", ".", 1);
  setenv("XDG_DATA_HOME", ".", 1);
  // KL_SOURCE_DIR must be set in the environment of the test run.
  const std::string script =
      std::string(std::getenv("KL_SOURCE_DIR")) + "/tests/e2e/neovim_lsp.lua";
  const std::string command =
      "timeout 60 nvim --headless --clean -c 'luafile " + script + "' macro.txt >nvim.log 2>&1";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << testing_support::ReadBytes("nvim.log");
  const Json facts = Json::parse(testing_support::ReadBytes("facts.json"));
  ASSERT_FALSE(facts.contains("problem")) << facts["problem"];

  const Json& diagnostics = facts["diagnostics"];
  // Lines and columns count from 0: {LABEL} takes 7 characters, start~ 6 and Hello 5, so {FOO}
  // begins at column 18.
  EXPECT_TRUE(Has(diagnostics, {{"line", 0}, {"column", 18}, {"message", "unknown code {FOO}"}}))
      << diagnostics.dump(1);
  EXPECT_TRUE(Has(diagnostics, {{"line", 1}, {"column", 0}, {"message", "{IF} without {END IF}"}}))
      << diagnostics.dump(1);

  std::vector<std::string> offered;
  for (const Json& item : facts["completion"]) offered.push_back(item["label"]);
  EXPECT_EQ(offered, std::vector<std::string>({"{Home}", "{Home-Home-Left}"}));

  // A hover that is not a string becomes empty, so the check below fails instead of the conversion
  // throwing.
  const std::string hover = facts["hover"].is_string() ? facts["hover"].get<std::string>() : "";
  EXPECT_NE(hover.find("{IF}expr~ ... [{ELSE} ...] {END IF}"), std::string::npos) << hover;

  EXPECT_EQ(facts["definition"], Json({{"line", 0}, {"column", 0}}));
  EXPECT_EQ(facts["mended"], Json::array());
  EXPECT_EQ(facts["stopped"], true);
}

}  // namespace
}  // namespace e2e
