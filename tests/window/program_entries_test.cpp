// The two program entries, each compiled here with its main renamed and linked
// against a stand-in for RunProgram that records what it is given: Kivo_Pro
// runs the program as svKivoPro, Ternova as svTernova, with the command line
// handed on and the status handed back.
#include <optional>

#include <gtest/gtest.h>

#include "window/program.h"

int KivoProMain(int argc, char** argv);
int TernovaMain(int argc, char** argv);

namespace gauss {

namespace {

struct TRecordedRun {
  int Argc;
  char** Argv;
  TSolverVariant Variant;
};
std::optional<TRecordedRun> recorded;

}  // namespace

int RunProgram(int argc, char** argv, TSolverVariant buildVariant) {
  recorded = TRecordedRun{argc, argv, buildVariant};
  return 0;
}

namespace {

TEST(ProgramEntriesTest, EachFixesItsOwnVariant) {
  char name[] = "program";
  char* argv[] = {name, nullptr};
  struct TCase {
    const char* Program;
    int (*Entry)(int, char**);
    TSolverVariant Variant;
  };
  for (const TCase& c : {TCase{"Kivo_Pro", KivoProMain, TSolverVariant::svKivoPro},
                         TCase{"Ternova", TernovaMain, TSolverVariant::svTernova}}) {
    SCOPED_TRACE(c.Program);
    recorded.reset();
    EXPECT_EQ(c.Entry(1, argv), 0);
    ASSERT_TRUE(recorded.has_value());
    EXPECT_EQ(recorded->Variant, c.Variant);
    EXPECT_EQ(recorded->Argc, 1);
    EXPECT_EQ(recorded->Argv, argv);
  }
}

}  // namespace
}  // namespace gauss
