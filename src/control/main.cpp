// The console program: without arguments it runs the scenario of its working directory. It takes
// no options but --help and --version, which only print and touch no file.
#include <cstdio>
#include <cstring>
#include <memory>

#include "control/control.hpp"

namespace {

// Ends in its own newline because both argument errors print it last, through a %s, and add none
// after it.
const char* const USAGE = "usage: vorka [--help | --version]\n";

// Adjacent literals join into one string. It goes out through fputs, not as a format, so a percent
// sign here would need no doubling.
const char* const HELP =
    "VORKA: leaching of a plant-protection substance and its transformation products through a\n"
    "layered soil column under a crop.\n"
    "\n"
    "usage: vorka [--help | --version]\n"
    "\n"
    "Without arguments VORKA simulates the scenario of its working directory.\n"
    "\n"
    "Reads:\n"
    "  VORKA.INP          run control: run header, input file names, weather files, time series\n"
    "  INPUT.DAT          crop-name list\n"
    "  scenario, crop and substance files, one weather file per year (named in VORKA.INP)\n"
    "  ..\\..\\TOLVEK.INP   zone file of soil-concentration (\"SOIL\") runs\n"
    "\n"
    "Writes:\n"
    "  ECHO.VRK           echo of the inputs and the run log, with the error and warning blocks\n"
    "  WASSER.VRK         water report\n"
    "  CHEM.VRK, CHEM_xx.VRK        substance reports (active substance, products xx)\n"
    "  KONZCHEM.VRK, KONZC_xx.VRK   concentration-profile reports\n"
    "  PLOT.VRK           time series\n"
    "  PLNTPEST.vrk       substance on the crop canopy\n"
    "  VORKA_is_running   marker file while a run is in progress\n"
    "  ..\\summary.VRK     one summary record per run with the keyword \"Version\"\n"
    "\n"
    "Exit status:\n"
    "  0  the run ended, normally or at an error the program reports (see ECHO.VRK and the\n"
    "     line on standard error)\n"
    "  2  wrong command-line arguments\n"
    "  4  an input or output failure (missing file, unreadable value); the message on standard\n"
    "     error names the file\n"
    "\n"
    "Standard error: one line per warning (\"VORKA: warning: ...\") and one for a stop\n"
    "(\"VORKA: run stopped: ...\" or \"VORKA: run failed: ...\"); a normal end writes no stop line.\n";

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) {
    // Every argument is checked before any is answered: "--help foo" prints no help, names foo on
    // standard error and ends with status 2.
    for (int i = 1; i < argc; ++i) {
      if (std::strcmp(argv[i], "--help") != 0 && std::strcmp(argv[i], "--version") != 0) {
        std::fprintf(stderr, "vorka: unknown argument '%s'\n%s", argv[i], USAGE);
        return 2;
      }
    }
    // Each option is answered alone: given together, none of them is.
    if (argc > 2) {
      // Repeating one option also ends here, and of three or more only the first two are named.
      std::fprintf(stderr, "vorka: '%s' and '%s' given together: give one of them\n%s", argv[1],
                   argv[2], USAGE);
      return 2;
    }
    if (std::strcmp(argv[1], "--help") == 0) {
      std::fputs(HELP, stdout);
      return 0;
    }
    // The loop and the count check leave --version as the only argument possible here.
    std::printf("VORKA %s (VERSION DEC 2020)\n", vorka::VERSION_TEXT);
    return 0;
  }
  // On the heap, so the size of State does not count against the stack; it is freed only after the
  // run's status is known.
  auto s = std::make_unique<vorka::State>();
  // The status is 0 when the run returns, a Stop's own status, or 4 for a RunFailure. A RunFailure
  // while closing the files also gives 4, replacing whatever status the run had reached.
  return vorka::run_program(*s);
}
