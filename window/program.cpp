#include "window/program.h"

#include "window/application.h"
#include "window/kivo_unit.h"

namespace gauss {

int RunProgram(int argc, char** argv, TSolverVariant buildVariant) {
  TApplication application(argc, argv);
  TForm1 Form1(buildVariant);
  Form1.show();
  return application.Run();
}

}  // namespace gauss
