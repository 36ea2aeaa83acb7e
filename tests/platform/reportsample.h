// A recorded report of two pages with every kind of item: a header with a rule on every page,
// a shaded bold italic heading line, 70 rows in three tab stops (left, left, right) with some
// red values, and a total line (portrait: two pages). Shared by the canvas, output and preview tests.
#pragma once

#include <memory>

#include "platform/reportcanvas.h"

namespace hbtest {

inline hb::TPageLayout A4Layout() {
  hb::TPageLayout layout;
  layout.Paper = QSizeF(8.2677, 11.6929);
  layout.Unprintable = QMarginsF(0.25, 0.25, 0.25, 0.25);
  layout.Resolution = 1200;
  return layout;
}

inline std::shared_ptr<hb::TReportDocument> ReportSample(bool landscape = false) {
  hb::TPageLayout layout = A4Layout();
  layout.Landscape = landscape;
  hb::TReportCanvas c(layout);
  c.SetTitle("Hourbook report");
  c.OnPrintHeader = [](hb::TReportCanvas& cv) {
    cv.SetMargins(0.45, 0.45, 0.45, 0.25);
    cv.Home();
    cv.SetFont("Arial", 12);
    cv.SetBold(true);
    cv.PrintLeft("Urenverantwoording", cv.MarginLeft());
    cv.SetFont("Arial", 10);
    cv.SetBold(false);
    cv.PrintRight(QString("blad %1").arg(cv.CurrentPage()), cv.PageWidth() - cv.MarginRight());
    cv.NewLine();
    cv.HorizontalLine(cv.MarginLeft(), cv.PageWidth() - cv.MarginRight(), cv.DeviceUnits(3));
    cv.NewLine();
  };
  c.BeginDoc();
  c.SetFont("Arial", 10);
  c.SetTab(hb::TReportCanvas::kNextTab, hb::TJustify::Left, 2.5, 0.03, 0);
  c.SetTab(hb::TReportCanvas::kNextTab, hb::TJustify::Left, 2.5, 0.03, 0);
  c.SetTab(hb::TReportCanvas::kNextTab, hb::TJustify::Right, 1.2, 0.03, 0);
  c.SetTabShade(5);
  c.SetBold(true);
  c.SetItalic(true);
  for (const char* h : {"Klant", "Activiteit", "Duur"}) c.PrintTab(h);
  c.NewLine();
  c.SetTabShade(0);
  c.SetBold(false);
  c.SetItalic(false);
  for (int i = 1; i <= 70; ++i) {
    c.PrintTab(QString("Klant %1").arg(i));
    c.PrintTab(i % 2 ? "Programmeren" : "Overleg");
    if (i % 10 == 0) c.SetFontColor(Qt::red);
    c.PrintTab(QString("%1:%2").arg(i % 9).arg(i % 60, 2, 10, QChar('0')));
    c.SetFontColor(Qt::black);
    c.NewLine();
  }
  c.SetBold(true);
  c.PrintTab("Totaal generaal");
  c.PrintTab("");
  c.PrintTab("123:45");
  c.EndDoc();
  return c.Document();
}

}  // namespace hbtest
