// The program folder the benchmarks work in: the meta table beside the program, an ini that
// puts the data in "data", and the data module started there on new tables (logged in as
// BENCH); and the writer that appends generated hour records to the hour table.
#pragma once

#include <QDir>
#include <QFile>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>

#include "data/dmdbase.h"
#include "data/termination.h"
#include "data/vrtdbfdataset.h"
#include "dbf/dbfhandler.h"
#include "platform/dialogservice.h"
#include "util/pathcontext.h"
#include "hourgen.h"

namespace hbbench {

// Makes program/"data", copies hblite.DBF/.FPT/.CDX from metaFolder into program, writes the
// ini, sets the paths and starts the data module, which creates the empty tables.
inline std::unique_ptr<hb::TdmDBase> StartProgramFolder(const std::filesystem::path& program,
                                                        const QString& metaFolder,
                                                        hb::TVrtDbfDataSet& vrt) {
  std::filesystem::create_directories(program / "data");
  for (const char* ext : {".DBF", ".FPT", ".CDX"})
    std::filesystem::copy_file(QDir(metaFolder).filePath(QString("hblite") + ext).toStdString(),
                               program / (std::string("hblite") + ext));
  {
    QFile ini(QString::fromStdString((program / "hblite.INI").string()));
    if (!ini.open(QIODevice::WriteOnly)) throw std::runtime_error("cannot write the ini");
    ini.write("[Paths]\r\nData=data\\\r\n");
  }
  hb::InitPaths(QString::fromStdString((program / "hblite").string()));
  hb::TScriptedDialogs dlg;
  dlg.Queue(hb::TDialogAnswer::Always);
  dlg.Queue(hb::TDialogAnswer::Yes);
  auto dm = std::make_unique<hb::TdmDBase>(vrt);
  dm->Start({}, "BENCH");
  if (hb::ApplicationTerminating())
    throw std::runtime_error("the data module did not start: " +
                             dlg.Texts().join(" / ").toStdString());
  return dm;
}

// Appends generated hour records to an open hour table, its fields looked up once.
class THourWriter {
 public:
  explicit THourWriter(hb::TDbfHandler& uren)
      : uren_(uren),
        medewerker_(uren.FieldByName("MEDEWERKER")),
        klant_(uren.FieldByName("KLANT")),
        activiteit_(uren.FieldByName("ACTIVITEIT")),
        product_(uren.FieldByName("PRODUCT")),
        start_(uren.FieldByName("START")),
        stop_(uren.FieldByName("STOP")),
        status_(uren.FieldByName("STATUS")),
        werkz_(uren.FieldByName("WERKZ")),
        aantal_(uren.FieldByName("AANTAL")) {}

  void Append(const THour& h) {
    uren_.BlankRecord();
    uren_.WriteText(medewerker_, h.Medewerker);
    uren_.WriteText(klant_, h.Klant);
    uren_.WriteText(activiteit_, h.Activiteit);
    uren_.WriteText(product_, h.Product);
    uren_.WriteText(start_, h.Start);
    uren_.WriteText(stop_, h.Stop);
    uren_.WriteText(status_, h.Status);
    uren_.WriteText(werkz_, h.Werkz);
    uren_.WriteNumber(aantal_, h.Aantal);
    uren_.AppendRecord();
  }

 private:
  hb::TDbfHandler& uren_;
  const int medewerker_, klant_, activiteit_, product_, start_, stop_, status_, werkz_, aantal_;
};

}  // namespace hbbench
