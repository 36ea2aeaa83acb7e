// The page header of the hours report, printed at the top of every page:
//
//   TReportHeader h;
//   h.Title = "Urenverantwoording"; h.Rubricering = "Klant / Activiteit"; ...
//   canvas.OnPrintHeader = [&](TReportCanvas& c) { PrintReportHeader(c, h, file); };
//
// Margins: top, left and right the printer's unprintable margin + 0.2 inch, bottom the
// unprintable margin. A logo (when its file can be read) is drawn at the top left margin with
// its shorter side 0.6 inch, at most 2.9 inch wide, and the header's tab stops start right of
// it. Four lines in five tab stops (the title starts in the first and may run on) (1.0, 3.9 less the logo, 1.0, 1.8 and 1.5 inch): the title
// in bold two points larger; "rubricering:", "aangemaakt: " and "   blad: "; "selectie:" and
// "periode:"; "medewerker:" or "afdeling:"; then a solid line 3 device units wide and the tab
// stops cleared. On the first page the labels and values also go to the report file, one
// header line per file line (the title as plain text, the rule as 75 "="), never the page
// number. The report font (name and size) is taken from the canvas as the header finds it.
#pragma once

#include <QImage>
#include <QString>

namespace hb {

class TReportCanvas;
class TReportFile;

struct TReportHeader {
  QString Title;
  QString Rubricering;  // "Klant / Activiteit", or "geen"
  QString Created;      // date and time of the run: "14-03-2005 09:30"
  QString Selection;    // the selection summary; empty: two empty tab stops
  QString Period;       // "01-03-2005 t/m 31-03-2005"
  int UserRange = 1;    // 0: "medewerker:", 1: "afdeling:", 2: nothing
  QString UserRangeName;  // the employee's name, or the employee's department name
  QString LogoFile;       // empty: no logo
  bool Landscape = false;
};

// Prints the header on the canvas's new page; file may be null.
void PrintReportHeader(TReportCanvas& canvas, const TReportHeader& header, TReportFile* file);

// The logo picture of a file, by the image formats Qt reads here (PNG, JPEG, BMP, GIF, ...);
// a file that cannot be read (a Windows metafile, a damaged file) gives a null image and a
// line in the program log; a missing file gives a null image only.
QImage ReadLogo(const QString& fileName);

}  // namespace hb
