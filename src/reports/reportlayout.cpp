/*
 * Lays out the hours report on a TReportCanvas. LineBreakPos finds where a line breaks from the
 * canvas's fit length and a set of break characters. SetColumnTabs turns character widths into tab
 * stops spread in proportion over the text width.
 */
#include "reports/reportlayout.h"

#include "platform/reportcanvas.h"

namespace hb {

int LineBreakPos(const TReportCanvas& canvas, const QString& text, double width) {
  if (text.isEmpty()) return 0;
  const int fit = canvas.FitLength(text, width);
  if (fit >= text.size()) return int(text.size());
  if (fit <= 0) return 1;
  static const QString kBreakAfter = QStringLiteral(" +-/.,;:)");
  // Scans back from the last character that fits. Example: fit 10 with a space at index 6 breaks
  // at 7.
  for (int i = fit - 1; i >= 0; --i)
    if (kBreakAfter.contains(text.at(i))) return i + 1;
  return fit;
}

void SetColumnTabs(TReportCanvas& canvas, const QList<TColumnSpec>& columns) {
  canvas.ClearTabs();
  QList<double> natural;
  double total = 0;
  for (const TColumnSpec& c : columns) {
    const double w = canvas.TextWidth(QString(qMax(0, c.Width), 'x') + "W");
    natural.append(w);
    total += w;
  }
  if (total <= 0) return;
  // Example: natural widths 1 and 3 on a text width of 6 give a scale of 1.5, so the tabs are 1.5
  // and 4.5.
  const double scale = canvas.TextWidth() / total;
  for (int i = 0; i < columns.size(); ++i)
    canvas.SetTab(TReportCanvas::kNextTab,
                  columns[i].RightAligned ? TJustify::Right : TJustify::Left,
                  natural[i] * scale, kColumnMargin, 0);
}

}  // namespace hb
