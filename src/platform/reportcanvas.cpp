#include "platform/reportcanvas.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QPageLayout>
#include <QPrinter>
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace hb {

namespace {

constexpr double kEps = 1e-9;

double ToInches(double value, QPageLayout::Unit unit) {
  switch (unit) {
    case QPageLayout::Millimeter:
      return value / 25.4;
    case QPageLayout::Point:
      return value / 72.0;
    case QPageLayout::Inch:
      return value;
    case QPageLayout::Pica:
      return value / 6.0;
    case QPageLayout::Didot:
      return value * 0.375972 / 25.4;
    case QPageLayout::Cicero:
      return value * 4.51166 / 25.4;
  }
  return value;
}

// Maps the memory of a page's reserved item list at once. A report records about a million
// items (some 170 MB); written one by one, every new 4 KB of them would stop the program for
// a page fault of its own, which costs about as much as laying the items out.
void Prefault(const QList<TCanvasItem>& items) {
#ifdef MADV_POPULATE_WRITE
  static const uintptr_t page = uintptr_t(sysconf(_SC_PAGESIZE));
  if (items.capacity() == 0 || page == 0) return;
  const auto begin = reinterpret_cast<uintptr_t>(items.constData());
  const uintptr_t end = begin + uintptr_t(items.capacity()) * sizeof(TCanvasItem);
  // Whole pages inside the list's memory only; errors (an older system) change nothing.
  const uintptr_t first = (begin + page - 1) / page * page;
  const uintptr_t last = end / page * page;
  if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
#else
  (void)items;
#endif
}

}  // namespace

TPageLayout TPageLayout::FromPrinter(const QPrinter& printer) {
  TPageLayout layout;
  const QPageLayout page = printer.pageLayout();
  layout.Paper = page.pageSize().size(QPageSize::Inch);
  layout.Landscape = page.orientation() == QPageLayout::Landscape;
  const QMarginsF m = page.minimumMargins();
  const QMarginsF inches(ToInches(m.left(), page.units()), ToInches(m.top(), page.units()),
                         ToInches(m.right(), page.units()), ToInches(m.bottom(), page.units()));
  if (inches.left() > 0 || inches.top() > 0 || inches.right() > 0 || inches.bottom() > 0)
    layout.Unprintable = inches;
  if (printer.resolution() > 0) layout.Resolution = printer.resolution();
  return layout;
}

QStringList TReportPage::Texts() const {
  QStringList texts;
  for (const TCanvasItem& item : Items)
    if (item.Kind == TCanvasItemKind::Text) texts.append(item.Text);
  return texts;
}

QFont CanvasQFont(const TCanvasFont& font) {
  QString family = font.Name;
  const QString lower = family.toLower();
  if (lower == "arial" || lower == "helvetica")
    family = "Liberation Sans";
  else if (lower == "courier new" || lower == "courier")
    family = "Liberation Mono";
  else if (lower == "times new roman" || lower == "times")
    family = "Liberation Serif";
  QFont f(family);
  f.setPointSizeF(font.Size > 0 ? font.Size : 10);
  f.setBold(font.Bold);
  f.setItalic(font.Italic);
  f.setUnderline(font.Underline);
  // Without hinting glyph advances scale with the resolution, so a page measured at the
  // printer's resolution keeps its proportions on the screen.
  f.setHintingPreference(QFont::PreferNoHinting);
  return f;
}

// Font metrics on a device of the layout's resolution, one set per font. A report uses a
// handful of fonts and prints the same texts (names, dates, times) over and over, so the
// last font used is looked at first and measured widths are kept per font.
struct TReportCanvas::TMeasure {
  struct TFont {
    TCanvasFont font;
    QFontMetricsF metrics;
    TMetrics inches;
    QHash<QString, double> widths;  // horizontal advance in device dots
  };
  // Widths kept per font; past this many the font starts afresh (free text is seldom repeated).
  static constexpr int kMaxWidths = 1 << 16;

  explicit TMeasure(int resolution) : device(8, 8, QImage::Format_RGB32), dpi(resolution) {
    const int dpm = qRound(resolution / 0.0254);
    device.setDotsPerMeterX(dpm);
    device.setDotsPerMeterY(dpm);
  }
  TFont& For(const TCanvasFont& font) {
    if (last && last->font == font) return *last;
    for (const std::unique_ptr<TFont>& f : fonts)
      if (f->font == font) return *(last = f.get());
    const QFontMetricsF fm(CanvasQFont(font), &device);
    fonts.push_back(std::make_unique<TFont>(
        TFont{font, fm, {fm.ascent() / dpi, fm.lineSpacing() / dpi}, {}}));
    return *(last = fonts.back().get());
  }
  double Width(const TCanvasFont& font, const QString& text) {
    TFont& f = For(font);
    auto it = f.widths.constFind(text);
    if (it != f.widths.constEnd()) return it.value();
    if (f.widths.size() >= kMaxWidths) f.widths.clear();
    const double width = f.metrics.horizontalAdvance(text);
    f.widths.insert(text, width);
    return width;
  }
  QImage device;
  double dpi;
  std::vector<std::unique_ptr<TFont>> fonts;
  TFont* last = nullptr;
};

TReportCanvas::TReportCanvas(const TPageLayout& layout)
    : doc_(std::make_shared<TReportDocument>()),
      measure_(std::make_unique<TMeasure>(layout.Resolution > 0 ? layout.Resolution : 1200)) {
  doc_->Layout = layout;
  if (doc_->Layout.Resolution <= 0) doc_->Layout.Resolution = 1200;
  margins_ = layout.Unprintable;
  x_ = margins_.left();
  lineTop_ = margins_.top();
}

TReportCanvas::~TReportCanvas() = default;

// ---- document

void TReportCanvas::BeginDoc() {
  if (started_) return;
  started_ = true;
  StartPage();
}

void TReportCanvas::EndDoc() {
  if (!started_) BeginDoc();
  FinishLine();
}

void TReportCanvas::NewPage() {
  if (!started_) {
    BeginDoc();
    return;
  }
  FinishLine();
  StartPage();
}

int TReportCanvas::CurrentPage() const {
  return doc_->PageCount();
}

TReportPage& TReportCanvas::Page() {
  if (!started_) BeginDoc();
  return doc_->Pages.back();
}

void TReportCanvas::StartPage() {
  // Pages of a report hold about as many items as the one before.
  const qsizetype before = doc_->Pages.isEmpty() ? 0 : doc_->Pages.back().Items.size();
  doc_->Pages.append(TReportPage());
  doc_->Pages.back().Items.reserve(before);
  Prefault(doc_->Pages.back().Items);
  x_ = margins_.left();
  lineTop_ = margins_.top();
  tabIndex_ = 0;
  if (OnPrintHeader) {
    const TCanvasFont font = font_;
    const QColor color = color_;
    const int shade = tabShade_;
    inHeader_ = true;
    struct TEndHeader {
      bool& flag;
      ~TEndHeader() { flag = false; }
    } endHeader{inHeader_};
    OnPrintHeader(*this);
    font_ = font;
    color_ = color;
    tabShade_ = shade;
  }
  tabIndex_ = 0;
  if (pendingText_.isEmpty() && pendingFill_.isEmpty()) x_ = margins_.left();
  bodyTop_ = lineTop_;
}

// ---- geometry and cursor

void TReportCanvas::SetMargins(double left, double top, double right, double bottom) {
  margins_ = QMarginsF(left, top, right, bottom);
}

void TReportCanvas::Home() {
  FinishLine();
  x_ = margins_.left();
  lineTop_ = margins_.top();
  tabIndex_ = 0;
}

TReportCanvas::TMetrics TReportCanvas::Metrics(const TCanvasFont& font) const {
  return measure_->For(font).inches;
}

double TReportCanvas::LineHeight() const {
  return std::max(pendingSpacing_, Metrics(font_).lineSpacing);
}

int TReportCanvas::LinesLeft() const {
  const double room = PageHeight() - margins_.bottom() - lineTop_;
  const double height = LineHeight();
  if (room <= 0 || height <= 0) return 0;
  return int(std::floor(room / height + kEps));
}

void TReportCanvas::NewLine() {
  if (!started_) BeginDoc();
  const double height = LineHeight();
  FinishLine();
  lineTop_ += height;
  x_ = margins_.left();
  tabIndex_ = 0;
}

void TReportCanvas::FinishLine() {
  if (pendingText_.isEmpty() && pendingFill_.isEmpty()) return;
  const double height = LineHeight();
  QList<TCanvasItem>& items = doc_->Pages.back().Items;
  for (int i : pendingText_) items[i].Pos.setY(lineTop_ + pendingAscent_);
  for (int i : pendingFill_) {
    items[i].Pos.setY(lineTop_);
    items[i].Size.setHeight(height);
  }
  pendingText_.clear();
  pendingFill_.clear();
  pendingAscent_ = 0;
  pendingSpacing_ = 0;
}

void TReportCanvas::BeforePlacing() {
  if (!started_) BeginDoc();
  if (inHeader_ || !pendingText_.isEmpty() || !pendingFill_.isEmpty()) return;
  // The first text of a line that would reach below the bottom margin goes to a new page,
  // unless the line is the first of the page's body (a page too small for any line).
  if (lineTop_ <= bodyTop_ + kEps) return;
  if (lineTop_ + LineHeight() <= PageHeight() - margins_.bottom() + kEps) return;
  const double x = x_;
  const int tab = tabIndex_;
  NewPage();
  x_ = x;
  tabIndex_ = tab;
}

// ---- font

void TReportCanvas::SetFont(const QString& name, double size) {
  font_.Name = name;
  font_.Size = size;
}

void TReportCanvas::SetFontSize(double size) {
  font_.Size = size;
}

double TReportCanvas::TextWidth(const QString& text) const {
  if (text.isEmpty()) return 0;
  return measure_->Width(font_, text) / measure_->dpi;
}

int TReportCanvas::FitLength(const QString& text, double width) const {
  if (TextWidth(text) <= width + kEps) return int(text.size());
  // Widths grow with the prefix: the longest prefix that fits by bisection.
  int lo = 0, hi = int(text.size());
  while (hi - lo > 1) {
    const int mid = (lo + hi) / 2;
    // Prefixes are measured without being kept: they are seldom printed as they are.
    if (measure_->For(font_).metrics.horizontalAdvance(text.left(mid)) / measure_->dpi <=
        width + kEps)
      lo = mid;
    else
      hi = mid;
  }
  return lo;
}

// ---- tab stops

void TReportCanvas::ClearTabs() {
  tabs_.clear();
  tabIndex_ = 0;
}

void TReportCanvas::SetTab(double left, TJustify justify, double width, double margin,
                           int shade) {
  TTabStop tab;
  if (left < 0)
    tab.Left = tabs_.isEmpty() ? margins_.left() : tabs_.back().Left + tabs_.back().Width;
  else
    tab.Left = left;
  tab.Width = std::max(0.0, width);
  tab.Justify = justify;
  tab.Margin = std::max(0.0, margin);
  tab.Shade = std::clamp(shade, 0, 100);
  tabs_.append(tab);
}

void TReportCanvas::PrintTab(const QString& text) {
  if (tabIndex_ >= tabs_.size()) {
    Print(text);
    return;
  }
  BeforePlacing();
  const TTabStop tab = tabs_.at(tabIndex_++);
  const int shade = tabShade_ > 0 ? tabShade_ : tab.Shade;
  if (shade > 0) AddCellFill(tab.Left, tab.Width, shade);
  const double room = std::max(0.0, tab.Width - 2 * tab.Margin);
  // Most texts fit whole: measured once and kept as they are.
  double width = TextWidth(text);
  QString shown = text;
  // A right-justified text too wide for its cell (a large total of hours or an amount) is
  // drawn whole when the room to its left is free up to the text printed before it on the
  // line: cut at the right it would show a different number.
  if (width > room + kEps && !(tab.Justify == TJustify::Right && FreeLeftOf(tab) >= width - kEps)) {
    shown = text.left(FitLength(text, room));
    width = TextWidth(shown);
  }
  double x = tab.Left + tab.Margin;
  if (tab.Justify == TJustify::Right)
    x = tab.Left + tab.Width - tab.Margin - width;
  else if (tab.Justify == TJustify::Center)
    x = tab.Left + (tab.Width - width) / 2;
  if (!shown.isEmpty()) AddText(shown, x, width);
  x_ = tab.Left + tab.Width;
}

double TReportCanvas::FreeLeftOf(const TTabStop& tab) {
  double limit = margins_.left();
  const QList<TCanvasItem>& items = Page().Items;
  for (int i : pendingText_) {
    const TCanvasItem& item = items.at(i);
    limit = std::max(limit, item.Pos.x() + item.Size.width() + tab.Margin);
  }
  return tab.Left + tab.Width - tab.Margin - limit;
}

// ---- free text and drawing

void TReportCanvas::AddText(const QString& text, double x, double width) {
  const TMetrics m = Metrics(font_);
  QList<TCanvasItem>& items = Page().Items;
  pendingText_.append(int(items.size()));
  // Made in place: a report records about a million of them.
  TCanvasItem& item = items.emplaceBack();
  item.Kind = TCanvasItemKind::Text;
  item.Pos = QPointF(x, lineTop_);
  item.Size = QSizeF(width, m.lineSpacing);
  item.Text = text;
  item.Font = font_;
  item.Color = color_;
  pendingAscent_ = std::max(pendingAscent_, m.ascent);
  pendingSpacing_ = std::max(pendingSpacing_, m.lineSpacing);
}

void TReportCanvas::AddCellFill(double left, double width, int shade) {
  const TMetrics m = Metrics(font_);
  TCanvasItem item;
  item.Kind = TCanvasItemKind::Fill;
  item.Pos = QPointF(left, lineTop_);
  item.Size = QSizeF(width, m.lineSpacing);
  const double level = 1.0 - std::clamp(shade, 0, 100) / 100.0;
  item.Color = QColor::fromRgbF(level, level, level);
  QList<TCanvasItem>& items = Page().Items;
  pendingFill_.append(int(items.size()));
  items.append(std::move(item));
  pendingAscent_ = std::max(pendingAscent_, m.ascent);
  pendingSpacing_ = std::max(pendingSpacing_, m.lineSpacing);
}

void TReportCanvas::Print(const QString& text) {
  BeforePlacing();
  const double width = TextWidth(text);
  if (!text.isEmpty()) AddText(text, x_, width);
  x_ += width;
}

void TReportCanvas::PrintLeft(const QString& text, double x) {
  BeforePlacing();
  const double width = TextWidth(text);
  if (!text.isEmpty()) AddText(text, x, width);
  x_ = x + width;
}

void TReportCanvas::PrintRight(const QString& text, double x) {
  BeforePlacing();
  const double width = TextWidth(text);
  if (!text.isEmpty()) AddText(text, x - width, width);
  x_ = x;
}

void TReportCanvas::PrintCenter(const QString& text, double x) {
  BeforePlacing();
  const double width = TextWidth(text);
  if (!text.isEmpty()) AddText(text, x - width / 2, width);
  x_ = x + width / 2;
}

void TReportCanvas::HorizontalLine(double x1, double x2, double penWidth, const QColor& color) {
  const double y = lineTop_ + LineHeight() / 2;
  Line(QPointF(x1, y), QPointF(x2, y), penWidth, color);
}

void TReportCanvas::Line(const QPointF& from, const QPointF& to, double penWidth,
                         const QColor& color) {
  TCanvasItem item;
  item.Kind = TCanvasItemKind::Line;
  item.Pos = from;
  item.End = to;
  item.PenWidth = penWidth;
  item.Color = color;
  Page().Items.append(item);
}

void TReportCanvas::FillRect(const QRectF& rect, const QColor& color) {
  TCanvasItem item;
  item.Kind = TCanvasItemKind::Fill;
  item.Pos = rect.topLeft();
  item.Size = rect.size();
  item.Color = color;
  Page().Items.append(item);
}

void TReportCanvas::DrawImage(const QRectF& rect, const QImage& image) {
  TCanvasItem item;
  item.Kind = TCanvasItemKind::Image;
  item.Pos = rect.topLeft();
  item.Size = rect.size();
  item.Image = image;
  Page().Items.append(item);
}

}  // namespace hb
