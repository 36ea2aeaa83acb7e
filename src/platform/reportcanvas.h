// The report canvas: lays out report pages line by line and records them, once, as a display
// list per page. The recorded pages are then drawn, identically, to the preview, a printer or
// a PDF file (platform/reportoutput.h).
//
//   TReportCanvas canvas(TPageLayout::FromPrinter(ProgramPrinter()));
//   canvas.OnPrintHeader = [](TReportCanvas& c) {       // at the start of every page
//     c.SetMargins(0.45, 0.45, 0.45, 0.25);
//     c.Home();
//     c.SetBold(true); c.PrintLeft("Urenverantwoording", c.MarginLeft()); c.NewLine();
//   };
//   canvas.BeginDoc();
//   canvas.ClearTabs();
//   canvas.SetTab(TReportCanvas::kNextTab, TJustify::Left, 2.0, 0.03, 0);
//   canvas.SetTab(TReportCanvas::kNextTab, TJustify::Right, 1.0, 0.03, 0);
//   canvas.PrintTab("Klant A"); canvas.PrintTab("12:30"); canvas.NewLine();
//   if (canvas.LinesLeft() < 3) canvas.NewPage();
//   canvas.EndDoc();
//   std::shared_ptr<TReportDocument> doc = canvas.Document();
//
// Units are inches, measured from the top left corner of the paper. Text is measured with
// the font metrics of a device of the page layout's resolution (the printer's, 1200 dots per
// inch for PDF), so line and page breaks are decided once, here, and every output shows the
// same breaks.
//
// Lines: the cursor stands at the top of the current line. Text printed on a line is placed
// when the line ends: its baseline lies the largest ascent of the line's fonts below the line
// top, and the line is as high as the largest line spacing of its fonts (the current font's
// when nothing was printed on it). A line that would reach below the bottom margin starts a
// new page before its first text is placed; forced breaks come from NewPage.
//
// Tab stops: each has a left edge, a width, a justification, an inner margin kept free on both
// sides and a shade (percentage of grey). PrintTab puts the next text into the next tab stop of
// the line; text wider than the room inside the margins is cut at the right, by characters.
// A shaded tab stop fills its whole cell (tab width, line height) before its text is drawn;
// TabShade, while not 0, shades every tab stop printed.
//
// Header: OnPrintHeader runs at the start of every page (BeginDoc, NewPage and automatic
// breaks), with the cursor at the top left margin. The canvas keeps the caller's font,
// colour, tab shade and line position in the tab stops over the header; tab stops are the
// header's to save and restore (SaveTabs / RestoreTabs).
#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QMarginsF>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <functional>
#include <limits>
#include <memory>

class QPrinter;
class QFont;

namespace hb {

// The paper and the printable area of the device a report is laid out for.
struct TPageLayout {
  QSizeF Paper{8.2677, 11.6929};  // portrait paper size in inches (A4)
  bool Landscape = false;
  QMarginsF Unprintable{0.25, 0.25, 0.25, 0.25};  // inches the device cannot print on
  int Resolution = 1200;                          // dots per inch for measuring text

  // The page as laid out: paper turned for landscape.
  double PageWidth() const { return Landscape ? Paper.height() : Paper.width(); }
  double PageHeight() const { return Landscape ? Paper.width() : Paper.height(); }

  // The layout of a printer's paper and unprintable margins, at its resolution. A printer
  // that reports no unprintable margins (PDF output) gets 0.25 inch all round.
  static TPageLayout FromPrinter(const QPrinter& printer);
};

enum class TJustify { Left, Center, Right };

struct TTabStop {
  double Left = 0;    // inches from the paper's left edge
  double Width = 0;   // inches
  TJustify Justify = TJustify::Left;
  double Margin = 0;  // inches kept free inside each side
  int Shade = 0;      // percentage of grey, 0 none
};
using TTabSet = QList<TTabStop>;

// A font as recorded: family as given to the canvas, size in points.
struct TCanvasFont {
  QString Name = QStringLiteral("Arial");
  double Size = 10;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool operator==(const TCanvasFont&) const = default;
};

enum class TCanvasItemKind { Text, Line, Fill, Image };

// One recorded drawing operation; all positions in inches.
struct TCanvasItem {
  TCanvasItemKind Kind = TCanvasItemKind::Text;
  QPointF Pos;      // text: left end of the baseline; line: start; fill, image: top left
  QPointF End;      // line: end
  QSizeF Size;      // fill, image: size; text: measured width and line height
  QString Text;     // text
  TCanvasFont Font; // text
  QColor Color = Qt::black;  // text, line and fill colour
  double PenWidth = 0;       // line width
  QImage Image;              // image
};

}  // namespace hb

// Items are moved in memory when a page's list grows: all their members allow that.
Q_DECLARE_TYPEINFO(hb::TCanvasFont, Q_RELOCATABLE_TYPE);
Q_DECLARE_TYPEINFO(hb::TCanvasItem, Q_RELOCATABLE_TYPE);

namespace hb {

struct TReportPage {
  QList<TCanvasItem> Items;

  // The texts of the page in recorded order (tests and searches).
  QStringList Texts() const;
};

}  // namespace hb

Q_DECLARE_TYPEINFO(hb::TReportPage, Q_RELOCATABLE_TYPE);

namespace hb {

// The recorded pages of one report with the layout they were made for.
struct TReportDocument {
  TPageLayout Layout;
  QString Title;  // shown by the preview and given to the printer and PDF as document name
  QList<TReportPage> Pages;

  int PageCount() const { return int(Pages.size()); }
};

// The font a recorded font is drawn with: Arial, Courier New and Times New Roman are the
// metric-compatible Liberation fonts; size in points, no hinting, so widths scale exactly.
QFont CanvasQFont(const TCanvasFont& font);

class TReportCanvas {
 public:
  // SetTab's left edge for "right after the previous tab stop" (the left margin for the first).
  static constexpr double kNextTab = -1;

  explicit TReportCanvas(const TPageLayout& layout);
  ~TReportCanvas();
  TReportCanvas(const TReportCanvas&) = delete;
  TReportCanvas& operator=(const TReportCanvas&) = delete;

  std::function<void(TReportCanvas&)> OnPrintHeader;

  // ---- document
  // Starts page 1 (and runs the header). A canvas records one document.
  void BeginDoc();
  // Places the text of the last line; the document is complete.
  void EndDoc();
  void NewPage();
  // Marks the report as stopped by the user; the caller ends its loop and the canvas records
  // nothing more.
  void Abort() { aborted_ = true; }
  bool Aborted() const { return aborted_; }
  int CurrentPage() const;  // 1-based; 0 before BeginDoc
  std::shared_ptr<TReportDocument> Document() const { return doc_; }
  const TPageLayout& Layout() const { return doc_->Layout; }
  void SetTitle(const QString& title) { doc_->Title = title; }

  // ---- page geometry (inches)
  double PageWidth() const { return Layout().PageWidth(); }
  double PageHeight() const { return Layout().PageHeight(); }
  const QMarginsF& Unprintable() const { return Layout().Unprintable; }
  void SetMargins(double left, double top, double right, double bottom);
  double MarginLeft() const { return margins_.left(); }
  double MarginTop() const { return margins_.top(); }
  double MarginRight() const { return margins_.right(); }
  double MarginBottom() const { return margins_.bottom(); }
  double TextWidth() const { return PageWidth() - margins_.left() - margins_.right(); }
  // A number of the measuring device's dots, in inches ("a line 3 device units wide").
  double DeviceUnits(double dots) const { return dots / Layout().Resolution; }

  // ---- cursor
  double XPos() const { return x_; }
  double YPos() const { return lineTop_; }  // top of the current line
  void SetXPos(double x) { x_ = x; }
  // Moves to the top left margin (the current line's text is placed first).
  void Home();
  // Ends the current line: places its text and moves one line height down to the left margin.
  void NewLine();
  // Height of the current line: the largest line spacing of its fonts, at least the current
  // font's.
  double LineHeight() const;
  // Whole lines of the current line height from the top of the current line to the bottom
  // margin, the current line included.
  int LinesLeft() const;

  // ---- font
  void SetFont(const QString& name, double size);
  void SetFontSize(double size);
  void SetBold(bool on) { font_.Bold = on; }
  void SetItalic(bool on) { font_.Italic = on; }
  void SetUnderline(bool on) { font_.Underline = on; }
  void SetFontColor(const QColor& color) { color_ = color; }
  const TCanvasFont& Font() const { return font_; }
  QColor FontColor() const { return color_; }
  // Printed width of a text in the current font, in inches.
  double TextWidth(const QString& text) const;
  // The longest prefix of text that fits in width (inches), in characters.
  int FitLength(const QString& text, double width) const;

  // ---- tab stops
  void ClearTabs();
  // left: an edge in inches, or kNextTab. margin in inches; shade a percentage.
  void SetTab(double left, TJustify justify, double width, double margin, int shade);
  const TTabSet& Tabs() const { return tabs_; }
  TTabSet SaveTabs() const { return tabs_; }
  void RestoreTabs(const TTabSet& tabs) { tabs_ = tabs; }
  void SetTabShade(int shade) { tabShade_ = shade; }
  int TabShade() const { return tabShade_; }
  // Prints text into the next tab stop of the line; past the last tab stop the text is
  // printed at the cursor.
  void PrintTab(const QString& text);
  // Index of the tab stop the next PrintTab uses.
  int TabIndex() const { return tabIndex_; }

  // ---- free text and drawing
  void Print(const QString& text);                    // at the cursor, which moves past it
  void PrintLeft(const QString& text, double x);      // text starting at x
  void PrintRight(const QString& text, double x);     // text ending at x
  void PrintCenter(const QString& text, double x);    // text centred on x
  // A horizontal line across [x1, x2] through the middle of the current line.
  void HorizontalLine(double x1, double x2, double penWidth, const QColor& color = Qt::black);
  void Line(const QPointF& from, const QPointF& to, double penWidth,
            const QColor& color = Qt::black);
  void FillRect(const QRectF& rect, const QColor& color);
  void DrawImage(const QRectF& rect, const QImage& image);

 private:
  struct TMetrics {
    double ascent = 0, lineSpacing = 0;
  };
  TMetrics Metrics(const TCanvasFont& font) const;
  TReportPage& Page();
  void StartPage();
  void BeforePlacing();  // breaks the page when the line does not fit any more
  void AddText(const QString& text, double x, double width);
  // Inches free left of a tab stop's right inner margin: up to the left margin, or to the
  // end of the texts already on the line (plus the tab's margin).
  double FreeLeftOf(const TTabStop& tab);
  void AddCellFill(double left, double width, int shade);
  void FinishLine();

  std::shared_ptr<TReportDocument> doc_;
  QMarginsF margins_;
  double x_ = 0;
  double lineTop_ = 0;
  double bodyTop_ = 0;  // line top after the header: a page never breaks above it
  TCanvasFont font_;
  QColor color_ = Qt::black;
  TTabSet tabs_;
  int tabShade_ = 0;
  int tabIndex_ = 0;
  bool started_ = false;
  bool inHeader_ = false;
  bool aborted_ = false;
  // Items of the current line, placed vertically when it ends.
  QList<int> pendingText_;
  QList<int> pendingFill_;
  double pendingAscent_ = 0;
  double pendingSpacing_ = 0;
  struct TMeasure;
  std::unique_ptr<TMeasure> measure_;
};

}  // namespace hb
