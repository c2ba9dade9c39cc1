// The program's command line: --help and --version print and touch no file; anything else, and
// two options together, is a usage error with status 2; no argument runs the scenario (covered by
// the run tests).
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/files.hpp"

namespace vorka::testing {
namespace {

struct CliCase {
  const char* args;
  int status;
  const char* out_has;  // text expected on standard output ("" for none)
  const char* err_has;  // text expected on standard error ("" for none)
};

TEST(CommandLine, OptionsPrintAndTouchNoFile) {
  const CliCase cases[] = {
      {"--help", 0, "Exit status:", ""},
      {"--version", 0, "VORKA 5.0", ""},
      {"-h", 2, "", "usage: vorka [--help | --version]"},
      {"--help extra", 2, "", "vorka: unknown argument 'extra'\nusage: vorka [--help | --version]"},
      {"--help --version", 2, "",
       "vorka: '--help' and '--version' given together: give one of them\nusage"},
      {"--version --version", 2, "", "'--version' and '--version' given together"},
      {"VORKA.INP", 2, "", "usage: vorka"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args);
    TempDir dir("cli");
    TempDir io("cli_io");  // standard output and error, outside the run's directory
    // A scenario file set that a run would read and overwrite: it must stay as it is.
    put(dir.path / "VORKA.INP", "not a run-control file\n");
    put(dir.path / "ECHO.VRK", "old echo\n");
    const std::string cmd = "cd '" + dir.path.string() + "' && '" + VORKA_BINARY + "' " + c.args +
                            " > '" + (io.path / "out.txt").string() + "' 2> '" +
                            (io.path / "err.txt").string() + "'";
    const int rc = std::system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(rc));
    EXPECT_EQ(WEXITSTATUS(rc), c.status);
    const std::string out = slurp(io.path / "out.txt");
    const std::string err = slurp(io.path / "err.txt");
    if (*c.out_has) {
      EXPECT_NE(out.find(c.out_has), std::string::npos) << out;
    }
    if (*c.err_has) {
      EXPECT_NE(err.find(c.err_has), std::string::npos) << err;
    }
    if (c.status != 0) {
      EXPECT_TRUE(out.empty()) << out;
    }
    int files = 0;
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.path)) ++files;
    EXPECT_EQ(files, 2);
    EXPECT_EQ(slurp(dir.path / "ECHO.VRK"), "old echo\n");
    EXPECT_EQ(slurp(dir.path / "VORKA.INP"), "not a run-control file\n");
  }
}

}  // namespace
}  // namespace vorka::testing
