// The entry of both programs, fixed to one build variant by each.
#pragma once

#include "core/solver_variant.h"

namespace gauss {

// How the desktop knows a program: its name (the class of its windows'
// WM_CLASS, the StartupWMClass of its desktop entry) and the ID of its
// desktop entry and metainfo file (the Wayland app ID).
struct TProgramIdentity {
  const char* Name;       // "Kivo_Pro", "Ternova"
  const char* DesktopId;  // the desktop entry's file name without ".desktop"
};
TProgramIdentity ProgramIdentity(TSolverVariant buildVariant);

// Gives the application object the program's name, desktop entry and icon.
// The application title, which captions the messages, stays the one formed
// from the program's file name.
void SetProgramIdentity(TSolverVariant buildVariant);

// With the one argument "--version", prints the program's name and version
// and returns 0 (1 when that cannot be written). Otherwise creates the
// application object (which reads the decimal separator) and the main window
// Form1, and runs the message loop until a quit request; returns 0 however the
// program ends.
int RunProgram(int argc, char** argv, TSolverVariant buildVariant);

}  // namespace gauss
