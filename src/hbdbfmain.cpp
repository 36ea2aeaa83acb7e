// The engine's command-line tool; all logic lives in RunDbfTool. The program's own
// expression functions come from the data layer, for eval --data.
#include <QCoreApplication>
#include <QTextStream>
#include <cstdio>

#include "data/expfuncsfolder.h"
#include "dbf/hbdbftool.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QTextStream out(stdout);
  QTextStream err(stderr);
  QStringList args = app.arguments();
  args.removeFirst();
  hb::SetDataFolderSetup(&hb::RegisterProgramFunctionsForFolder);
  int rc = hb::RunDbfTool(args, out, err);
  out.flush();
  err.flush();
  return rc;
}
