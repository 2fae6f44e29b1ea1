#include "window/program.h"

#include <cstdio>
#include <cstring>

#include <QDir>
#include <QIcon>

#include "gauss_version.h"
#include "window/application.h"
#include "window/kivo_unit.h"

namespace gauss {

TProgramIdentity ProgramIdentity(TSolverVariant buildVariant) {
  if (buildVariant == TSolverVariant::svTernova) return {"Ternova", "cz.gauss4.Ternova"};
  return {"Kivo_Pro", "cz.gauss4.Kivo_Pro"};
}

void SetProgramIdentity(TSolverVariant buildVariant) {
  const TProgramIdentity identity = ProgramIdentity(buildVariant);
  // Read by the platform when the first window is created: it must be set
  // before Form1 exists.
  QCoreApplication::setApplicationName(QString::fromLatin1(identity.Name));
  QGuiApplication::setDesktopFileName(QString::fromLatin1(identity.DesktopId));
  // The icon of every window of the program, message boxes included: each
  // size that window/CMakeLists.txt renders from data/icons/gauss4.svg into
  // the resources, each read with its own size.
  QIcon icon;
  const QDir sizes(QStringLiteral(":/icons"));
  for (const QString& file : sizes.entryList(QDir::Files))
    icon.addFile(sizes.filePath(file));
  QApplication::setWindowIcon(icon);
}

int RunProgram(int argc, char** argv, TSolverVariant buildVariant) {
  if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
    std::printf("%s %s\n", ProgramIdentity(buildVariant).Name, kProjectVersion);
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? 0 : 1;
  }
  TApplication application(argc, argv);
  SetProgramIdentity(buildVariant);
  TForm1 Form1(buildVariant);
  Form1.show();
  return application.Run();
}

}  // namespace gauss
