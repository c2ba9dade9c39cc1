// The table of units over real files: model names mapped to host paths, the open modes, CRLF input,
// rewind and backspace, deletion on close, and what a failure names.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/files.hpp"
#include "textio/textio.hpp"

namespace vorka {
namespace {

namespace fs = std::filesystem;

// The test's scratch directory, with a subdirectory for the model's relative names.
struct Dir {
  testing::TempDir scratch{"units"};
  const fs::path& path = scratch.path;
  Dir() { fs::create_directories(path / "sub"); }
  void put(const std::string& name, const std::string& text) const {
    testing::put(path / name, text);
  }
  std::string get(const std::string& name) const { return testing::slurp(path / name); }
};

std::string next(Units& u, int unit) {
  FStr<8> t;
  IoStat st = read(u, unit, "(A)", t);
  return st == IoStat::End ? "<end>" : std::string(t.trimmed());
}

TEST(Units, InputNamesLineEndsRewindAndBackspace) {
  Dir d;
  d.put("sub/in.txt", "one\r\ntwo\nthree");  // CRLF, and a last line without its line end
  Units u;
  u.set_directory(d.path.string());
  u.open(3, "sub\\in.txt   ", OpenMode::Old);  // backslash path, trailing blanks of the name
  EXPECT_EQ(next(u, 3), "one");
  EXPECT_EQ(next(u, 3), "two");
  u.backspace(3);
  EXPECT_EQ(next(u, 3), "two");
  EXPECT_EQ(next(u, 3), "three");
  EXPECT_EQ(next(u, 3), "<end>");
  u.backspace(3);  // steps back over the end only
  EXPECT_EQ(next(u, 3), "<end>");
  u.rewind(3);
  EXPECT_EQ(next(u, 3), "one");
  EXPECT_EQ(u.host_path("..\\..\\TOLVEK.INP"), d.path.string() + "/../../TOLVEK.INP");
}

TEST(Units, OutputModesAndDeleteOnClose) {
  Dir d;
  d.put("old.out", "previous contents\n");
  d.put("marker", "kept");
  d.put("glued.sum", "a\tb");
  d.put("ended.sum", "a\tb\n");
  Units u;
  u.set_directory(d.path.string());
  u.open(4, "old.out", OpenMode::Replace);
  u.open(18, "marker", OpenMode::Marker);
  u.open(19, "new_marker", OpenMode::Marker);
  u.open(70, "glued.sum", OpenMode::Append);
  u.open(71, "ended.sum", OpenMode::Append);
  u.open(72, "missing.sum", OpenMode::Append);
  for (int unit : {4, 70, 71, 72}) write(u, unit, "(A)", "new");
  EXPECT_THROW(write(u, 18, "*"), RunFailure);  // a marker is never written
  u.close(18, true);
  u.close_all();
  EXPECT_EQ(d.get("old.out"), "new\n");
  EXPECT_FALSE(fs::exists(d.path / "marker"));
  EXPECT_TRUE(fs::exists(d.path / "new_marker"));
  EXPECT_EQ(d.get("glued.sum"), "a\tb\nnew\n");  // never glued to an unterminated last line
  EXPECT_EQ(d.get("ended.sum"), "a\tb\nnew\n");
  EXPECT_EQ(d.get("missing.sum"), "new\n");

  // An existing marker is not truncated.
  d.put("marker", "kept");
  u.open(18, "marker", OpenMode::Marker);
  u.close(18);
  EXPECT_EQ(d.get("marker"), "kept");
}

TEST(Units, FailuresNameWhatFailedAndTheFile) {
  Dir d;
  Units u;
  u.set_directory(d.path.string());
  struct Case {
    const char* what;
    void (*act)(Units&);
    std::vector<std::string> named;
  } cases[] = {
      {"missing input file",
       [](Units& u) {
         u.open(11, "nosuch.sub ", OpenMode::Old, {"substance file", "", "VORKA.INP line 4"});
       },
       {"substance file 'nosuch.sub', named in VORKA.INP line 4: no such file"}},
      {"missing input file named by the program",
       [](Units& u) { u.open(14, "INPUT.DAT", OpenMode::Old, {"crop-name list"}); },
       {"crop-name list 'INPUT.DAT': no such file"}},
      {"write that cannot be flushed",
       [](Units& u) {
         u.open(15, "/dev/full", OpenMode::Replace);
         write(u, 15, "(A)", "x");
         u.close(15);
       },
       {"file '/dev/full': cannot write it: no space left on the device"}},
      {"end of file without a handler",
       [](Units& u) {
         u.open_memory(7, "1\n");
         i4 a = 0, b = 0;
         must_read(u, 7, "*", a, b);
       },
       {"input error: file 'memory unit 7', line 2: the file ends too soon (it has 1 line)"}},
      {"unreadable value without a handler",
       [](Units& u) {
         u.open(7, "one.inp", OpenMode::Old, {"run-control file"});
         i4 a = 0;
         double b = 0;
         must_read(u, 7, "*", a, b);
       },
       {"input error: run-control file 'one.inp', line 1: value 2 of line 1, "
        "'abcdefghijklmnopqrstuvwxyzabcdefghijklmn...' (10000 bytes), is not a number"}},
      {"read on a unit that is not open",
       [](Units& u) {
         i4 a = 0;
         must_read(u, 9, "*", a);
       },
       {"unit 9", "not open", "units_test.cpp"}},
  };
  std::string letters;
  while (letters.size() < 10000) letters += "abcdefghijklmnopqrstuvwxyz";
  letters.resize(10000);
  { std::ofstream(d.path / "one.inp") << "1 " << letters << "\n"; }
  for (const auto& c : cases) {
    if (std::string(c.what).find("flushed") != std::string::npos && !fs::exists("/dev/full"))
      continue;
    try {
      c.act(u);
      ADD_FAILURE() << c.what;
    } catch (const RunFailure& e) {
      // Failures of the user's files name no source position; internal faults name the source
      // file without its directories.
      EXPECT_EQ(std::string(e.what()).find("/tests/"), std::string::npos) << e.what();
      if (std::string(c.what).find("not open") == std::string::npos) {
        EXPECT_EQ(std::string(e.what()).find(".cpp"), std::string::npos) << e.what();
      }
      for (const auto& n : c.named)
        EXPECT_NE(std::string(e.what()).find(n), std::string::npos) << c.what << ": " << e.what();
      // What the user meets names no unit and no storage type.
      if (std::string(c.what).find("not open") == std::string::npos) {
        for (const char* internal : {"on unit", "(unit", ", unit"})
          EXPECT_EQ(std::string(e.what()).find(internal), std::string::npos) << e.what();
        EXPECT_EQ(std::string(e.what()).find("byte real"), std::string::npos) << e.what();
      }
    }
  }
}

// A value that is no number a user means stops the read, in every way a real is read from the
// input files (the fixed fields F8.0, F10.0 and F10.5, free format) and into either precision:
// the message names the file, the line, the value's place on its line and the value as written.
// In a record that runs over continuation lines the place is counted on the value's own line.
TEST(Units, ValuesThatAreNoNumberStopNamingTheirLine) {
  Dir d;
  struct Way {
    const char* fmt;  // reads 10 values: 8 on the first line, 2 on the second
    const char* descriptor;
    int w;  // field width (0: free format)
  };
  const Way ways[] = {
      {"(8F8.0)", "F8.0", 8}, {"(8F10.0)", "F10.0", 10}, {"(8F10.5)", "F10.5", 10}, {"*", "", 0}};
  const std::string finite = "is not a finite number";
  const std::string exponent = "is not a number (an exponent without digits before it)";
  struct Bad {
    const char* value;
    const std::string& why;
  };
  // An exponent past 32 bits does not fit a fixed field; there, one that leaves the range does.
  const Bad bad[] = {{"inf", finite},  {"-Infinity", finite},    {"nan", finite},
                     {"-nan", finite}, {"1e4294967296", finite}, {"1e9999", finite},
                     {"E9", exponent}, {".e5", exponent},        {"+e5", exponent}};
  for (const Way& way : ways) {
    for (const Bad& b : bad) {
      const std::string v = b.value;
      if (way.w != 0 && v.size() > static_cast<size_t>(way.w)) continue;
      for (bool single : {false, true}) {
        SCOPED_TRACE(std::string(way.fmt) + " [" + v + "]" + (single ? " 4-byte" : ""));
        auto field = [&](const std::string& t) {
          return way.w == 0 ? t + " " : std::string(static_cast<size_t>(way.w) - t.size(), ' ') + t;
        };
        std::string line1;
        for (int k = 0; k < 8; ++k) line1 += field("1.0");
        d.put("scen.sco", "title\n" + line1 + "\n" + field("2.5") + field(v) + "\n");
        Units u;
        u.set_directory(d.path.string());
        u.open(7, "scen.sco", OpenMode::Old, {"scenario file"});
        must_read(u, 7, "(A)");
        const std::string shown = way.w == 0 ? v : field(v);
        const std::string expect =
            "input error: scenario file 'scen.sco', line 3: value 2 of line 3, '" + shown + "'" +
            (way.w == 0 ? std::string() : std::string(" (") + way.descriptor + ")") + ", " + b.why;
        try {
          if (single) {
            float x[10];
            must_read(u, 7, way.fmt, std::span<float>(x));
          } else {
            double x[10];
            must_read(u, 7, way.fmt, std::span<double>(x));
          }
          ADD_FAILURE() << "read";
        } catch (const RunFailure& e) {
          EXPECT_EQ(std::string(e.what()), expect);
        }
      }
    }
  }
}

}  // namespace
}  // namespace vorka
