// Kivo_Pro: the large window; a stop of the solver ends a run silently.
#include "core/solver_variant.h"
#include "window/program.h"

namespace {
constexpr gauss::TSolverVariant BuildVariant = gauss::TSolverVariant::svKivoPro;
}

int main(int argc, char** argv) {
  return gauss::RunProgram(argc, argv, BuildVariant);
}
