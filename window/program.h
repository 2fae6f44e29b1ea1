// The entry of both programs, fixed to one build variant by each.
#pragma once

#include "core/linear_system.h"

namespace gauss {

// Creates the application object (which reads the decimal separator) and the main
// window Form1, and runs the message loop until a quit request. Returns 0
// however the program ends.
int RunProgram(int argc, char** argv, TSolverVariant buildVariant);

}  // namespace gauss
