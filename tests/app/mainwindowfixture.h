// The real main window on a fresh data folder, logged in as TEST (access "B"), shown and
// activated, with scripted dialogs. Tests of whole-program behaviour derive from it.
#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QSize>
#include <QTest>
#include <memory>

#include "app/frmmain.h"
#include "app/mainlogic.h"
#include "data/datafixture.h"
#include "data/dmdbase.h"
#include "data/termination.h"
#include "platform/dialogservice.h"
#include "platform/singleinstance.h"
#include "support/persinstellingen.h"
#include "timereg/mainobj.h"

namespace hbtest {

class TMainWindowFixture : public ::testing::Test {
 protected:
  // programIni: the program ini of the program folder (by default the data folder "data").
  explicit TMainWindowFixture(QSize size = {900, 700},
                              const QByteArray& programIni = "[Paths]\r\nData=data\\\r\n")
      : folder(programIni), size_(size) {}

  // Settings a fixture needs before the data folder is opened (flex fields, expression
  // functions).
  virtual void BeforeStart() {}

  void SetUp() override {
    hb::ResetApplicationTermination();
    hb::UsePersonalIni();
    prefs = std::make_unique<hb::TPersInstellingen>();
    prefs->Load();
    hb::MainObj().Init();
    BeforeStart();
    ASSERT_EQ(hbtest::FirstStart(dm, vrt), "");
    instance = std::make_unique<hb::TSingleInstance>(
        QString("hbmain%1").arg(QCoreApplication::applicationPid()));
    frm = std::make_unique<hb::TfrmMain>(*instance, *prefs, hb::ParseCommandLine({}), "TEST");
    frm->resize(size_);
    frm->show();
    for (int i = 0; i < 200 && !frm->Activated(); ++i) QTest::qWait(10);
    ASSERT_TRUE(frm->Activated());
  }
  void TearDown() override {
    frm.reset();
    dm.reset();
    hb::SetNowClock(nullptr);
    hb::ResetApplicationTermination();
  }

  hbtest::TWinDir windir;
  hbtest::TProgramFolder folder;
  hb::TVrtDbfDataSet vrt;
  hb::TScriptedDialogs dialogs;
  std::unique_ptr<hb::TPersInstellingen> prefs;
  std::unique_ptr<hb::TdmDBase> dm;
  std::unique_ptr<hb::TSingleInstance> instance;
  std::unique_ptr<hb::TfrmMain> frm;

 private:
  QSize size_;
};

}  // namespace hbtest
