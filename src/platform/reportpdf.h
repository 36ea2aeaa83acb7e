// A PDF writer for recorded report documents (platform/reportcanvas.h), much faster than
// drawing the pages through QPdfWriter: a report of a year holds about a million texts, and
// most of them (names, dates, times, amounts) repeat.
//
//   QString error;
//   switch (WriteReportPdf(doc, file, error)) {
//     case TPdfWrite::Written: ...
//     case TPdfWrite::Unsupported: ...  // draw through QPdfWriter instead
//     case TPdfWrite::Failed: ...       // error says why
//   }
//
// Each font file used is embedded as a TrueType subset (the glyphs used, glyph numbers kept)
// in a Type0 font with Identity-H encoding and a ToUnicode map, so the text can be extracted
// and searched. Glyph advances, kerning, the font's pixel size and the underline are those
// Qt's text engine uses on a device of the document's resolution, so every glyph stands where
// QPainter::drawText would put it. Texts are shaped once per font and text: the glyphs of each
// character and the kerning of each pair of characters, checked against the width Qt measures;
// other texts (scripts that reorder, join or combine, characters from a fallback font, control
// characters, or a width that does not match) are placed glyph by glyph from Qt's own layout.
#pragma once

#include <QString>

class QIODevice;

namespace hb {

struct TReportDocument;

enum class TPdfWrite {
  Written,      // the whole PDF was written to the device
  Unsupported,  // a font cannot be embedded this way (no TrueType outlines, not readable,
                // embedding not allowed, a variable font, or a style Qt would synthesise);
                // the device may hold a partial file, to be discarded
  Failed        // writing to the device failed; error is the device's error text
};

TPdfWrite WriteReportPdf(const TReportDocument& doc, QIODevice& out, QString& error);

}  // namespace hb
