// Drawing recorded report pages (platform/reportcanvas.h) to a device: a painter (the preview's
// page image), a printer or a PDF file.
//
//   QImage page = RenderPageImage(*doc, 0, 96);                 // page 1 at 96 dots per inch
//   QString error;
//   if (!SavePdf(*doc, "/tmp/rapport.pdf", error)) Dialogs().Warning(..., error);
//   PrintDocument(*doc, ProgramPrinter(), 2, 3, error);         // pages 2 and 3
//
// Every device gets the same recorded positions, scaled by its resolution; fonts are given in
// points, so the device sizes them. The PDF holds the text as text (searchable) with the
// fonts embedded.
#pragma once

#include <QImage>
#include <QString>

class QPainter;
class QPrinter;

namespace hb {

struct TReportDocument;

// Draws page index (0-based) with the painter, whose device's resolution gives the scale; the
// origin is the paper's top left corner.
void RenderPage(QPainter& painter, const TReportDocument& doc, int index);

// The page as a white image at dpi dots per inch.
QImage RenderPageImage(const TReportDocument& doc, int index, double dpi);

// Writes the whole document as a PDF file, with the report PDF writer (platform/reportpdf.h),
// or through QPdfWriter when a font cannot be embedded by it. The file is replaced only when
// the PDF was written completely; otherwise false, error says why and an existing file is
// left as it was.
bool SavePdf(const TReportDocument& doc, const QString& fileName, QString& error);

// Writes the whole document as a PDF file drawn through QPdfWriter (SavePdf's fall-back),
// with the same replace-when-complete behaviour.
bool SavePdfThroughQt(const TReportDocument& doc, const QString& fileName, QString& error);

// Prints pages fromPage to toPage (1-based, clamped to the document) on the printer, in the
// document's orientation; false with error when the printer cannot be used.
bool PrintDocument(const TReportDocument& doc, QPrinter& printer, int fromPage, int toPage,
                   QString& error);

}  // namespace hb
