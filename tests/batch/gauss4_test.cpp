// gauss4 run as a separate process on the fixture files, its standard output,
// standard error and exit status compared exactly.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <map>
#include <poll.h>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

#include "end_of_run_systems.h"
#include "test_locales.h"

extern char** environ;

namespace {

struct TProcessResult {
  std::string Out;
  std::string Err;
  int Status = -1;  // the exit status; -1 when the process did not exit normally
};

using TEnvironment = std::map<std::string, std::string>;

// The gauss4 under test: this build's, or the one GAUSS4_UNDER_TEST names
// (the browser build runs these tests on its gauss4 for Node).
const char* Gauss4Path() {
  static const char* const path = [] {
    const char* given = std::getenv("GAUSS4_UNDER_TEST");
    return given != nullptr && *given != '\0' ? given : GAUSS4_PATH;
  }();
  return path;
}

// The test's environment without any locale setting, then extra on top: each
// case says which locale gauss4 sees. The sanitizers' settings pass through.
std::vector<std::string> ChildEnvironment(const TEnvironment& extra) {
  std::vector<std::string> entries;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string text = *entry;
    const std::string name = text.substr(0, text.find('='));
    if (name.rfind("LC_", 0) == 0 || name == "LANG" || name == "LANGUAGE" || name == "LOCPATH")
      continue;
    entries.push_back(text);
  }
  for (const auto& [name, value] : extra)
    entries.push_back(name + "=" + value);
  return entries;
}

std::vector<char*> Pointers(std::vector<std::string>& texts) {
  std::vector<char*> pointers;
  for (std::string& text : texts)
    pointers.push_back(text.data());
  pointers.push_back(nullptr);
  return pointers;
}

std::string ReadWhole(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Starts gauss4 in the fixture folder with args, input on its standard input
// and the locale given by environment (the C locale unless told otherwise).
// With addressSpace (KiB), gauss4 runs under that limit (ulimit -v) through
// /bin/sh.
TProcessResult Gauss4(std::vector<std::string> args, const std::string& input = "",
                      const TEnvironment& environment = {{"LC_ALL", "C"}},
                      const char* output = nullptr, long addressSpace = 0) {
  const std::string base = ::testing::TempDir() + "gauss4_test_" + std::to_string(::getpid());
  const std::string inPath = base + ".in", outPath = base + ".out", errPath = base + ".err";
  std::ofstream(inPath, std::ios::binary) << input;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, inPath.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, output != nullptr ? output : outPath.c_str(),
                                   O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0600);
  posix_spawn_file_actions_addchdir_np(&actions, GAUSS4_FIXTURES);

  args.insert(args.begin(), Gauss4Path());
  const char* program = Gauss4Path();
  if (addressSpace > 0) {
    args.insert(
        args.begin(),
        {"/bin/sh", "-c", "ulimit -v " + std::to_string(addressSpace) + " && exec \"$0\" \"$@\""});
    program = "/bin/sh";
  }
  std::vector<char*> argv = Pointers(args);
  std::vector<std::string> envTexts = ChildEnvironment(environment);
  std::vector<char*> envp = Pointers(envTexts);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, program, &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  TProcessResult result;
  if (spawned != 0) {
    ADD_FAILURE() << "cannot start " << Gauss4Path() << ": " << std::strerror(spawned);
    return result;
  }
  int status = 0;
  ::waitpid(pid, &status, 0);
  result.Status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  result.Out = ReadWhole(outPath);
  result.Err = ReadWhole(errPath);
  for (const std::string& path : {inPath, outPath, errPath})
    std::remove(path.c_str());
  return result;
}

std::string Fixture(const std::string& name) {
  return ReadWhole(std::string(GAUSS4_FIXTURES) + "/" + name);
}

// The built-in example, as the window shows it after "Řešit".
const std::string kExampleJson =
    R"({"eliminated":{"matrix":[["-1","1","3","2"],["0","5","10","5"],["0","0","-5","0"],["0","0","0","5"]],"rightSide":["10","30","-10","15"]},"solution":["1","-1","2","3"],"determinant":"125"})";

// input: where the system begins, as "example.tsv:1".
std::string ExampleJson(int number, const std::string& input) {
  return R"({"system":)" + std::to_string(number) + R"(,"outcome":"completed",)" +
         kExampleJson.substr(1, kExampleJson.size() - 2) + R"(,"input":")" + input + "\"}\n";
}

const std::string kExampleText = gauss::testing::kExampleTextReport;

TEST(Gauss4Test, ExampleAsReportAndAsJsonInBothVariants) {
  for (const char* variant : {"kivo-pro", "ternova"}) {
    SCOPED_TRACE(variant);
    const TProcessResult text = Gauss4({"--variant", variant, "example.tsv"});
    EXPECT_EQ(text.Out, "System 1 (example.tsv:1): completed\n" + kExampleText);
    EXPECT_EQ(text.Err, "");
    EXPECT_EQ(text.Status, 0);
    const TProcessResult json = Gauss4({"--json", "--variant", variant, "example.tsv"});
    EXPECT_EQ(json.Out, ExampleJson(1, "example.tsv:1"));
    EXPECT_EQ(json.Err, "");
    EXPECT_EQ(json.Status, 0);
  }
  EXPECT_EQ(Gauss4({"example.tsv"}).Out, Gauss4({"--variant", "kivo-pro", "example.tsv"}).Out);
}

// stops.tsv: no usable pivot in column 2; a last pivot of exactly 0; a last
// pivot of 1e-300, which Ternova rejects and Kivo_Pro divides by.
TEST(Gauss4Test, StopsInEachVariant) {
  const std::string lastPivotZero =
      R"("eliminated":{"matrix":[["1","2","3","4"],["0","-2","-2","-4"],["0","0","-1","-1"],["0","0","0","0"]],"rightSide":["10","-8","-2","0"]},"input":"stops.tsv:6"})";
  const std::string lastPivotTiny =
      R"("eliminated":{"matrix":[["1","0","0","0"],["0","1","0","0"],["0","0","1","0"],["0","0","0","1E-300"]],"rightSide":["1","1","1","10000000000"]},"input":"stops.tsv:11"})";
  struct TCase {
    const char* Variant;
    std::string Out;
    int Status;
  };
  const TCase cases[] = {
      {.Variant = "kivo-pro",
       .Out =
           R"({"system":1,"outcome":"stopped","stage":"elimination","input":"stops.tsv:1"})"
           "\n"
           R"({"system":2,"outcome":"stopped","stage":"back-substitution",)" +
           lastPivotZero + "\n" +
           R"({"system":3,"outcome":"error","stage":"back-substitution","message":"Floating point overflow.",)" +
           lastPivotTiny + "\n",
       .Status = 1},
      {.Variant = "ternova",
       .Out =
           R"({"system":1,"outcome":"stopped","stage":"elimination","message":"Neumim resit","input":"stops.tsv:1"})"
           "\n"
           R"({"system":2,"outcome":"stopped","stage":"back-substitution","message":"Neumim resit",)" +
           lastPivotZero + "\n" +
           R"({"system":3,"outcome":"stopped","stage":"back-substitution","message":"Neumim resit",)" +
           lastPivotTiny + "\n",
       .Status = 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Variant);
    const TProcessResult result = Gauss4({"--json", "--variant", c.Variant, "stops.tsv"});
    EXPECT_EQ(result.Out, c.Out);
    EXPECT_EQ(result.Err, "");
    EXPECT_EQ(result.Status, c.Status);
  }
}

TEST(Gauss4Test, StopsAsReport) {
  const TProcessResult result = Gauss4({"--variant", "ternova", "stops.tsv"});
  EXPECT_EQ(result.Out,
            "System 1 (stops.tsv:1): stopped at elimination\n"
            "  Neumim resit\n"
            "\n"
            "System 2 (stops.tsv:6): stopped at back-substitution\n"
            "  Neumim resit\n"
            "Soustava po eliminaci\n"
            "  1   2   3   4 | 10\n"
            "  0  -2  -2  -4 | -8\n"
            "  0   0  -1  -1 | -2\n"
            "  0   0   0   0 |  0\n"
            "\n"
            "System 3 (stops.tsv:11): stopped at back-substitution\n"
            "  Neumim resit\n"
            "Soustava po eliminaci\n"
            "  1  0  0       0 |           1\n"
            "  0  1  0       0 |           1\n"
            "  0  0  1       0 |           1\n"
            "  0  0  0  1E-300 | 10000000000\n"
            "\n");
  EXPECT_EQ(result.Status, 0);
}

// errors.tsv has CRLF line ends. Its systems: an empty cell; "abc"; a bad
// right side of equation 1 before a bad coefficient of equation 2; " 1,5 "
// under the full stop; 1e400; an overflow in the elimination; one in the
// determinant.
TEST(Gauss4Test, ErrorOfEachKind) {
  const TProcessResult result = Gauss4({"--json", "errors.tsv"});
  EXPECT_EQ(
      result.Out,
      R"json({"system":1,"outcome":"error","stage":"input","message":"'' is not a valid floating point value.","input":"errors.tsv:1"}
{"system":2,"outcome":"error","stage":"input","message":"'abc' is not a valid floating point value.","input":"errors.tsv:6"}
{"system":3,"outcome":"error","stage":"input","message":"'x' is not a valid floating point value.","input":"errors.tsv:11"}
{"system":4,"outcome":"error","stage":"input","message":"' 1,5 ' is not a valid floating point value.","hint":"with --separator , this cell reads as a number (the decimal separator here is \".\")","input":"errors.tsv:16"}
{"system":5,"outcome":"error","stage":"input","message":"Floating point overflow.","input":"errors.tsv:21"}
{"system":6,"outcome":"error","stage":"elimination","message":"Floating point overflow.","input":"errors.tsv:26"}
{"system":7,"outcome":"error","stage":"determinant","message":"Floating point overflow.","eliminated":{"matrix":[["1E100","0","0","0"],["0","1E100","0","0"],["0","0","1E100","0"],["0","0","0","1E100"]],"rightSide":["1E100","1E100","1E100","1E100"]},"solution":["1","1","1","1"],"input":"errors.tsv:31"}
)json");
  EXPECT_EQ(result.Err, "");
  EXPECT_EQ(result.Status, 1);

  const TProcessResult text = Gauss4({"errors.tsv"});
  EXPECT_EQ(text.Out,
            "System 1 (errors.tsv:1): error at input\n"
            "  '' is not a valid floating point value.\n"
            "\n"
            "System 2 (errors.tsv:6): error at input\n"
            "  'abc' is not a valid floating point value.\n"
            "\n"
            "System 3 (errors.tsv:11): error at input\n"
            "  'x' is not a valid floating point value.\n"
            "\n"
            "System 4 (errors.tsv:16): error at input\n"
            "  ' 1,5 ' is not a valid floating point value.\n"
            "  hint: with --separator , this cell reads as a number (the decimal separator here "
            "is \".\")\n"
            "\n"
            "System 5 (errors.tsv:21): error at input\n"
            "  Floating point overflow.\n"
            "\n"
            "System 6 (errors.tsv:26): error at elimination\n"
            "  Floating point overflow.\n"
            "\n"
            "System 7 (errors.tsv:31): error at determinant\n"
            "  Floating point overflow.\n"
            "Soustava po eliminaci\n"
            "  1E100      0      0      0 | 1E100\n"
            "      0  1E100      0      0 | 1E100\n"
            "      0      0  1E100      0 | 1E100\n"
            "      0      0      0  1E100 | 1E100\n"
            "Řešení\n"
            "  1\n"
            "  1\n"
            "  1\n"
            "  1\n"
            "\n");
  EXPECT_EQ(text.Status, 1);
}

// A cell of 4059 characters no longer fits the conversion message; the error
// box still adds its full stop to the message that replaces it.
// The exit status is 1 when any system of the run ended in an error, wherever
// it came: a later system that completes or stops does not make it 0 again,
// in one input or across files.
TEST(Gauss4Test, ExitStatusRemembersAnyErrorOfTheRun) {
  using gauss::testing::TsvLines;
  const std::string ok = TsvLines(gauss::testing::kExampleSystem) + "\n";
  const std::string error = TsvLines(gauss::testing::kBadRightSideFirst) + "\n";
  const std::string stop = TsvLines(gauss::testing::kNoPivotInColumnTwo) + "\n";
  struct TCase {
    std::vector<std::string> Args;
    std::string Input;
    int Status;
  };
  const TCase cases[] = {
      {{}, ok, 0},
      {{}, ok + stop + ok, 0},
      {{}, error, 1},
      {{}, error + ok, 1},
      {{}, ok + error + ok + ok, 1},
      {{}, error + stop, 1},
      {{"--variant", "ternova"}, error + stop + ok, 1},
      {{"-", "example.tsv"}, error, 1},
      {{"example.tsv", "-", "example.tsv"}, error, 1},
      {{"errors.tsv", "example.tsv"}, "", 1},
  };
  for (const TCase& c : cases) {
    std::string trace;
    for (const std::string& arg : c.Args)
      trace += arg + " ";
    SCOPED_TRACE(trace + "input of " + std::to_string(c.Input.size()) + " bytes");
    std::vector<std::string> args = c.Args;
    args.insert(args.begin(), "--json");
    EXPECT_EQ(Gauss4(args, c.Input).Status, c.Status);
  }
}

TEST(Gauss4Test, OverlongCellGetsTheShortMessage) {
  struct TCase {
    std::size_t Length;
    std::string Message;
  };
  const TCase cases[] = {
      {4058, "'" + std::string(4058, 'x') + "' is not a valid floating point value."},
      {4059, "Format result longer than 4096 characters."},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Length);
    std::string input = std::string(c.Length, 'x') + "\t1\t1\t1\t1\n";
    for (int i = 0; i < 3; ++i)
      input += "1\t1\t1\t1\t1\n";
    const TProcessResult result = Gauss4({"--json"}, input);
    EXPECT_EQ(result.Out, R"({"system":1,"outcome":"error","stage":"input","message":")" +
                              c.Message + R"(","input":"<stdin>:1"})" + "\n");
    EXPECT_EQ(result.Status, 1);
  }
}

// Input that cannot be read as systems: the systems before it are printed,
// the fault is named by file and line, and the status is 2.
TEST(Gauss4Test, BadInputStopsWithFileAndLine) {
  struct TCase {
    std::vector<std::string> Args;
    std::string Out;
    std::string Err;
  };
  const TCase cases[] = {
      {{"malformed.tsv"},
       ExampleJson(1, "malformed.tsv:1"),
       "gauss4: malformed.tsv:7: expected 5 tab-separated cells, found 3\n"},
      {{"incomplete.tsv"},
       ExampleJson(1, "incomplete.tsv:1"),
       "gauss4: incomplete.tsv:7: incomplete system: the input ends after 2 of its 4 "
       "equations\n"},
      {{"invalid-utf8.tsv"},
       ExampleJson(1, "invalid-utf8.tsv:1"),
       "gauss4: invalid-utf8.tsv:7: invalid UTF-8 (byte 0xFF at column 5)\n"},
      // The numbering goes on across files, and a bad file ends the whole run.
      {{"example.tsv", "missing.tsv", "example.tsv"},
       ExampleJson(1, "example.tsv:1"),
       "gauss4: missing.tsv: cannot open: No such file or directory\n"},
      {{"example.tsv", "."},
       ExampleJson(1, "example.tsv:1"),
       "gauss4: .:1: cannot read: Is a directory\n"},
      {{"example.tsv", "malformed.tsv"},
       ExampleJson(1, "example.tsv:1") + ExampleJson(2, "malformed.tsv:1"),
       "gauss4: malformed.tsv:7: expected 5 tab-separated cells, found 3\n"},
  };
  for (const TCase& c : cases) {
    std::vector<std::string> args = c.Args;
    args.insert(args.begin(), "--json");
    SCOPED_TRACE(::testing::PrintToString(args));
    const TProcessResult result = Gauss4(args);
    EXPECT_EQ(result.Out, c.Out);
    EXPECT_EQ(result.Err, c.Err);
    EXPECT_EQ(result.Status, 2);
  }
}

TEST(Gauss4Test, BadInputAlsoStopsTheReport) {
  const TProcessResult result = Gauss4({"malformed.tsv"});
  EXPECT_EQ(result.Out, "System 1 (malformed.tsv:1): completed\n" + kExampleText);
  EXPECT_EQ(result.Err, "gauss4: malformed.tsv:7: expected 5 tab-separated cells, found 3\n");
  EXPECT_EQ(result.Status, 2);
}

TEST(Gauss4Test, StandardInputWithoutFilesAndForDash) {
  const std::string example = Fixture("example.tsv");
  EXPECT_EQ(Gauss4({"--json"}, example).Out, ExampleJson(1, "<stdin>:1"));
  EXPECT_EQ(Gauss4({}, example).Out, "System 1 (<stdin>:1): completed\n" + kExampleText);

  const TProcessResult mixed =
      Gauss4({"--json", "example.tsv", "-", "example.tsv"}, "\n\n" + example + "\n" + example);
  // Standard input: two empty lines, the example (lines 3 to 6), one more
  // empty line, the example again (lines 8 to 11).
  EXPECT_EQ(mixed.Out, ExampleJson(1, "example.tsv:1") + ExampleJson(2, "<stdin>:3") +
                           ExampleJson(3, "<stdin>:8") + ExampleJson(4, "example.tsv:1"));
  EXPECT_EQ(mixed.Status, 0);

  const TProcessResult broken = Gauss4({"--json", "-"}, example + "1\t2\n");
  EXPECT_EQ(broken.Out, ExampleJson(1, "<stdin>:1"));
  EXPECT_EQ(broken.Err, "gauss4: <stdin>:5: expected 5 tab-separated cells, found 2\n");
  EXPECT_EQ(broken.Status, 2);
}

// comma.tsv is written with ",": diagonal 0,5 0,25 2 4, right sides 1 1 1 1,5.
TEST(Gauss4Test, BothSeparators) {
  const std::string commaResult =
      R"({"system":1,"outcome":"completed","eliminated":{"matrix":[["0,5","0","0","0"],["0","0,25","0","0"],["0","0","2","0"],["0","0","0","4"]],"rightSide":["1","1","1","1,5"]},"solution":["2","4","0,5","0,375"],"determinant":"1","input":"comma.tsv:1"})"
      "\n";
  const std::string commaRejected =
      R"json({"system":1,"outcome":"error","stage":"input","message":"'0,5' is not a valid floating point value.","hint":"with --separator , this cell reads as a number (the decimal separator here is \".\")","input":"comma.tsv:1"})json"
      "\n";
  const char* locales = gauss::testing::kTestLocales;
  const TEnvironment czech = {{"LANG", "cs_CZ.UTF-8"}, {"LOCPATH", locales}};
  const TEnvironment pashto = {{"LC_NUMERIC", "ps_AF.UTF-8"}, {"LOCPATH", locales}};
  struct TCase {
    const char* Name;
    std::vector<std::string> Args;
    TEnvironment Environment;
    std::string Out;
    int Status;
  };
  const TCase cases[] = {
      {"CommaGiven", {"--separator", ",", "comma.tsv"}, {{"LC_ALL", "C"}}, commaResult, 0},
      {"FullStopOfTheCLocale", {"comma.tsv"}, {{"LC_ALL", "C"}}, commaRejected, 1},
      {"CommaOfTheCzechLocale", {"comma.tsv"}, czech, commaResult, 0},
      {"FullStopGivenOverTheLocale", {"--separator", ".", "comma.tsv"}, czech, commaRejected, 1},
      {"FullStopGiven",
       {"--separator", ".", "example.tsv"},
       czech,
       ExampleJson(1, "example.tsv:1"),
       0},
      {"TwoByteSeparatorOfTheLocale",
       {"-"},
       pashto,
       R"({"system":1,"outcome":"completed","eliminated":{"matrix":[["0٫5","0","0","0"],["0","1","0","0"],["0","0","1","0"],["0","0","0","1"]],"rightSide":["1","1","1","1"]},"solution":["2","1","1","1"],"determinant":"0٫5","input":"<stdin>:1"})"
       "\n",
       0},
  };
  const std::string pashtoInput = "0٫5\t0\t0\t0\t1\n0\t1\t0\t0\t1\n0\t0\t1\t0\t1\n0\t0\t0\t1\t1\n";
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    std::vector<std::string> args = c.Args;
    args.insert(args.begin(), "--json");
    const TProcessResult result = Gauss4(args, pashtoInput, c.Environment);
    EXPECT_EQ(result.Out, c.Out);
    EXPECT_EQ(result.Err, "");
    EXPECT_EQ(result.Status, c.Status);
  }
}

TEST(Gauss4Test, UsageErrors) {
  struct TCase {
    std::vector<std::string> Args;
    std::string FirstLine;
  };
  const TCase cases[] = {
      {{"--separator", "", "example.tsv"}, "gauss4: --separator: must be exactly one character"},
      {{"--separator", ",.", "example.tsv"}, "gauss4: --separator: must be exactly one character"},
      {{"--separator", "\xC3", "example.tsv"},
       "gauss4: --separator: must be exactly one character"},
      {{"--variant", "kivo", "example.tsv"}, "gauss4: --variant: kivo not in {kivo-pro,ternova}"},
      {{"--color", "example.tsv"}, "gauss4: The following argument was not expected: --color"},
      // A separator that a number already uses, or that cannot be seen.
      {{"--separator", "5", "example.tsv"},
       "gauss4: --separator: a digit cannot be the decimal separator"},
      {{"--separator", "E", "example.tsv"},
       "gauss4: --separator: 'e' and 'E' begin the exponent and cannot be the decimal separator"},
      {{"--separator", "-", "example.tsv"},
       "gauss4: --separator: a sign cannot be the decimal separator"},
      {{"--separator", "\t", "example.tsv"},
       "gauss4: --separator: white space cannot be the decimal separator"},
      {{"--separator", "\x1B", "example.tsv"},
       "gauss4: --separator: a control character cannot be the decimal separator"},
      {{"--delimiter", ",", "--separator", ",", "example.tsv"},
       "gauss4: --separator: the CSV delimiter ',' cannot also be the decimal separator"},
      {{"--delimiter", "|", "example.tsv"}, "gauss4: --delimiter: | not in {;,,}"},
      {{"--input", "xls", "example.tsv"}, "gauss4: --input: xls not in {auto,tsv,csv}"},
      {{"--jobs", "0", "example.tsv"}, "gauss4: --jobs: Value 0 not in range 1 to 1024"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.Args));
    const TProcessResult result = Gauss4(c.Args);
    EXPECT_EQ(result.Out, "");
    EXPECT_EQ(result.Err, c.FirstLine + "\nRun 'gauss4 --help' for more information.\n");
    EXPECT_EQ(result.Status, 2);
  }
}

// generate and check take the separator on the same terms as gauss4: one
// that a number already uses, or that cannot be seen, is a usage error with
// its reason, before anything is written or read.
TEST(Gauss4Test, GenerateAndCheckRefuseWhatGauss4Refuses) {
  const std::string digit = "a digit cannot be the decimal separator";
  const std::string exponent = "'e' and 'E' begin the exponent and cannot be the decimal separator";
  const std::string sign = "a sign cannot be the decimal separator";
  const std::string space = "white space cannot be the decimal separator";
  const std::string control = "a control character cannot be the decimal separator";
  const std::string invisible = "an invisible or format character cannot be the decimal separator";
  const std::pair<std::string, std::string> cases[] = {
      {"\u200B", invisible}, {"\uFEFF", invisible}, {"\u00AD", invisible}, {"\u202E", invisible},
      {"0", digit},          {"9", digit},          {"e", exponent},       {"E", exponent},
      {"+", sign},           {"-", sign},           {"\t", space},         {" ", space},
      {"\n", space},         {"\u00A0", space},     {"\u2009", space},     {"\u3000", space},
      {"\u0085", space},     {"\x1B", control},     {"\x7F", control},     {"\u009B", control},
      {"\x01", control},     {"5", digit},          {"\u202F", space},     {"\u2028", space},
  };
  const std::vector<std::vector<std::string>> commands = {
      {"generate", "--solution", "decimal", "--count", "1"}, {"check", "example.tsv"}};
  for (const std::vector<std::string>& command : commands) {
    for (const auto& [separator, reason] : cases) {
      SCOPED_TRACE(command[0] + " --separator " + ::testing::PrintToString(separator));
      std::vector<std::string> args = command;
      args.insert(args.begin() + 1, {"--separator", separator});
      const TProcessResult result = Gauss4(args);
      EXPECT_EQ(result.Out, "");
      EXPECT_EQ(result.Err,
                "gauss4: --separator: " + reason + "\nRun 'gauss4 --help' for more information.\n");
      EXPECT_EQ(result.Status, 2);
    }
  }
  // What is not refused is written as given: the comma, and a separator of
  // two bytes (U+066B), in a decimal that generate writes.
  for (const std::string separator : {",", "\u066B"}) {
    SCOPED_TRACE(separator);
    const TProcessResult result =
        Gauss4({"generate", "--separator", separator, "--solution", "decimal", "--count", "5"});
    EXPECT_EQ(result.Status, 0);
    EXPECT_EQ(result.Err, "");
    EXPECT_NE(result.Out.find(separator), std::string::npos);
  }
}

// generate and check warn of a missing locale as gauss4 does, under their own
// names, and not when the separator is given.
TEST(Gauss4Test, GenerateAndCheckSayAMissingLocale) {
  const std::string warning =
      ": warning: the locale \"cs_XX.UTF-8\" (LANG) is not installed; the decimal separator is "
      "\".\" (give another with --separator)\n";
  const TEnvironment missing = {{"LANG", "cs_XX.UTF-8"}};
  const std::vector<std::string> generate = {"generate", "--count", "2", "--seed", "5"};
  const TProcessResult warned = Gauss4(generate, "", missing);
  EXPECT_EQ(warned.Err, "gauss4 generate" + warning);
  EXPECT_EQ(warned.Status, 0);
  EXPECT_EQ(warned.Out, Gauss4(generate).Out);
  std::vector<std::string> given = generate;
  given.insert(given.end(), {"--separator", "."});
  EXPECT_EQ(Gauss4(given, "", missing).Err, "");

  // An empty work: the warning, then the checker's own message.
  const TProcessResult checked = Gauss4({"check", "-"}, "\n", missing);
  EXPECT_EQ(checked.Err.substr(0, std::string("gauss4 check" + warning).size()),
            "gauss4 check" + warning);
  EXPECT_EQ(checked.Status, 2);
  const TProcessResult checkedWithSeparator =
      Gauss4({"check", "--separator", ",", "-"}, "\n", missing);
  EXPECT_EQ(checkedWithSeparator.Err.find("warning"), std::string::npos);
  EXPECT_EQ(checkedWithSeparator.Status, 2);
}

// --seed takes 0 to 2^64 - 1 exactly as written, so that the sheet's footer
// names the seed the teacher gave; anything else is a usage error, not
// another seed (2^64 and larger, signs, spaces, an empty text).
TEST(Gauss4Test, GenerateTakesEverySeedOfSixtyFourBitsAndNothingElse) {
  const std::string largest = "18446744073709551615";
  for (const std::string& seed : {std::string("0"), std::string("7"), largest}) {
    SCOPED_TRACE(seed);
    const TProcessResult sheet = Gauss4({"generate", "--count", "1", "--sheet", "--seed", seed});
    EXPECT_EQ(sheet.Status, 0);
    EXPECT_NE(sheet.Out.find("--seed " + seed + " --count 1 "), std::string::npos);
  }
  // Leading zeros name the same seed.
  EXPECT_EQ(Gauss4({"generate", "--count", "3", "--seed", "007"}).Out,
            Gauss4({"generate", "--count", "3", "--seed", "7"}).Out);
  EXPECT_NE(Gauss4({"generate", "--count", "3", "--seed", largest}).Out,
            Gauss4({"generate", "--count", "3", "--seed", "18446744073709551614"}).Out);
  for (const char* seed : {"18446744073709551616", "99999999999999999999999", "-1", "", " 5", "5 ",
                           "+5", "1e3", "0x10", "5.0"}) {
    SCOPED_TRACE(seed);
    const TProcessResult result = Gauss4({"generate", "--count", "1", "--seed", seed});
    EXPECT_EQ(result.Out, "");
    EXPECT_EQ(result.Err,
              "gauss4: --seed: must be a whole number from 0 to 18446744073709551615\n"
              "Run 'gauss4 --help' for more information.\n");
    EXPECT_EQ(result.Status, 2);
  }
}

// A locale that is named but not installed leaves the full stop, and says so
// once; the systems are run as usual.
TEST(Gauss4Test, AMissingLocaleIsSaid) {
  struct TCase {
    TEnvironment Environment;
    std::vector<std::string> Args;
    std::string Err;
  };
  const TCase cases[] = {
      {{{"LANG", "cs_XX.UTF-8"}},
       {"example.tsv"},
       "gauss4: warning: the locale \"cs_XX.UTF-8\" (LANG) is not installed; the decimal "
       "separator is \".\" (give another with --separator)\n"},
      {{{"LC_NUMERIC", "de_XX\x1B[2J"}, {"LANG", "C"}},
       {"example.tsv"},
       "gauss4: warning: the locale \"de_XX\u241B[2J\" (LC_NUMERIC) is not installed; the "
       "decimal separator is \".\" (give another with --separator)\n"},
      {{{"LANG", "cs_XX.UTF-8"}}, {"--separator", ".", "example.tsv"}, ""},
      {{{"LC_ALL", "C"}, {"LANG", "cs_XX.UTF-8"}}, {"example.tsv"}, ""},
      {{}, {"example.tsv"}, ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Err);
    std::vector<std::string> args = c.Args;
    args.insert(args.begin(), "--json");
    const TProcessResult result = Gauss4(args, "", c.Environment);
    EXPECT_EQ(result.Out, ExampleJson(1, "example.tsv:1"));
    EXPECT_EQ(result.Err, c.Err);
    EXPECT_EQ(result.Status, 0);
  }
}

// The same bytes from one thread and from several, up to a bad line.
TEST(Gauss4Test, JobsDoNotChangeTheOutput) {
#ifdef GAUSS_TESTS_WITHOUT_THREADS
  GTEST_SKIP() << "no threads under qemu-user; the native builds compare the jobs";
#endif
  std::string input;
  for (int i = 0; i < 700; ++i)
    input += Fixture(i % 3 == 0 ? "stops.tsv" : i % 3 == 1 ? "errors.tsv" : "example.tsv") + "\n";
  input += "1\t2\n";
  for (const char* format : {"--json", "--variant=ternova"}) {
    SCOPED_TRACE(format);
    const TProcessResult one = Gauss4({format, "--jobs", "1"}, input);
    EXPECT_EQ(one.Status, 2);
    EXPECT_NE(one.Err.find("<stdin>:"), std::string::npos);
    for (const char* jobs : {"3", "8"}) {
      const TProcessResult many = Gauss4({format, "--jobs", jobs}, input);
      EXPECT_EQ(many.Out, one.Out);
      EXPECT_EQ(many.Err, one.Err);
      EXPECT_EQ(many.Status, one.Status);
    }
  }
}

// Output that cannot be written is no success, whatever the systems gave, and
// has a status of its own.
TEST(Gauss4Test, AFullDiskIsReported) {
  for (const char* file : {"example.tsv", "errors.tsv"}) {
    SCOPED_TRACE(file);
    const TProcessResult result = Gauss4({file}, "", {{"LC_ALL", "C"}}, "/dev/full");
    EXPECT_EQ(result.Err, "gauss4: cannot write the output: No space left on device\n");
    EXPECT_EQ(result.Status, 3);
  }
}

// gauss4 writing into a pipe whose reader has gone, as "gauss4 big.tsv | head
// -1" when head has its line: the status and what went to standard error.
std::pair<int, std::string> IntoClosedPipe(std::vector<std::string> args) {
  int toReader[2];
  EXPECT_EQ(::pipe(toReader), 0);
  ::close(toReader[0]);
  char errPath[] = "/tmp/gauss4_test_err_XXXXXX";
  const int errFd = ::mkstemp(errPath);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, toReader[1], 1);
  posix_spawn_file_actions_adddup2(&actions, errFd, 2);
  posix_spawn_file_actions_addclose(&actions, toReader[1]);
  posix_spawn_file_actions_addclose(&actions, errFd);
  args.insert(args.begin(), Gauss4Path());
  std::vector<char*> argv = Pointers(args);
  std::vector<std::string> envTexts = ChildEnvironment({{"LC_ALL", "C"}});
  std::vector<char*> envp = Pointers(envTexts);
  pid_t pid = 0;
  EXPECT_EQ(posix_spawn(&pid, Gauss4Path(), &actions, nullptr, argv.data(), envp.data()), 0);
  posix_spawn_file_actions_destroy(&actions);
  ::close(toReader[1]);
  ::close(errFd);
  int status = 0;
  ::waitpid(pid, &status, 0);
  std::string err = ReadWhole(errPath);
  std::remove(errPath);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), err};
}

// A closed pipe ends the run quietly with the status of a failed write, 3,
// not by the signal (141), for the report, JSON, a sheet, generate, the help
// and the version.
TEST(Gauss4Test, AClosedPipeEndsQuietlyWithStatusThree) {
#ifdef GAUSS_TESTS_WITHOUT_THREADS
  const std::string severalJobs = "1";  // no threads under qemu-user
#else
  const std::string severalJobs = "3";
#endif
  const std::string many = ::testing::TempDir() + "/many.tsv";
  {
    std::ofstream out(many);
    const std::string example = Fixture("example.tsv");
    for (int i = 0; i < 20000; ++i)
      out << example << '\n';
  }
  for (const std::vector<std::string>& args :
       std::vector<std::vector<std::string>>{{many},
                                             {"--json", "--jobs", "1", many},
                                             {"--csv", "--jobs", severalJobs, many},
                                             {"generate", "--count", "20000"},
                                             {"--help"},
                                             {"-V"}}) {
    SCOPED_TRACE(::testing::PrintToString(args));
    const auto [status, err] = IntoClosedPipe(args);
    EXPECT_EQ(status, 3);
    EXPECT_EQ(err, "");
  }
}

TEST(Gauss4Test, ShortVersionAndAReadableOptionList) {
  EXPECT_EQ(Gauss4({"-V"}).Out, Gauss4({"--version"}).Out);
  EXPECT_EQ(Gauss4({"-V"}).Status, 0);
  const std::string full = Gauss4({"--help"}).Out;
  // The option list and the subcommands: no validator's set of values
  // ("{;,,}") and nothing CLI11 adds for the reader of a program
  // ("Excludes:"), and every line within 79 columns.
  const std::size_t options = full.find("Options:");
  const std::size_t input = full.find("\nInput:");
  ASSERT_NE(options, std::string::npos);
  ASSERT_NE(input, std::string::npos);
  const std::string help = full.substr(options, input - options);
  EXPECT_NE(help.find("--delimiter CHAR "), std::string::npos);
  EXPECT_EQ(help.find('{'), std::string::npos);
  EXPECT_EQ(help.find("Excludes"), std::string::npos);
  std::istringstream lines(help);
  std::string line;
  while (std::getline(lines, line)) {
    std::size_t columns = 0;
    for (const char c : line)
      if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++columns;
    EXPECT_LE(columns, 79u) << line;
  }
}

// The sheet: a header row and one row per system, by hand from the
// example's report; with the comma, ';' between the cells.
TEST(Gauss4Test, CsvRowsForASpreadsheet) {
  const std::string header = "system,input,outcome,stage,message,hint,x1,x2,x3,x4,determinant\n";
  EXPECT_EQ(Gauss4({"--csv", "example.tsv", "stops.tsv"}).Out,
            header +
                "1,example.tsv:1,completed,,,,1,-1,2,3,125\n"
                "2,stops.tsv:1,stopped,elimination,,,,,,,\n"
                "3,stops.tsv:6,stopped,back-substitution,,,,,,,\n"
                "4,stops.tsv:11,error,back-substitution,Floating point overflow.,,,,,,\n");
  const TProcessResult czech = Gauss4({"--csv", "--separator", ",", "comma.tsv", "errors.tsv"});
  EXPECT_EQ(czech.Status, 1);
  std::istringstream rows(czech.Out);
  std::string row;
  std::getline(rows, row);
  EXPECT_EQ(row, "system;input;outcome;stage;message;hint;x1;x2;x3;x4;determinant");
  std::getline(rows, row);
  EXPECT_EQ(row, "1;comma.tsv:1;completed;;;;2;4;0,5;0,375;1");
  std::getline(rows, row);
  EXPECT_EQ(row, "2;errors.tsv:1;error;input;'' is not a valid floating point value.;;;;;;");
}

// generate's CSV for a Czech spreadsheet: the TSV's cells with ';' between
// them, nothing quoted; with ',' between them a decimal comma is quoted. Both
// read back as the same systems.
TEST(Gauss4Test, GenerateWritesCsvWithEitherDelimiter) {
  const std::vector<std::string> options = {"generate",   "--seed",  "7",           "--count", "4",
                                            "--solution", "decimal", "--separator", ","};
  const auto generate = [&options](std::vector<std::string> more) {
    std::vector<std::string> args = options;
    args.insert(args.end(), more.begin(), more.end());
    return Gauss4(args).Out;
  };
  const std::string tsv = generate({});
  std::string semicolons, commas;
  std::istringstream lines(tsv);
  std::string line;
  while (std::getline(lines, line)) {
    std::string cell;
    std::istringstream cells(line);
    bool first = true;
    while (std::getline(cells, cell, '\t')) {
      semicolons += (first ? "" : ";") + cell;
      commas +=
          (first ? "" : ",") + (cell.find(',') == std::string::npos ? cell : "\"" + cell + "\"");
      first = false;
    }
    semicolons += '\n';
    commas += '\n';
  }
  ASSERT_NE(tsv.find(','), std::string::npos) << "decimal systems with a decimal comma";
  EXPECT_EQ(generate({"--output", "csv", "--delimiter", ";"}), semicolons);
  EXPECT_EQ(generate({"--output", "csv"}), commas);
  EXPECT_EQ(generate({"--output", "csv", "--delimiter", ","}), commas);
  // Under the C locale, the CSV says its decimal comma: the same results as
  // the TSV read with --separator ,.
  const std::string fromTsv = Gauss4({"--json", "--separator", ","}, tsv).Out;
  EXPECT_EQ(Gauss4({"--json"}, semicolons, {{"LC_ALL", "C"}}).Out, fromTsv);
  EXPECT_EQ(Gauss4({"--json"}, commas, {{"LC_ALL", "C"}}).Out, fromTsv);
  // A decimal separator ';' between ','s: the cells holding it are quoted,
  // so that gauss4 does not take the ';' for the file's delimiter.
  std::vector<std::string> semicolonOptions = options;
  semicolonOptions.back() = ";";
  const std::string semicolonTsv = Gauss4(semicolonOptions).Out;
  ASSERT_NE(semicolonTsv.find(';'), std::string::npos) << "decimal systems with a decimal ';'";
  std::string quotedSemicolons;
  {
    std::istringstream tsvLines(semicolonTsv);
    while (std::getline(tsvLines, line)) {
      std::string cell;
      std::istringstream cells(line);
      bool first = true;
      while (std::getline(cells, cell, '\t')) {
        quotedSemicolons +=
            (first ? "" : ",") + (cell.find(';') == std::string::npos ? cell : "\"" + cell + "\"");
        first = false;
      }
      quotedSemicolons += '\n';
    }
  }
  semicolonOptions.insert(semicolonOptions.end(), {"--output", "csv"});
  EXPECT_EQ(Gauss4(semicolonOptions).Out, quotedSemicolons);
  const TProcessResult readBack = Gauss4({"--json", "--separator", ";"}, quotedSemicolons);
  EXPECT_EQ(readBack.Status, 0) << readBack.Err;
  EXPECT_EQ(readBack.Out, Gauss4({"--json", "--separator", ";"}, semicolonTsv).Out);
  const TProcessResult clash =
      Gauss4({"generate", "--output", "csv", "--delimiter", ";", "--separator", ";"});
  EXPECT_EQ(clash.Status, 2);
  EXPECT_EQ(clash.Err,
            "gauss4 generate: the CSV delimiter ';' cannot also be the decimal separator\n");
}

// The example system as a student's work, worked out right.
const std::string kExampleWork =
    "-1\t1\t3\t2\t10\n3\t2\t1\t-1\t0\n2\t3\t-1\t1\t0\n1\t-1\t2\t3\t15\n\n"
    "-1\t1\t3\t2\t10\n0\t5\t10\t5\t30\n0\t5\t5\t5\t20\n0\t0\t5\t5\t25\n\n"
    "-1\t1\t3\t2\t10\n0\t5\t10\t5\t30\n0\t0\t-5\t0\t-10\n0\t0\t5\t5\t25\n\n"
    "-1\t1\t3\t2\t10\n0\t5\t10\t5\t30\n0\t0\t-5\t0\t-10\n0\t0\t0\t5\t15\n\n"
    "1\t-1\t2\t3\n\n125\n";

// One table of exit statuses for every command: output that cannot be
// written is 3 with the reason, for the run, generate, check, the help and
// the version alike (each writes something, so each meets the full disk).
TEST(Gauss4Test, EveryCommandsFailedWriteIsStatusThreeWithItsReason) {
  const std::string reason = "cannot write the output: No space left on device\n";
  struct TCase {
    std::vector<std::string> Args;
    std::string Input;
    std::string Err;
  };
  const TCase cases[] = {
      {{"example.tsv"}, "", "gauss4: " + reason},
      {{"--json", "-"}, Fixture("example.tsv"), "gauss4: " + reason},
      {{"--html", "example.tsv"}, "", "gauss4: " + reason},
      {{"--help"}, "", "gauss4: " + reason},
      {{"--version"}, "", "gauss4: " + reason},
      {{"generate", "--help"}, "", "gauss4: " + reason},
      {{"check", "--help"}, "", "gauss4: " + reason},
      {{"generate", "--count", "3"}, "", "gauss4 generate: " + reason},
      {{"generate", "--count", "3", "--output", "csv"}, "", "gauss4 generate: " + reason},
      {{"generate", "--count", "3", "--sheet"}, "", "gauss4 generate: " + reason},
      {{"generate", "--count", "3", "--key"}, "", "gauss4 generate: " + reason},
      {{"check", "-"}, kExampleWork, "gauss4 check: " + reason},
      {{"check", "--json", "-"}, kExampleWork, "gauss4 check: " + reason},
      {{"check", "--html", "-"}, kExampleWork, "gauss4 check: " + reason},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.Args));
    // What the command writes when it can: something, with status 0.
    const TProcessResult written = Gauss4(c.Args, c.Input);
    EXPECT_EQ(written.Status, 0);
    EXPECT_FALSE(written.Out.empty());
    const TProcessResult full = Gauss4(c.Args, c.Input, {{"LC_ALL", "C"}}, "/dev/full");
    EXPECT_EQ(full.Err, c.Err);
    EXPECT_EQ(full.Status, 3);
  }
}

// Memory that runs out is status 4 and "gauss4: out of memory" in every
// command, never an abort: each runs under address-space limits from the
// smallest under which the loader maps gauss4 at all (below it the loader
// itself fails with 127) up to plenty, and ends either as it does without a
// limit or with status 4 and that message alone (on standard error, after a
// notice of fewer threads where the run has them). The smallest limits make
// each run out, the first even before the command has begun.
TEST(Gauss4Test, EveryCommandThatRunsOutOfMemorySaysSoWithStatusFour) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  GTEST_SKIP() << "the sanitizers reserve more address space than any limit here leaves";
#elif defined(GAUSS_TESTS_UNDER_EMULATOR)
  GTEST_SKIP() << "an address-space limit bounds qemu-user's own process, not gauss4's memory";
#else
  // The smallest limit under which the loader maps gauss4 and its libraries,
  // in steps of 256 KiB.
  long start = 0;
  for (long limit = 4096; limit <= 262144 && start == 0; limit += 256)
    if (Gauss4({"--version"}, "", {{"LC_ALL", "C"}}, nullptr, limit).Status != 127) start = limit;
  ASSERT_NE(start, 0) << "gauss4 is not loaded under 256 MiB";
  // A system of the longest cells the exact reference reads: 4930 digits
  // after the separator (its page holds the rationals' texts too).
  std::string hostile;
  for (int row = 0; row < 4; ++row) {
    for (int column = 0; column < 5; ++column) {
      hostile += column > 0 ? "\t0." : "0.";
      for (int d = 0; d < 4930; ++d)
        hostile += static_cast<char>('1' + (row * 7 + column * 3 + d * d) % 9);
    }
    hostile += '\n';
  }
  struct TCase {
    std::vector<std::string> Args;
    std::string Input;
  };
  const TCase cases[] = {
      {{"generate", "--count", "20000"}, ""},
      {{"generate", "--sheet", "--count", "20000"}, ""},
      {{"check", "-"}, kExampleWork + "#" + std::string(1000000, 'x') + "\n"},
      {{"--html", "-"}, hostile},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.Args));
    const TProcessResult free = Gauss4(c.Args, c.Input);
    bool ranOut = false;
    for (const long more : {0, 256, 512, 768, 1024, 1536, 2048, 3072, 4096, 8192, 16384, 32768}) {
      const long limit = start + more;
      SCOPED_TRACE(limit);
      const TProcessResult result = Gauss4(c.Args, c.Input, {{"LC_ALL", "C"}}, nullptr, limit);
      if (result.Status == 4) {
        ranOut = true;
        EXPECT_TRUE(result.Err.ends_with("gauss4: out of memory\n")) << result.Err;
        const std::string notice = result.Err.substr(0, result.Err.size() - 22);
        EXPECT_TRUE(notice.empty() || notice.starts_with("gauss4: warning: ")) << result.Err;
      } else {
        EXPECT_EQ(result.Status, free.Status) << result.Err;
        EXPECT_EQ(result.Out, free.Out);
      }
    }
    EXPECT_TRUE(ranOut) << "no limit made it run out";
  }
#endif
}

// The default job count runs wherever one job does: under an address-space
// limit gauss4 starts only the solving threads it has room for and says so
// once; the output is that of one job. The hardest case seen: 100 MiB, and every
// CPU's thread.
TEST(Gauss4Test, TheJobsFitAnAddressSpaceLimit) {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__) || \
    defined(GAUSS_TESTS_WITHOUT_THREADS)
  GTEST_SKIP() << "no address-space limit under the sanitizers, no threads under qemu-user";
#else
  std::string systems;
  for (int i = 0; i < 3000; ++i)
    systems += Fixture("example.tsv") + (i % 2 == 0 ? "\n" : "");
  const TProcessResult one = Gauss4({"--jobs", "1", "-"}, systems);
  ASSERT_EQ(one.Status, 0);
  for (const long limit : {102400L, 40960L, 24576L}) {
    SCOPED_TRACE(limit);
    EXPECT_EQ(Gauss4({"--jobs", "1", "-"}, systems, {{"LC_ALL", "C"}}, nullptr, limit).Out,
              one.Out);
    for (const char* jobs : {"15", "64"}) {
      const TProcessResult many =
          Gauss4({"--jobs", jobs, "-"}, systems, {{"LC_ALL", "C"}}, nullptr, limit);
      EXPECT_EQ(many.Status, 0) << many.Err;
      EXPECT_EQ(many.Out, one.Out);
      // At most one notice, and only of fewer threads.
      EXPECT_TRUE(many.Err.empty() || (many.Err.starts_with("gauss4: warning: ") &&
                                       many.Err.find('\n') == many.Err.size() - 1))
          << many.Err;
    }
  }
  EXPECT_EQ(Gauss4({"/dev/null"}, "", {{"LC_ALL", "C"}}, nullptr, 102400).Status, 0);
#endif
}

TEST(Gauss4Test, HelpExplainsTheInputWithAnExample) {
  const TProcessResult result = Gauss4({"--help"});
  EXPECT_EQ(result.Status, 0);
  EXPECT_EQ(result.Err, "");
  for (const char* part : {"Usage: gauss4 [OPTIONS] [FILE...]", "--variant", "kivo-pro or ternova",
                           "--separator", "--json", "four consecutive lines", "TAB characters",
                           "-1<TAB>1<TAB>3<TAB>2<TAB>10", "$ gauss4 --json example.tsv"}) {
    EXPECT_NE(result.Out.find(part), std::string::npos) << part;
  }
  // The help's example answer is what gauss4 really prints for it.
  EXPECT_NE(result.Out.find(ExampleJson(1, "example.tsv:1")), std::string::npos);
}

// The version is the project's, as the top-level CMakeLists.txt gives it.
TEST(Gauss4Test, VersionNamesTheProgramAndTheProjectVersion) {
  const TProcessResult result = Gauss4({"--version"});
  EXPECT_EQ(result.Status, 0);
  EXPECT_EQ(result.Err, "");
  EXPECT_EQ(result.Out, std::string("gauss4 ") + GAUSS_PROJECT_VERSION + "\n");
}

// A program feeding gauss4 through a pipe gets each answer before it sends
// the next system: gauss4 flushes whenever it waits for input.
// SIGINT and SIGTERM while gauss4 waits for more input on a pipe: it ends at
// once, on the last whole report, with 130 or 143 and says why; at one job
// and at several.
TEST(Gauss4Test, ASignalEndsTheRunOnAWholeRecord) {
#ifdef GAUSS_TESTS_WITHOUT_THREADS
  const char* const jobCounts[] = {"1"};  // no threads under qemu-user
#else
  const char* const jobCounts[] = {"1", "3"};
#endif
  for (const char* jobs : jobCounts) {
    for (const int signal : {SIGINT, SIGTERM}) {
      SCOPED_TRACE(std::string(jobs) + " jobs, signal " + std::to_string(signal));
      int toChild[2], fromChild[2];
      ASSERT_EQ(::pipe(toChild), 0);
      ASSERT_EQ(::pipe(fromChild), 0);
      const std::string errPath =
          ::testing::TempDir() + "gauss4_signal_" + std::to_string(::getpid());
      posix_spawn_file_actions_t actions;
      posix_spawn_file_actions_init(&actions);
      posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
      posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
      posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                       0600);
      for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]})
        posix_spawn_file_actions_addclose(&actions, fd);
      std::vector<std::string> args = {Gauss4Path(), "--jobs", jobs};
      std::vector<char*> argv = Pointers(args);
      std::vector<std::string> envTexts = ChildEnvironment({{"LC_ALL", "C"}});
      std::vector<char*> envp = Pointers(envTexts);
      pid_t pid = 0;
      ASSERT_EQ(posix_spawn(&pid, Gauss4Path(), &actions, nullptr, argv.data(), envp.data()), 0);
      posix_spawn_file_actions_destroy(&actions);
      ::close(toChild[0]);
      ::close(fromChild[1]);

      // Two systems, then the half of a third: gauss4 answers the two and
      // waits for the rest.
      const std::string example = Fixture("example.tsv");
      const std::string sent = example + "\n" + example + example.substr(0, example.size() / 2);
      ASSERT_EQ(::write(toChild[1], sent.data(), sent.size()), static_cast<ssize_t>(sent.size()));
      const std::string expected = "System 1 (<stdin>:1): completed\n" + kExampleText +
                                   "System 2 (<stdin>:6): completed\n" + kExampleText;
      std::string out;
      while (out.size() < expected.size()) {
        pollfd ready{fromChild[0], POLLIN, 0};
        ASSERT_EQ(::poll(&ready, 1, 20000), 1) << "no answer";
        char buffer[4096];
        const ssize_t got = ::read(fromChild[0], buffer, sizeof buffer);
        ASSERT_GT(got, 0);
        out.append(buffer, static_cast<std::size_t>(got));
      }
      ::kill(pid, signal);
      for (;;) {
        pollfd ready{fromChild[0], POLLIN, 0};
        ASSERT_EQ(::poll(&ready, 1, 20000), 1) << "gauss4 did not end";
        char buffer[4096];
        const ssize_t got = ::read(fromChild[0], buffer, sizeof buffer);
        if (got <= 0) break;
        out.append(buffer, static_cast<std::size_t>(got));
      }
      ::close(toChild[1]);
      ::close(fromChild[0]);
      int status = 0;
      ::waitpid(pid, &status, 0);
      ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal";
      EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
      EXPECT_EQ(out, expected);
      EXPECT_EQ(ReadWhole(errPath), std::string("gauss4: interrupted by ") +
                                        (signal == SIGINT ? "SIGINT" : "SIGTERM") + "\n");
      std::remove(errPath.c_str());
    }
  }
}

// SIGINT and SIGTERM while gauss4 is busy writing a long report into a pipe
// that is read slowly: it ends at once with 130 or 143, and what it wrote is
// the report's beginning up to the end of a system's record, at one job and
// at several (the threads hand on whole records only).
TEST(Gauss4Test, ASignalInTheMiddleOfALongReportEndsItOnAWholeRecord) {
  constexpr int kSystems = 20000;
  const std::string example = Fixture("example.tsv");
  const std::string inputPath =
      ::testing::TempDir() + "gauss4_busy_signal_" + std::to_string(::getpid()) + ".tsv";
  std::string input, whole;
  for (int n = 1; n <= kSystems; ++n) {
    input += example + "\n";
    whole += "System " + std::to_string(n) + " (<stdin>:" + std::to_string(5 * n - 4) +
             "): completed\n" + kExampleText;
  }
  {
    std::ofstream file(inputPath, std::ios::binary);
    file << input;
  }
  const std::string errPath =
      ::testing::TempDir() + "gauss4_busy_signal_" + std::to_string(::getpid()) + ".err";
#ifdef GAUSS_TESTS_WITHOUT_THREADS
  const char* const jobCounts[] = {"1"};  // no threads under qemu-user
#else
  const char* const jobCounts[] = {"1", "4", "15"};
#endif
  for (const char* jobs : jobCounts) {
    for (const int signal : {SIGINT, SIGTERM}) {
      SCOPED_TRACE(std::string(jobs) + " jobs, signal " + std::to_string(signal));
      int fromChild[2];
      ASSERT_EQ(::pipe(fromChild), 0);
      posix_spawn_file_actions_t actions;
      posix_spawn_file_actions_init(&actions);
      posix_spawn_file_actions_addopen(&actions, 0, inputPath.c_str(), O_RDONLY, 0);
      posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
      posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                       0600);
      posix_spawn_file_actions_addclose(&actions, fromChild[0]);
      posix_spawn_file_actions_addclose(&actions, fromChild[1]);
      std::vector<std::string> args = {Gauss4Path(), "--jobs", jobs};
      std::vector<char*> argv = Pointers(args);
      std::vector<std::string> envTexts = ChildEnvironment({{"LC_ALL", "C"}});
      std::vector<char*> envp = Pointers(envTexts);
      pid_t pid = 0;
      ASSERT_EQ(posix_spawn(&pid, Gauss4Path(), &actions, nullptr, argv.data(), envp.data()), 0);
      posix_spawn_file_actions_destroy(&actions);
      ::close(fromChild[1]);

      // A quarter of a megabyte read; gauss4 then waits on the full pipe
      // with much of the report still to write.
      std::string out;
      const auto readSome = [&]() {
        pollfd ready{fromChild[0], POLLIN, 0};
        if (::poll(&ready, 1, 20000) != 1) return false;
        char buffer[4096];
        const ssize_t got = ::read(fromChild[0], buffer, sizeof buffer);
        if (got <= 0) return false;
        out.append(buffer, static_cast<std::size_t>(got));
        return true;
      };
      while (out.size() < 262144)
        ASSERT_TRUE(readSome()) << "the report ended early";
      ::kill(pid, signal);
      while (readSome()) {
      }
      ::close(fromChild[0]);
      int status = 0;
      ::waitpid(pid, &status, 0);
      ASSERT_TRUE(WIFEXITED(status)) << "ended by a signal";
      EXPECT_EQ(WEXITSTATUS(status), 128 + signal);
      EXPECT_LT(out.size(), whole.size()) << "the signal came after the end";
      EXPECT_TRUE(whole.starts_with(out)) << "not the report's beginning";
      EXPECT_TRUE(whole.compare(out.size(), 7, "System ") == 0) << "a record cut off";
      EXPECT_EQ(ReadWhole(errPath), std::string("gauss4: interrupted by ") +
                                        (signal == SIGINT ? "SIGINT" : "SIGTERM") + "\n");
    }
  }
  std::remove(errPath.c_str());
  std::remove(inputPath.c_str());
}

TEST(Gauss4Test, AnswersEachSystemBeforeTheInputEnds) {
  int toChild[2], fromChild[2];
  ASSERT_EQ(::pipe(toChild), 0);
  ASSERT_EQ(::pipe(fromChild), 0);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, toChild[0], 0);
  posix_spawn_file_actions_adddup2(&actions, fromChild[1], 1);
  for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]})
    posix_spawn_file_actions_addclose(&actions, fd);
  std::vector<std::string> args = {Gauss4Path(), "--json"};
  std::vector<char*> argv = Pointers(args);
  std::vector<std::string> envTexts = ChildEnvironment({{"LC_ALL", "C"}});
  std::vector<char*> envp = Pointers(envTexts);
  pid_t pid = 0;
  ASSERT_EQ(posix_spawn(&pid, Gauss4Path(), &actions, nullptr, argv.data(), envp.data()), 0);
  posix_spawn_file_actions_destroy(&actions);
  ::close(toChild[0]);
  ::close(fromChild[1]);

  const std::string example = Fixture("example.tsv");
  for (int number = 1; number <= 3; ++number) {
    ASSERT_EQ(::write(toChild[1], example.data(), example.size()),
              static_cast<ssize_t>(example.size()));
    // One line back; a generous limit only guards against a hang.
    std::string line;
    while (line.empty() || line.back() != '\n') {
      pollfd ready{fromChild[0], POLLIN, 0};
      ASSERT_EQ(::poll(&ready, 1, 20000), 1) << "no answer to system " << number;
      char buffer[4096];
      const ssize_t got = ::read(fromChild[0], buffer, sizeof buffer);
      ASSERT_GT(got, 0);
      line.append(buffer, static_cast<std::size_t>(got));
    }
    // The example is four lines: system n begins at line 4 n - 3.
    EXPECT_EQ(line, ExampleJson(number, "<stdin>:" + std::to_string(4 * number - 3)));
  }
  ::close(toChild[1]);
  char rest;
  EXPECT_EQ(::read(fromChild[0], &rest, 1), 0);
  ::close(fromChild[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
}

// The protocol options leave everything gauss4 rejects rejected the same
// way: the same message, the same status, and for a system rejected at input
// the same JSON line, without steps or exact part.
TEST(Gauss4Test, ProtocolOptionsRejectWhatIsRejectedWithout) {
  for (const char* file : {"errors.tsv", "malformed.tsv", "incomplete.tsv", "invalid-utf8.tsv"}) {
    SCOPED_TRACE(file);
    const TProcessResult plain = Gauss4({"--json", file});
    const TProcessResult protocol = Gauss4({"--json", "--steps", "--exact", file});
    EXPECT_EQ(protocol.Err, plain.Err);
    EXPECT_EQ(protocol.Status, plain.Status);
    std::istringstream plainLines(plain.Out), protocolLines(protocol.Out);
    std::string a, b;
    while (std::getline(plainLines, a)) {
      ASSERT_TRUE(std::getline(protocolLines, b));
      if (a.find(R"("stage":"input")") != std::string::npos) {
        EXPECT_EQ(b, a);
      } else {
        // The protocol's members come after the window's, before "input".
        const std::size_t input = a.rfind(R"(,"input":)");
        ASSERT_NE(input, std::string::npos);
        EXPECT_EQ(b.substr(0, input), a.substr(0, input));
        EXPECT_TRUE(b.ends_with(a.substr(input)));
      }
    }
    EXPECT_FALSE(std::getline(protocolLines, b));
    // The page is closed even when the input cannot be read to its end.
    const TProcessResult html = Gauss4({"--html", file});
    EXPECT_EQ(html.Err, plain.Err);
    EXPECT_EQ(html.Status, plain.Status);
    EXPECT_EQ(html.Out.rfind("<!DOCTYPE html>\n<html lang=\"cs\">", 0), 0u);
    EXPECT_TRUE(html.Out.ends_with("</body>\n</html>\n"));
  }
}

TEST(Gauss4Test, HtmlAndJsonExcludeEachOther) {
  const TProcessResult result = Gauss4({"--html", "--json", "example.tsv"});
  EXPECT_EQ(result.Status, 2);
  EXPECT_EQ(result.Out, "");
  EXPECT_NE(result.Err.find("--json excludes --html"), std::string::npos) << result.Err;
}

}  // namespace
