// gauss4 run as a separate process on the fixture files, its standard output,
// standard error and exit status compared exactly.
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

std::string ExampleJson(int number) {
  return R"({"system":)" + std::to_string(number) + R"(,"outcome":"completed",)" +
         kExampleJson.substr(1) + "\n";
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
    EXPECT_EQ(json.Out, ExampleJson(1));
    EXPECT_EQ(json.Err, "");
    EXPECT_EQ(json.Status, 0);
  }
  EXPECT_EQ(Gauss4({"example.tsv"}).Out, Gauss4({"--variant", "kivo-pro", "example.tsv"}).Out);
}

// stops.tsv: no usable pivot in column 2; a last pivot of exactly 0; a last
// pivot of 1e-300, which Ternova rejects and Kivo_Pro divides by.
TEST(Gauss4Test, StopsInEachVariant) {
  const std::string lastPivotZero =
      R"("eliminated":{"matrix":[["1","2","3","4"],["0","-2","-2","-4"],["0","0","-1","-1"],["0","0","0","0"]],"rightSide":["10","-8","-2","0"]}})";
  const std::string lastPivotTiny =
      R"("eliminated":{"matrix":[["1","0","0","0"],["0","1","0","0"],["0","0","1","0"],["0","0","0","1E-300"]],"rightSide":["1","1","1","10000000000"]}})";
  struct TCase {
    const char* Variant;
    std::string Out;
    int Status;
  };
  const TCase cases[] = {
      {.Variant = "kivo-pro",
       .Out =
           R"({"system":1,"outcome":"stopped","stage":"elimination"})"
           "\n"
           R"({"system":2,"outcome":"stopped","stage":"back-substitution",)" +
           lastPivotZero + "\n" +
           R"({"system":3,"outcome":"error","stage":"back-substitution","message":"Floating point overflow.",)" +
           lastPivotTiny + "\n",
       .Status = 1},
      {.Variant = "ternova",
       .Out =
           R"({"system":1,"outcome":"stopped","stage":"elimination","message":"Neumim resit"})"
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
      R"({"system":1,"outcome":"error","stage":"input","message":"'' is not a valid floating point value."}
{"system":2,"outcome":"error","stage":"input","message":"'abc' is not a valid floating point value."}
{"system":3,"outcome":"error","stage":"input","message":"'x' is not a valid floating point value."}
{"system":4,"outcome":"error","stage":"input","message":"' 1,5 ' is not a valid floating point value."}
{"system":5,"outcome":"error","stage":"input","message":"Floating point overflow."}
{"system":6,"outcome":"error","stage":"elimination","message":"Floating point overflow."}
{"system":7,"outcome":"error","stage":"determinant","message":"Floating point overflow.","eliminated":{"matrix":[["1E100","0","0","0"],["0","1E100","0","0"],["0","0","1E100","0"],["0","0","0","1E100"]],"rightSide":["1E100","1E100","1E100","1E100"]},"solution":["1","1","1","1"]}
)");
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
    EXPECT_EQ(result.Out,
              R"({"system":1,"outcome":"error","stage":"input","message":")" + c.Message + "\"}\n");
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
       ExampleJson(1),
       "gauss4: malformed.tsv:7: expected 5 tab-separated cells, found 3\n"},
      {{"incomplete.tsv"},
       ExampleJson(1),
       "gauss4: incomplete.tsv:7: incomplete system: the input ends after 2 of its 4 "
       "equations\n"},
      {{"invalid-utf8.tsv"},
       ExampleJson(1),
       "gauss4: invalid-utf8.tsv:7: invalid UTF-8 (byte 0xFF at column 5)\n"},
      // The numbering goes on across files, and a bad file ends the whole run.
      {{"example.tsv", "missing.tsv", "example.tsv"},
       ExampleJson(1),
       "gauss4: missing.tsv: cannot open: No such file or directory\n"},
      {{"example.tsv", "."}, ExampleJson(1), "gauss4: .:1: cannot read: Is a directory\n"},
      {{"example.tsv", "malformed.tsv"},
       ExampleJson(1) + ExampleJson(2),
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
  EXPECT_EQ(Gauss4({"--json"}, example).Out, ExampleJson(1));
  EXPECT_EQ(Gauss4({}, example).Out, "System 1 (<stdin>:1): completed\n" + kExampleText);

  const TProcessResult mixed =
      Gauss4({"--json", "example.tsv", "-", "example.tsv"}, "\n\n" + example + "\n" + example);
  EXPECT_EQ(mixed.Out, ExampleJson(1) + ExampleJson(2) + ExampleJson(3) + ExampleJson(4));
  EXPECT_EQ(mixed.Status, 0);

  const TProcessResult broken = Gauss4({"--json", "-"}, example + "1\t2\n");
  EXPECT_EQ(broken.Out, ExampleJson(1));
  EXPECT_EQ(broken.Err, "gauss4: <stdin>:5: expected 5 tab-separated cells, found 2\n");
  EXPECT_EQ(broken.Status, 2);
}

// comma.tsv is written with ",": diagonal 0,5 0,25 2 4, right sides 1 1 1 1,5.
TEST(Gauss4Test, BothSeparators) {
  const std::string commaResult =
      R"({"system":1,"outcome":"completed","eliminated":{"matrix":[["0,5","0","0","0"],["0","0,25","0","0"],["0","0","2","0"],["0","0","0","4"]],"rightSide":["1","1","1","1,5"]},"solution":["2","4","0,5","0,375"],"determinant":"1"})"
      "\n";
  const std::string commaRejected =
      R"({"system":1,"outcome":"error","stage":"input","message":"'0,5' is not a valid floating point value."})"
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
      {"FullStopGiven", {"--separator", ".", "example.tsv"}, czech, ExampleJson(1), 0},
      {"TwoByteSeparatorOfTheLocale",
       {"-"},
       pashto,
       R"({"system":1,"outcome":"completed","eliminated":{"matrix":[["0٫5","0","0","0"],["0","1","0","0"],["0","0","1","0"],["0","0","0","1"]],"rightSide":["1","1","1","1"]},"solution":["2","1","1","1"],"determinant":"0٫5"})"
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
    EXPECT_EQ(result.Out, ExampleJson(1));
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

TEST(Gauss4Test, HelpExplainsTheInputWithAnExample) {
  const TProcessResult result = Gauss4({"--help"});
  EXPECT_EQ(result.Status, 0);
  EXPECT_EQ(result.Err, "");
  for (const char* part : {"Usage: gauss4 [OPTIONS] [FILE...]", "--variant", "kivo-pro,ternova",
                           "--separator", "--json", "four consecutive lines", "TAB characters",
                           "-1<TAB>1<TAB>3<TAB>2<TAB>10", "$ gauss4 --json example.tsv"}) {
    EXPECT_NE(result.Out.find(part), std::string::npos) << part;
  }
  // The help's example answer is what gauss4 really prints for it.
  EXPECT_NE(result.Out.find(ExampleJson(1)), std::string::npos);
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
    EXPECT_EQ(line, ExampleJson(number));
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
        EXPECT_EQ(b.substr(0, a.size() - 1), a.substr(0, a.size() - 1));  // members added after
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
