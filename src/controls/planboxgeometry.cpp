/*
 * Maps between the planner's cell grid and pixels for TPlanGeometry, using its column width, row
 * height, counts and style, and finds runs of free rows in a column among occupied rectangles.
 * TXRect bounds are inclusive cell indexes. Captions carry "#" markup: bold and italic switches, a
 * rule, a colour tag, and "##" for a literal "#". Tokenize splits a caption once for all three
 * users: the token list, the pixel layout and the plain text.
 */
#include "controls/planboxgeometry.h"

#include <QFontMetrics>
#include <algorithm>

namespace hb {

// The lowest byte is red, the next green, the next blue; higher bits are ignored.
QColor ToQColor(TColor color) {
  return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

// Each channel is multiplied, truncated to int and clamped, so 200 × 1.5 = 300 gives 255. Bits
// above blue are dropped.
TColor ScaleColor(TColor color, double factor) {
  auto channel = [&](int shift) {
    int v = int(double((color >> shift) & 0xFF) * factor);
    return TColor(std::clamp(v, 0, 255)) << shift;
  };
  return channel(0) | channel(8) | channel(16);
}

int TPlanGeometry::ColOfX(int x) const {
  // The last eighth of a column already counts as the next one: with ColWidth 80, x = 70 gives
  // (70+10)/80 = 1. A result above ColCount becomes ColCount - 1; ColCount itself is returned as
  // it is.
  int c = (x + ColWidth / 8) / ColWidth;
  return c > ColCount ? ColCount - 1 : c;
}

int TPlanGeometry::RowOfY(int y) const {
  // Rounds to the nearest row boundary: with RowHeight 20, y = 29 gives 1 and y = 30 gives 2. The
  // result is capped at RowCount.
  int r = (y + RowHeight / 2) / RowHeight;
  return r > RowCount ? RowCount : r;
}

int TPlanGeometry::CellCol(int x) const {
  // Clamped into a valid index; with no columns the result is 0.
  return std::clamp(ColOfX(x), 0, std::max(0, ColCount - 1));
}

int TPlanGeometry::CellRow(int y) const {
  return std::clamp(RowOfY(y), 0, std::max(0, RowCount - 1));
}

// Bounds are inclusive, so Left 2 to Right 3 spans two columns, and a block is at least one cell
// in each direction. The XP style insets the block by 2 px and shrinks it by 1 px.
TPixBounds TPlanGeometry::BlockBounds(const TXRect& r) const {
  TPixBounds b;
  b.x = r.Left * ColWidth;
  b.y = r.Top * RowHeight;
  b.width = std::max((r.Right - r.Left + 1) * ColWidth, ColWidth);
  b.height = std::max((r.Bottom - r.Top + 1) * RowHeight, RowHeight);
  if (Style == TXActionStyle::xasXP) {
    b.x += 2;
    b.y += 2;
    b.width -= 1;
    b.height -= 1;
  }
  return b;
}

// The far edges go through the same rounding, minus one: RowHeight 20, y 40, height 60 gives Top 2
// and Bottom RowOfY(100) - 1 = 4.
TXRect TPlanGeometry::RectFromBounds(const TPixBounds& b) const {
  TXRect r;
  r.Top = RowOfY(b.y);
  r.Left = ColOfX(b.x);
  r.Bottom = RowOfY(b.y + b.height) - 1;
  r.Right = ColOfX(b.x + b.width) - 1;
  return r;
}

// c is the column, and t and e are the first and last occupied rows (inclusive).
void TPlanGeometry::OccupiedCells(const TPixBounds& b, int& c, int& t, int& e) const {
  c = ColOfX(b.x);
  t = RowOfY(b.y);
  e = RowOfY(b.y + b.height) - 1;
}

// Only rectangles starting in column c count; the entry at index self is skipped, so a block does
// not collide with itself.
bool OverlapsAny(const QList<TXRect>& others, int self, int c, int t, int e) {
  for (int i = 0; i < others.size(); ++i) {
    if (i == self) continue;
    const TXRect& o = others[i];
    if (o.Left == c && o.Top <= e && t <= o.Bottom) return true;
  }
  return false;
}

// Only rectangles spanning column c matter. If several contain r, the last one in list order
// decides the jump.
int NextFreeRow(const QList<TXRect>& rects, int c, int r) {
  // Each step moves below a rectangle that contains row r, so r only grows and the walk ends.
  for (;;) {
    const TXRect* last = nullptr;
    for (const TXRect& o : rects)
      if (o.Left <= c && c <= o.Right && o.Top <= r && r <= o.Bottom) last = &o;
    if (!last) return r;
    r = last->Bottom + 1;
  }
}

// Only rect's left column is scanned. Example: rows 0..9 with rows 3..4 occupied give the runs
// 0..2 and 5..9.
QList<TXRect> FreeCellRuns(const QList<TXRect>& rects, const TXRect& rect) {
  QList<TXRect> runs;
  const int col = rect.Left;
  int a = rect.Top;
  while (a <= rect.Bottom) {
    a = NextFreeRow(rects, col, a);
    if (a > rect.Bottom) break;
    int c = a;
    while (c < rect.Bottom && NextFreeRow(rects, col, c + 1) == c + 1) ++c;
    runs.append(TXRect{col, a, col, c});
    a = c + 1;
  }
  return runs;
}

// --- caption markup ---

namespace {

// ASCII letters, digits and the opening brackets continue a word; anything else ends it.
bool IsWordChar(QChar ch) {
  ushort u = ch.unicode();
  return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || (u >= '0' && u <= '9') || u == '(' ||
         u == '{' || u == '[';
}

// Calls token(text) for every token, skipping lone line feeds and lone carriage returns.
template <typename F>
void Tokenize(const QString& s, F token) {
  const int n = int(s.size());
  int i = 0;
  while (i < n) {
    QChar ch = s[i];
    if (ch == '#' && i + 1 < n && s[i + 1] == '#') {
      token(QStringLiteral("##"));  // an escaped "#", drawn as text
      i += 2;
    } else if (ch == '#') {
      // The tag token keeps both "#" signs, as in "#B+#".
      int close = int(s.indexOf('#', i + 1));
      int end = close < 0 ? n : close + 1;  // an unclosed tag runs to the end
      token(s.mid(i, end - i));
      i = end;
    } else if (ch == '\r') {
      if (i + 1 < n && s[i + 1] == '\n') {
        token(QStringLiteral("\r\n"));
        i += 2;
      } else {
        ++i;
      }
    } else if (ch == '\n') {
      ++i;
    } else {
      // A character that is not a word character becomes a one-character token, so each pass
      // advances.
      int j = i;
      while (j < n && IsWordChar(s[j])) ++j;
      // The character that ends the word belongs to it, unless it opens a tag or a line break.
      if (j < n && s[j] != '#' && s[j] != '\r') ++j;
      token(s.mid(i, j - i));
      i = j;
    }
  }
}

bool ParseColorTag(const QString& tag, TColor& color) {
  if (!tag.startsWith(QLatin1String("#C")) || tag.size() < 3 || !tag.endsWith('#')) return false;
  bool ok = false;
  // "#C...#" takes the text between the "C" and the closing "#" as a number. A tag that does not
  // parse still counts as a colour tag and sets colour 0.
  qlonglong v = tag.mid(2, tag.size() - 3).toLongLong(&ok);
  color = ok ? TColor(v) : 0;
  return true;
}

}  // namespace

// Every "#" is doubled, so user text survives Tokenize as "##" tokens.
QString EscapeCaptionText(const QString& text) {
  QString out = text;
  return out.replace('#', QLatin1String("##"));
}

QStringList CaptionTokens(const QString& caption) {
  QStringList tokens;
  Tokenize(caption, [&](const QString& t) { tokens.append(t); });
  return tokens;
}

TCaptionLayout LayoutCaption(const QString& caption, const QFont& baseFont, int left, int top,
                             int right, int bottom) {
  TCaptionLayout layout;
  QFont font = baseFont;
  TColor color = 0;
  int x = left;
  int y = top;
  bool stopped = false;
  Tokenize(caption, [&](const QString& t) {
    if (stopped) return;
    // Metrics follow the current font, so a "#B+#" tag widens the words after it.
    QFontMetrics fm(font);
    if (t.startsWith('#') && t != QLatin1String("##")) {
      TColor c;
      if (t == QLatin1String("#B+#"))
        font.setBold(true);
      else if (t == QLatin1String("#B-#"))
        font.setBold(false);
      else if (t == QLatin1String("#I+#"))
        font.setItalic(true);
      else if (t == QLatin1String("#I-#"))
        font.setItalic(false);
      else if (t == QLatin1String("#HR#")) {
        // A rule starts a new line, is drawn 1 px below it up to 4 px before the right edge, and
        // adds 2 px to the line.
        x = left;
        y += fm.height();
        TCaptionRun rule;
        rule.isRule = true;
        rule.x = left;
        rule.x2 = right - 4;
        rule.y = y + 1;
        rule.color = color;
        layout.runs.append(rule);
        y += 2;
      } else if (ParseColorTag(t, c)) {
        color = c;
      }
      return;
    }
    if (t == QLatin1String("\r\n")) {
      y += fm.height();
      x = left;
      return;
    }
    const QString word = t == QLatin1String("##") ? QStringLiteral("#") : t;
    int width = fm.horizontalAdvance(word);
    int height = fm.height();
    // A word wraps only when the line already has text; an overlong word at the line start falls
    // through to the cut below.
    if (x > left && x + width > right) {
      y += height;
      x = left;
    }
    TCaptionRun run;
    run.x = x;
    run.y = y;
    run.bold = font.bold();
    run.italic = font.italic();
    run.color = color;
    // The run is cut to the longest prefix that fits in width, even when the bottom is what
    // overflows. After that, all later tokens are ignored.
    if (x + width > right || y + height > bottom) {
      // Draw what fits of the word and stop there.
      int len = int(word.size());
      while (len > 0 && x + fm.horizontalAdvance(word.left(len)) > right) --len;
      if (len > 0) {
        run.text = word.left(len);
        layout.runs.append(run);
      }
      layout.cut = true;
      stopped = true;
      return;
    }
    run.text = word;
    layout.runs.append(run);
    x += width;
  });
  return layout;
}

// Tags vanish except the rule, which becomes a blank line; a token that is only "|" becomes "/".
QString CaptionPlainText(const QString& caption) {
  QString out;
  Tokenize(caption, [&](const QString& t) {
    if (t == QLatin1String("##")) {
      out += '#';
    } else if (t.startsWith('#')) {
      if (t == QLatin1String("#HR#")) out += QLatin1String("\r\n\r\n");
    } else if (t == QLatin1String("|")) {
      out += '/';
    } else {
      out += t;
    }
  });
  // At most two trailing line breaks go, such as those a final "#HR#" adds.
  for (int i = 0; i < 2 && out.endsWith(QLatin1String("\r\n")); ++i) out.chop(2);
  return out;
}

}  // namespace hb
