/*
 * Draws a recorded report document's pages onto Qt paint devices: an image for the preview, a
 * printer, or a PDF file. RenderPage does the drawing for all of them. It multiplies each item's
 * inch positions by the device's logical dots per inch, so the other functions only prepare a
 * device and a painter and call it once per page. SavePdf first tries the report PDF writer and
 * falls back to QPdfWriter only when that writer answers Unsupported. Both PDF paths write through
 * QSaveFile, so the target file changes only on commit.
 */
#include "platform/reportoutput.h"

#include <QCoreApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QPrinter>
#include <QSaveFile>
#include <algorithm>
#include <cmath>

#include "platform/reportcanvas.h"
#include "platform/reportpdf.h"

namespace hb {

namespace {

QString Tr(const char* text) {
  return QCoreApplication::translate("TReportOutput", text);
}

// Zero margins put the painter's origin at the paper's corner, which is where RenderPage's
// coordinates start.
QPageLayout PaperLayout(const TReportDocument& doc) {
  return QPageLayout(QPageSize(doc.Layout.Paper, QPageSize::Inch),
                     doc.Layout.Landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                     QMarginsF(0, 0, 0, 0), QPageLayout::Inch);
}

}  // namespace

void RenderPage(QPainter& painter, const TReportDocument& doc, int index) {
  // An out-of-range index or a painter without a device draws nothing; save and restore hand the
  // painter back to the caller unchanged.
  if (index < 0 || index >= doc.PageCount() || !painter.device()) return;
  const double dx = painter.device()->logicalDpiX();
  const double dy = painter.device()->logicalDpiY();
  painter.save();
  painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing |
                         QPainter::SmoothPixmapTransform);
  // Font and pen change only between items that differ: most lines are in one font and colour.
  // Any other item sets its own pen, so the text pen is set again after it.
  const TCanvasFont* font = nullptr;
  bool textPen = false;
  QColor penColor;
  for (const TCanvasItem& item : doc.Pages.at(index).Items) {
    if (item.Kind != TCanvasItemKind::Text) textPen = false;
    switch (item.Kind) {
      case TCanvasItemKind::Text:
        if (!font || !(*font == item.Font)) {
          painter.setFont(CanvasQFont(item.Font));
          font = &item.Font;
        }
        if (!textPen || penColor != item.Color) {
          painter.setPen(item.Color);
          penColor = item.Color;
          textPen = true;
        }
        painter.drawText(QPointF(item.Pos.x() * dx, item.Pos.y() * dy), item.Text);
        break;
      case TCanvasItemKind::Line: {
        // Below one device dot a line is drawn one dot wide, never invisible.
        double width = item.PenWidth * dy;
        // Width is scaled by the vertical resolution for any direction; for example 0.003 inch
        // gives 0.288 dots at 96 dpi, which becomes a zero (one-dot) pen, and 3.6 dots at 1200
        // dpi.
        QPen pen(item.Color, width < 1 ? 0 : width);
        pen.setCapStyle(Qt::FlatCap);
        painter.setPen(pen);
        painter.drawLine(QPointF(item.Pos.x() * dx, item.Pos.y() * dy),
                         QPointF(item.End.x() * dx, item.End.y() * dy));
        break;
      }
      case TCanvasItemKind::Fill:
        painter.fillRect(QRectF(item.Pos.x() * dx, item.Pos.y() * dy, item.Size.width() * dx,
                                item.Size.height() * dy),
                         item.Color);
        break;
      case TCanvasItemKind::Image:
        painter.drawImage(QRectF(item.Pos.x() * dx, item.Pos.y() * dy, item.Size.width() * dx,
                                 item.Size.height() * dy),
                          item.Image);
        break;
    }
  }
  painter.restore();
}

QImage RenderPageImage(const TReportDocument& doc, int index, double dpi) {
  // For example 8.5 inches at 96 dpi gives 816 pixels; the minimum of 1 keeps the image valid for
  // a zero-sized layout.
  const int width = std::max(1, int(std::lround(doc.Layout.PageWidth() * dpi)));
  const int height = std::max(1, int(std::lround(doc.Layout.PageHeight() * dpi)));
  QImage image(width, height, QImage::Format_RGB32);
  // 96 / 0.0254 rounds to 3780 dots per meter, which the image reports back as about 96 logical
  // dpi, the scale RenderPage reads.
  const int dpm = int(std::lround(dpi / 0.0254));
  image.setDotsPerMeterX(dpm);
  image.setDotsPerMeterY(dpm);
  // The image starts with undefined contents, so it is filled white before drawing.
  image.fill(Qt::white);
  QPainter painter(&image);
  RenderPage(painter, doc, index);
  painter.end();
  return image;
}

bool SavePdfThroughQt(const TReportDocument& doc, const QString& fileName, QString& error) {
  QSaveFile file(fileName);
  if (!file.open(QIODevice::WriteOnly)) {
    error = file.errorString();
    return false;
  }
  {
    QPdfWriter writer(&file);
    writer.setResolution(doc.Layout.Resolution);
    writer.setPageLayout(PaperLayout(doc));
    writer.setTitle(doc.Title);
    writer.setCreator("Hourbook");
    QPainter painter;
    if (!painter.begin(&writer)) {
      // Cancelling discards the temporary file and leaves any existing target as it was.
      file.cancelWriting();
      error = Tr("PDF-bestand kan niet worden gemaakt");
      return false;
    }
    for (int i = 0; i < doc.PageCount(); ++i) {
      // Beginning the painter already opened page one, so a new page is added only before each
      // later page.
      if (i > 0) writer.newPage();
      RenderPage(painter, doc, i);
    }
    painter.end();
  }
  if (!file.commit()) {
    error = file.errorString();
    return false;
  }
  return true;
}

bool SavePdf(const TReportDocument& doc, const QString& fileName, QString& error) {
  {
    // Written to a temporary file beside the target, which replaces it only when complete.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly)) {
      error = file.errorString();
      return false;
    }
    switch (WriteReportPdf(doc, file, error)) {
      case TPdfWrite::Written:
        if (!file.commit()) {
          error = file.errorString();
          return false;
        }
        return true;
      case TPdfWrite::Failed:
        file.cancelWriting();
        if (error.isEmpty()) error = Tr("PDF-bestand kan niet worden gemaakt");
        return false;
      case TPdfWrite::Unsupported:
        // The partial output is dropped, and this QSaveFile closes at the end of the scope before
        // the fall-back opens the same name again.
        file.cancelWriting();
        break;
    }
  }
  return SavePdfThroughQt(doc, fileName, error);
}

bool PrintDocument(const TReportDocument& doc, QPrinter& printer, int fromPage, int toPage,
                   QString& error) {
  // For example, pages 0 to 99 of a 3-page document give 1 to 3, while 5 to 3 prints nothing and
  // still returns true.
  const int first = std::max(1, fromPage);
  const int last = std::min(doc.PageCount(), toPage);
  // Full page puts the origin at the paper's corner rather than the printable area, matching
  // RenderPage.
  printer.setFullPage(true);
  printer.setPageOrientation(doc.Layout.Landscape ? QPageLayout::Landscape
                                                  : QPageLayout::Portrait);
  printer.setDocName(doc.Title);
  if (first > last) return true;  // nothing in the range
  QPainter painter;
  if (!painter.begin(&printer)) {
    error = Tr("De printer kan niet worden gebruikt");
    return false;
  }
  for (int page = first; page <= last; ++page) {
    if (page > first) printer.newPage();
    RenderPage(painter, doc, page - 1);
  }
  painter.end();
  return true;
}

}  // namespace hb
