// Layout rules of the hours report on the report canvas: where a long work description is
// broken, and how the output columns share the text width.
//
//   int n = LineBreakPos(canvas, "Overleg met de klant over de planning", 1.2);
//   SetColumnTabs(canvas, {{20, false}, {7, true}});
#pragma once

#include <QList>
#include <QString>

namespace hb {

class TReportCanvas;

// The inner margin of every column tab stop, in inches.
constexpr double kColumnMargin = 0.03;

// How many characters of text go on one line of width inches in the canvas's current font:
// all when they fit; else the longest prefix that fits, shortened to end just after its last
// space, "+", "-", "/", ".", ",", ";", ":" or ")" when it has one. Never less than one
// character (for a non-empty text), so a line break always moves on.
int LineBreakPos(const TReportCanvas& canvas, const QString& text, double width);

struct TColumnSpec {
  int Width = 0;             // report width in characters
  bool RightAligned = false;
};

// Column tab stops over the whole text width: each column's natural width is the printed
// width of Width "x" characters and one "W" in the current font, and the text width is shared
// in proportion to them; the first starts at the left margin, each next right after the
// previous one. Inner margin kColumnMargin, no shading; right-aligned columns are justified
// right. The tab stops already set are cleared first.
void SetColumnTabs(TReportCanvas& canvas, const QList<TColumnSpec>& columns);

}  // namespace hb
