// Ternova: the compact window; every stop of the solver is announced with
// "Neumim resit".
#include "core/solver_variant.h"
#include "window/program.h"

namespace {
constexpr gauss::TSolverVariant BuildVariant = gauss::TSolverVariant::svTernova;
}

int main(int argc, char** argv) {
  return gauss::RunProgram(argc, argv, BuildVariant);
}
