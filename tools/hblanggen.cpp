// hblanggen: writes a language file beside the program: the settings record of the
// language followed by the compiled translation catalogue.
//   hblanggen <catalogue.qm> <output> <locale id> <name> <native name>
#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>
#include <cstdio>

#include "support/localizer.h"

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  const QStringList args = app.arguments();
  if (args.size() != 6) {
    std::fprintf(stderr, "usage: hblanggen <catalogue.qm> <output> <locale> <name> <native>\n");
    return 2;
  }
  QFile qm(args[1]);
  if (!qm.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "hblanggen: cannot read %s\n", qPrintable(args[1]));
    return 1;
  }
  hb::TLangSettings settings;
  settings.Locale = quint16(args[3].toUInt(nullptr, 0));
  settings.Name = args[4];
  settings.NativeName = args[5];
  QSaveFile out(args[2]);
  if (!out.open(QIODevice::WriteOnly) ||
      out.write(hb::BuildLanguageFile(settings, qm.readAll())) < 0 || !out.commit()) {
    std::fprintf(stderr, "hblanggen: cannot write %s\n", qPrintable(args[2]));
    return 1;
  }
  return 0;
}
