#include "platform/reportpdf.h"

#include <QDateTime>
#include <QFont>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QHash>
#include <QIODevice>
#include <QImage>
#include <QPageSize>
#include <QRawFont>
#include <QTextLayout>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "platform/reportcanvas.h"

namespace hb {

namespace {

// ---- numbers and bytes

// Appends v / 10^decimals in the shortest form ("12.5", "-3", "0.25").
void AppendFixed(std::string& out, long long v, int decimals) {
  char buf[32];
  char* const end = buf + sizeof buf;
  char* p = end;
  const bool negative = v < 0;
  unsigned long long u = negative ? 0ull - static_cast<unsigned long long>(v) : v;
  int d = decimals;
  while (d > 0 && u % 10 == 0) {
    u /= 10;
    --d;
  }
  for (int i = 0; i < d; ++i) {
    *--p = char('0' + u % 10);
    u /= 10;
  }
  if (d > 0) *--p = '.';
  do {
    *--p = char('0' + u % 10);
    u /= 10;
  } while (u);
  if (negative) *--p = '-';
  out.append(p, size_t(end - p));
}

long long Scaled(double v, double scale) { return static_cast<long long>(std::floor(v * scale + 0.5)); }

// A real number with three decimals.
void AppendReal(std::string& out, double v) { AppendFixed(out, Scaled(v, 1000), 3); }

void AppendInt(std::string& out, long long v) { AppendFixed(out, v, 0); }

const char kHex[] = "0123456789ABCDEF";

void AppendHex4(std::string& out, unsigned v) {
  const char h[4] = {kHex[(v >> 12) & 15], kHex[(v >> 8) & 15], kHex[(v >> 4) & 15], kHex[v & 15]};
  out.append(h, 4);
}

// A text string of the document information: UTF-16BE with a byte order mark.
void AppendTextString(std::string& out, const QString& text) {
  out += "<FEFF";
  for (QChar c : text) AppendHex4(out, c.unicode());
  out += '>';
}

void AppendColor(std::string& out, const QColor& color, const char* op) {
  AppendFixed(out, Scaled(color.redF(), 1000), 3);
  out += ' ';
  AppendFixed(out, Scaled(color.greenF(), 1000), 3);
  out += ' ';
  AppendFixed(out, Scaled(color.blueF(), 1000), 3);
  out += op;
}

// zlib-compressed data (qCompress puts the length in four bytes in front of the zlib stream).
QByteArray Deflate(const char* data, size_t size, int level) {
  return qCompress(reinterpret_cast<const uchar*>(data), qsizetype(size), level);
}

// ---- font tables

quint16 U16(const QByteArray& t, int at) {
  return quint16((uchar(t[at]) << 8) | uchar(t[at + 1]));
}
qint16 S16(const QByteArray& t, int at) { return qint16(U16(t, at)); }
quint32 U32(const QByteArray& t, int at) { return (quint32(U16(t, at)) << 16) | U16(t, at + 2); }

void Put16(std::string& out, quint16 v) {
  out += char(v >> 8);
  out += char(v & 0xFF);
}
void Put32(std::string& out, quint32 v) {
  Put16(out, quint16(v >> 16));
  Put16(out, quint16(v & 0xFFFF));
}

quint32 TableChecksum(const std::string& data) {
  quint32 sum = 0;
  const size_t n = (data.size() + 3) / 4;
  for (size_t i = 0; i < n; ++i) {
    quint32 v = 0;
    for (size_t b = 0; b < 4; ++b) {
      const size_t at = i * 4 + b;
      v = (v << 8) | (at < data.size() ? uchar(data[at]) : 0);
    }
    sum += v;
  }
  return sum;
}

// One font file (a face of a family) as found by Qt, embedded once as a TrueType subset.
struct TFontFile {
  QRawFont raw;
  QByteArray head, hhea, maxp, loca, glyf, hmtx, cvt, fpgm, prep, os2, post, name;
  int unitsPerEm = 0;
  int numGlyphs = 0;
  std::vector<quint32> glyphStart;  // numGlyphs + 1 offsets into glyf
  std::vector<uchar> used;          // per glyph
  std::vector<char32_t> unicode;    // per glyph: the character it stands for, 0 none
  std::vector<int> charGlyph;       // per UTF-16 unit: glyph, 0 not in the font, -1 not asked
  std::string psName;
  int descriptorObj = 0, fileObj = 0, toUnicodeObj = 0;

  bool Load(const QRawFont& font) {
    raw = font;
    head = raw.fontTable("head");
    hhea = raw.fontTable("hhea");
    maxp = raw.fontTable("maxp");
    loca = raw.fontTable("loca");
    glyf = raw.fontTable("glyf");
    hmtx = raw.fontTable("hmtx");
    cvt = raw.fontTable("cvt ");
    fpgm = raw.fontTable("fpgm");
    prep = raw.fontTable("prep");
    os2 = raw.fontTable("OS/2");
    post = raw.fontTable("post");
    name = raw.fontTable("name");
    if (head.size() < 54 || hhea.size() < 36 || maxp.size() < 6 || loca.isEmpty() ||
        glyf.isEmpty() || hmtx.isEmpty())
      return false;  // no TrueType outlines (CFF, bitmap) or not readable
    if (!raw.fontTable("fvar").isEmpty()) return false;  // variable: an instance is drawn
    unitsPerEm = U16(head, 18);
    numGlyphs = U16(maxp, 4);
    const bool longLoca = S16(head, 50) == 1;
    if (unitsPerEm == 0 || numGlyphs == 0 ||
        loca.size() < qsizetype(numGlyphs + 1) * (longLoca ? 4 : 2))
      return false;
    glyphStart.resize(size_t(numGlyphs) + 1);
    for (int g = 0; g <= numGlyphs; ++g) {
      glyphStart[g] = longLoca ? U32(loca, g * 4) : quint32(U16(loca, g * 2)) * 2;
      if (glyphStart[g] > quint32(glyf.size()) || (g > 0 && glyphStart[g] < glyphStart[g - 1]))
        return false;
    }
    if (os2.size() >= 10) {
      const quint16 fsType = U16(os2, 8);
      if ((fsType & 0x000F) == 0x0002 || (fsType & 0x0200)) return false;  // may not embed
    }
    used.assign(size_t(numGlyphs), 0);
    used[0] = 1;
    unicode.assign(size_t(numGlyphs), 0);
    charGlyph.assign(65536, -1);
    psName = PostScriptName();
    return true;
  }

  int Glyph(char16_t c) {
    int& g = charGlyph[c];
    if (g < 0) {
      g = 0;
      if (!QChar::isSurrogate(c) && raw.supportsCharacter(QChar(c))) {
        const QList<quint32> glyphs = raw.glyphIndexesForString(QString(QChar(c)));
        if (glyphs.size() == 1 && glyphs[0] < quint32(numGlyphs)) g = int(glyphs[0]);
      }
    }
    return g;
  }

  void Use(quint32 glyph, char32_t ch) {
    if (glyph >= quint32(numGlyphs)) return;
    used[glyph] = 1;
    if (ch && !unicode[glyph]) unicode[glyph] = ch;
  }

  std::string PostScriptName() const {
    std::string out;
    // The name table's PostScript name (id 6), Windows (UTF-16) or Macintosh (ASCII) entry.
    if (name.size() >= 6) {
      const int count = U16(name, 2), strings = U16(name, 4);
      for (int i = 0; i < count && out.empty(); ++i) {
        const int rec = 6 + i * 12;
        if (rec + 12 > name.size()) break;
        const int platform = U16(name, rec), id = U16(name, rec + 6);
        const int length = U16(name, rec + 8), offset = strings + U16(name, rec + 10);
        if (id != 6 || offset + length > name.size()) continue;
        if (platform == 3)
          for (int k = 0; k + 1 < length; k += 2) out += char(U16(name, offset + k) & 0x7F);
        else if (platform == 1)
          out.append(name.constData() + offset, size_t(length));
      }
    }
    if (out.empty())
      out = (raw.familyName() + "-" + raw.styleName()).toLatin1().toStdString();
    std::string clean;
    for (char c : out)
      if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
          c == '-' || c == '_')
        clean += c;
    return clean.empty() ? std::string("Font") : clean;
  }

  // Six capitals naming this subset, from the glyphs it holds.
  std::string SubsetTag() const {
    quint32 h = 2166136261u;
    for (char c : psName) h = (h ^ uchar(c)) * 16777619u;
    for (int g = 0; g < numGlyphs; ++g)
      if (used[g]) h = (h ^ quint32(g)) * 16777619u;
    std::string tag;
    for (int i = 0; i < 6; ++i) {
      tag += char('A' + h % 26);
      h /= 26;
    }
    return tag;
  }

  // The font file with only the glyphs used (and the parts of composite glyphs); glyph
  // numbers stay, so the PDF's glyph codes are the font's own.
  std::string Subset() const {
    std::vector<uchar> keep = used;
    std::vector<int> todo;
    for (int g = 0; g < numGlyphs; ++g)
      if (keep[g]) todo.push_back(g);
    while (!todo.empty()) {
      const int g = todo.back();
      todo.pop_back();
      const int start = int(glyphStart[g]), length = int(glyphStart[g + 1] - glyphStart[g]);
      if (length < 10 || S16(glyf, start) >= 0) continue;
      int at = start + 10;
      const int end = start + length;
      while (at + 4 <= end) {
        const quint16 flags = U16(glyf, at);
        const quint16 part = U16(glyf, at + 2);
        at += 4 + ((flags & 0x0001) ? 4 : 2);
        if (flags & 0x0008)
          at += 2;
        else if (flags & 0x0040)
          at += 4;
        else if (flags & 0x0080)
          at += 8;
        if (part < numGlyphs && !keep[part]) {
          keep[part] = 1;
          todo.push_back(part);
        }
        if (!(flags & 0x0020)) break;
      }
    }
    std::string newGlyf, newLoca;
    for (int g = 0; g < numGlyphs; ++g) {
      Put32(newLoca, quint32(newGlyf.size()));
      if (!keep[g]) continue;
      newGlyf.append(glyf.constData() + glyphStart[g], glyphStart[g + 1] - glyphStart[g]);
      while (newGlyf.size() % 4) newGlyf += '\0';
    }
    Put32(newLoca, quint32(newGlyf.size()));
    std::string newHead(head.constData(), size_t(head.size()));
    std::memset(&newHead[8], 0, 4);  // checksum adjustment, set below
    newHead[50] = 0;
    newHead[51] = 1;  // long offsets in loca
    auto table = [](const QByteArray& b) { return std::string(b.constData(), size_t(b.size())); };
    // In tag order, as the table directory requires.
    std::vector<std::pair<std::string, std::string>> tables;
    if (!os2.isEmpty()) tables.emplace_back("OS/2", table(os2));
    if (!cvt.isEmpty()) tables.emplace_back("cvt ", table(cvt));
    if (!fpgm.isEmpty()) tables.emplace_back("fpgm", table(fpgm));
    tables.emplace_back("glyf", std::move(newGlyf));
    tables.emplace_back("head", std::move(newHead));
    tables.emplace_back("hhea", table(hhea));
    tables.emplace_back("hmtx", table(hmtx));
    tables.emplace_back("loca", std::move(newLoca));
    tables.emplace_back("maxp", table(maxp));
    if (!prep.isEmpty()) tables.emplace_back("prep", table(prep));
    const int n = int(tables.size());
    int power = 1, log2 = 0;
    while (power * 2 <= n) {
      power *= 2;
      ++log2;
    }
    std::string out;
    Put32(out, 0x00010000);
    Put16(out, quint16(n));
    Put16(out, quint16(power * 16));
    Put16(out, quint16(log2));
    Put16(out, quint16(n * 16 - power * 16));
    quint32 offset = quint32(12 + 16 * n);
    size_t headOffset = 0;
    for (const auto& [tag, data] : tables) {
      out += tag;
      Put32(out, TableChecksum(data));
      Put32(out, offset);
      Put32(out, quint32(data.size()));
      if (tag == "head") headOffset = offset;
      offset += quint32((data.size() + 3) & ~size_t(3));
    }
    for (const auto& [tag, data] : tables) {
      out += data;
      while (out.size() % 4) out += '\0';
    }
    const quint32 adjust = 0xB1B0AFBAu - TableChecksum(out);
    for (int b = 0; b < 4; ++b) out[headOffset + 8 + b] = char((adjust >> (24 - 8 * b)) & 0xFF);
    return out;
  }
};

// A font file at one pixel size: one PDF font, whose widths are the advances Qt uses at that
// size (rounded to 1/64 dot by its font engine), so glyphs advance as Qt draws them.
struct TPdfFont {
  TFontFile* file = nullptr;
  QRawFont raw;  // at the device pixel size
  double ppem = 0;
  std::string tf;  // "/F1 7.98 Tf\n"
  std::string name;
  int type0Obj = 0, cidObj = 0;
  std::vector<double> advance;  // per glyph in device dots, NaN while not used
  std::unique_ptr<QFontMetricsF> metrics;  // for kerning; set by the first face using it
  std::vector<float> latinKern;   // pairs of characters below 256, NaN while not measured
  QHash<quint32, double> kern;    // other pairs

  double Advance(quint32 glyph) {
    double& a = advance[glyph];
    if (std::isnan(a)) {
      const QList<QPointF> adv = raw.advancesForGlyphIndexes(QList<quint32>{glyph});
      a = adv.isEmpty() ? 0 : adv[0].x();
    }
    return a;
  }

  // The kerning Qt applies between two characters, in device dots: the pair's width less the
  // two advances.
  double Kern(char16_t a, char16_t b, quint32 ga, quint32 gb) {
    if (a < 256 && b < 256) {
      float& k = latinKern[(a << 8) | b];
      if (std::isnan(k)) k = float(MeasureKern(a, b, ga, gb));
      return k;
    }
    const quint32 key = (quint32(a) << 16) | b;
    auto it = kern.constFind(key);
    if (it != kern.constEnd()) return it.value();
    const double k = MeasureKern(a, b, ga, gb);
    kern.insert(key, k);
    return k;
  }
  double MeasureKern(char16_t a, char16_t b, quint32 ga, quint32 gb) {
    const QChar pair[2] = {QChar(a), QChar(b)};
    const double k = metrics->horizontalAdvance(QString(pair, 2)) - Advance(ga) - Advance(gb);
    return std::fabs(k) < 1e-9 ? 0 : k;
  }
};

// A text shaped for one face: the PDF operators that show it and its width in device dots.
struct TShaped {
  std::string show;
  double width = 0;
  enum : uchar { Unchecked, Checked, Layout } state = Unchecked;
};

// A text laid out by Qt: its glyphs in the fonts Qt chose, where Qt put them.
struct TLaidOut {
  struct TGlyph {
    double x, y;  // device dots from the line's left end and top
    quint32 glyph;
    TPdfFont* font;
    char32_t ch;  // the character the glyph stands for alone, 0 none
  };
  std::vector<TGlyph> glyphs;  // along the line
  bool oneForOne = false;      // every character drawn as a glyph of its own
  double ascent = 0;
  double width = 0;
};

// A recorded font (underline aside: a separate line): Qt's font on the device and its PDF font.
struct TFace {
  TCanvasFont font;
  QFont qfont;
  TPdfFont* pdf = nullptr;
  std::unique_ptr<QFontMetricsF> metrics;
  double underlinePos = 0, lineThickness = 0, descent = 0;
  QHash<QString, TShaped> shaped;
  QHash<QString, TLaidOut> laidOut;
};

bool SameFace(const TCanvasFont& a, const TCanvasFont& b) {
  return a.Size == b.Size && a.Bold == b.Bold && a.Italic == b.Italic && a.Name == b.Name;
}

class TWriter {
 public:
  TWriter(const TReportDocument& doc, QIODevice& out)
      : doc_(doc), out_(out), device_(8, 8, QImage::Format_RGB32) {
    res_ = doc.Layout.Resolution > 0 ? doc.Layout.Resolution : 1200;
    const int dpm = qRound(res_ / 0.0254);
    device_.setDotsPerMeterX(dpm);
    device_.setDotsPerMeterY(dpm);
    buf_.reserve(1 << 21);
  }

  TPdfWrite Write(QString& error);

 private:
  struct TUnsupported {};
  struct TFailed {};

  // ---- file output
  qint64 Offset() const { return written_ + qint64(buf_.size()); }
  void Flush() {
    if (buf_.empty()) return;
    if (out_.write(buf_.data(), qint64(buf_.size())) != qint64(buf_.size())) throw TFailed();
    written_ += qint64(buf_.size());
    buf_.clear();
  }
  int NewObject() {
    offsets_.push_back(-1);
    return int(offsets_.size()) - 1;
  }
  void BeginObject(int obj) {
    offsets_[obj] = Offset();
    AppendInt(buf_, obj);
    buf_ += " 0 obj\n";
  }
  void EndObject() {
    buf_ += "endobj\n";
    if (buf_.size() >= (1 << 20)) Flush();
  }
  // A stream object; data compressed with zlib at level (0: as it is).
  void StreamObject(int obj, const std::string& dict, const char* data, size_t size, int level) {
    BeginObject(obj);
    QByteArray packed;
    if (level > 0) {
      packed = Deflate(data, size, level);
      if (packed.size() < 4) throw TFailed();
      data = packed.constData() + 4;
      size = size_t(packed.size() - 4);
    }
    buf_ += "<< /Length ";
    AppendInt(buf_, qint64(size));
    if (level > 0) buf_ += " /Filter /FlateDecode";
    buf_ += dict;
    buf_ += " >>\nstream\n";
    if (size > (1 << 16)) {
      Flush();
      if (out_.write(data, qint64(size)) != qint64(size)) throw TFailed();
      written_ += qint64(size);
    } else {
      buf_.append(data, size);
    }
    buf_ += "\nendstream\n";
    EndObject();
  }

  // ---- fonts
  TFace& Face(const TCanvasFont& font);
  TFontFile& File(const QRawFont& raw);
  TPdfFont& PdfFont(const QRawFont& raw);
  TShaped& Shaped(TFace& face, const QString& text);
  const TLaidOut& LaidOut(TFace& face, const QString& text);
  void WriteFonts();

  // ---- pages
  void WritePage(const TReportPage* page);
  void Text(const TCanvasItem& item);
  void TextByLayout(TFace& face, const TCanvasItem& item);
  void Underline(const TFace& face, const TCanvasItem& item, double width);
  void Line(double x1, double y1, double x2, double y2, double width, const QColor& color);
  void BeginText() {
    if (inText_) return;
    content_ += "BT\n";
    inText_ = true;
    textX_ = textY_ = 0;
  }
  void EndText() {
    if (!inText_) return;
    content_ += "ET\n";
    inText_ = false;
  }
  // Moves the text position to a point given in device dots from the top left corner.
  void MoveTo(double x, double y) {
    const long long px = Scaled(x * 72 / res_, 100);
    const long long py = Scaled(pageHeight_ - y * 72 / res_, 100);
    AppendFixed(content_, px - textX_, 2);
    content_ += ' ';
    AppendFixed(content_, py - textY_, 2);
    content_ += " Td\n";
    textX_ = px;
    textY_ = py;
  }
  void SetFont(TPdfFont* font) {
    if (font == curFont_) return;
    content_ += font->tf;
    curFont_ = font;
  }
  void SetFill(const QColor& color) {
    if (color == fill_) return;
    AppendColor(content_, color, " rg\n");
    fill_ = color;
  }
  // Points from the page's lower left corner for inches from its upper left.
  void Point(double x, double y) {
    AppendFixed(content_, Scaled(x * 72, 100), 2);
    content_ += ' ';
    AppendFixed(content_, Scaled(pageHeight_ - y * 72, 100), 2);
  }
  int Image(const QImage& image);

  const TReportDocument& doc_;
  QIODevice& out_;
  QImage device_;  // a device of the document's resolution, for Qt's fonts
  int res_ = 1200;
  std::string buf_;
  qint64 written_ = 0;
  std::vector<qint64> offsets_{0};
  std::vector<int> pageObjects_;
  int pagesObj_ = 0, resourcesObj_ = 0;

  std::vector<std::unique_ptr<TFace>> faces_;
  TFace* lastFace_ = nullptr;
  std::vector<std::unique_ptr<TFontFile>> files_;
  QHash<QString, TFontFile*> fileByKey_;
  std::vector<std::unique_ptr<TPdfFont>> fonts_;
  QHash<QString, TPdfFont*> fontByKey_;
  struct TImageObject {
    qint64 key;
    int obj;
  };
  std::vector<TImageObject> images_;

  // Page state.
  std::string content_;
  double pageHeight_ = 0;  // points
  bool inText_ = false;
  long long textX_ = 0, textY_ = 0;  // centipoints: the text line's start
  TPdfFont* curFont_ = nullptr;
  QColor fill_, stroke_;
  double lineWidth_ = -1;
};

QString FileKey(const QRawFont& raw) {
  return raw.familyName() + QLatin1Char('|') + raw.styleName() + QLatin1Char('|') +
         QString::number(raw.weight()) + QLatin1Char('|') + QString::number(int(raw.style()));
}

TFontFile& TWriter::File(const QRawFont& raw) {
  const QString key = FileKey(raw);
  if (TFontFile* f = fileByKey_.value(key)) return *f;
  auto file = std::make_unique<TFontFile>();
  if (!file->Load(raw)) throw TUnsupported();
  TFontFile* f = file.get();
  files_.push_back(std::move(file));
  fileByKey_.insert(key, f);
  return *f;
}

TPdfFont& TWriter::PdfFont(const QRawFont& raw) {
  const QString key = FileKey(raw) + QLatin1Char('|') + QString::number(raw.pixelSize(), 'g', 10);
  if (TPdfFont* f = fontByKey_.value(key)) return *f;
  TFontFile& file = File(raw);
  auto font = std::make_unique<TPdfFont>();
  font->file = &file;
  font->raw = raw;
  font->ppem = raw.pixelSize();
  if (!(font->ppem > 0)) throw TUnsupported();
  font->name = "F" + std::to_string(fonts_.size() + 1);
  font->tf = "/" + font->name + " ";
  AppendReal(font->tf, font->ppem * 72 / res_);
  font->tf += " Tf\n";
  font->advance.assign(size_t(file.numGlyphs), std::numeric_limits<double>::quiet_NaN());
  font->latinKern.assign(65536, std::numeric_limits<float>::quiet_NaN());
  TPdfFont* f = font.get();
  fonts_.push_back(std::move(font));
  fontByKey_.insert(key, f);
  return *f;
}

TFace& TWriter::Face(const TCanvasFont& font) {
  if (lastFace_ && SameFace(lastFace_->font, font)) return *lastFace_;
  for (const auto& f : faces_)
    if (SameFace(f->font, font)) return *(lastFace_ = f.get());
  auto face = std::make_unique<TFace>();
  face->font = font;
  face->font.Underline = false;
  face->qfont = QFont(CanvasQFont(face->font), &device_);
  const QRawFont raw = QRawFont::fromFont(face->qfont);
  if (!raw.isValid()) throw TUnsupported();
  // A style the font file does not have is synthesised by Qt's painter: leave it to Qt.
  if ((font.Bold && raw.weight() < QFont::DemiBold) ||
      (font.Italic && raw.style() == QFont::StyleNormal))
    throw TUnsupported();
  face->pdf = &PdfFont(raw);
  face->metrics = std::make_unique<QFontMetricsF>(face->qfont, &device_);
  if (!face->pdf->metrics) face->pdf->metrics = std::make_unique<QFontMetricsF>(*face->metrics);
  face->underlinePos = raw.underlinePosition();
  face->lineThickness = raw.lineThickness();
  face->descent = face->metrics->descent();
  faces_.push_back(std::move(face));
  return *(lastFace_ = faces_.back().get());
}

// Characters that a shaper shows as their own glyph, left to right: Latin, Greek, Cyrillic
// and Armenian, and the punctuation, currency and symbol blocks; no control or format
// characters, combining marks or soft hyphen. Other scripts may reorder, join or combine.
bool PlainChar(char16_t c) {
  if (c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0xAD) return false;
  if (c < 0x0590) return !(c >= 0x0300 && c < 0x0370) && !(c >= 0x0483 && c < 0x048A);
  if (c >= 0x1E00 && c < 0x2000) return true;  // Latin and Greek extended
  if (c >= 0x2010 && c < 0x2028) return true;  // dashes, quotes, bullets
  if (c >= 0x2030 && c < 0x205F) return true;
  if (c >= 0x2070 && c < 0x20D0) return true;  // super- and subscripts, currency
  return c >= 0x2100 && c < 0x2E00;            // letterlike, arrows, maths, shapes
}

// The glyphs of each character and the kerning of each pair, as Qt's shaper gives them for
// plain text in a TrueType font; anything else (characters missing from the font, surrogate
// pairs, other scripts, control characters) is left to Qt's layout.
TShaped& TWriter::Shaped(TFace& face, const QString& text) {
  auto it = face.shaped.find(text);
  if (it != face.shaped.end()) return it.value();
  if (face.shaped.size() >= (1 << 17)) face.shaped.clear();  // free text seldom repeats
  TShaped s;
  TPdfFont& font = *face.pdf;
  TFontFile& file = *font.file;
  const qsizetype n = text.size();
  const char16_t* chars = reinterpret_cast<const char16_t*>(text.constData());
  bool plain = n > 0;
  for (qsizetype i = 0; i < n && plain; ++i)
    plain = PlainChar(chars[i]) && file.Glyph(chars[i]) > 0;
  if (!plain) {
    s.state = TShaped::Layout;
    return face.shaped.insert(text, std::move(s)).value();
  }
  std::string hex;
  bool kerned = false;
  std::string& show = s.show;
  quint32 prev = 0;
  for (qsizetype i = 0; i < n; ++i) {
    const quint32 g = quint32(file.Glyph(chars[i]));
    file.Use(g, chars[i]);
    if (i > 0) {
      const double k = font.Kern(chars[i - 1], chars[i], prev, g);
      if (k != 0) {
        if (!kerned) show += '[';
        kerned = true;
        show += '<';
        show += hex;
        show += '>';
        hex.clear();
        AppendFixed(show, Scaled(-k / font.ppem * 1000, 1000), 3);
        s.width += k;
      }
    }
    s.width += font.Advance(g);
    AppendHex4(hex, g);
    prev = g;
  }
  show += '<';
  show += hex;
  show += kerned ? ">]TJ\n" : ">Tj\n";
  return face.shaped.insert(text, std::move(s)).value();
}

const TLaidOut& TWriter::LaidOut(TFace& face, const QString& text) {
  auto it = face.laidOut.constFind(text);
  if (it != face.laidOut.constEnd()) return it.value();
  if (face.laidOut.size() >= 4096) face.laidOut.clear();
  TLaidOut l;
  QTextLayout layout(text, face.qfont, &device_);
  QTextOption option;
  option.setWrapMode(QTextOption::NoWrap);
  layout.setTextOption(option);
  layout.beginLayout();
  QTextLine line = layout.createLine();
  if (line.isValid()) {
    line.setLineWidth(1e7);
    l.ascent = line.ascent();
    l.width = line.naturalTextWidth();
  }
  layout.endLayout();
  // Qt gives one run per font for the whole line.
  for (const QGlyphRun& run : layout.glyphRuns()) {
    const QRawFont raw = run.rawFont();
    if ((face.font.Bold && raw.weight() < QFont::DemiBold) ||
        (face.font.Italic && raw.style() == QFont::StyleNormal))
      throw TUnsupported();
    TPdfFont& font = PdfFont(raw);
    const QList<quint32> indexes = run.glyphIndexes();
    const QList<QPointF> positions = run.positions();
    for (qsizetype i = 0; i < indexes.size() && i < positions.size(); ++i)
      if (indexes[i] < quint32(font.file->numGlyphs))
        l.glyphs.push_back({positions[i].x(), positions[i].y(), indexes[i], &font, 0});
  }
  std::stable_sort(l.glyphs.begin(), l.glyphs.end(),
                   [](const TLaidOut::TGlyph& a, const TLaidOut::TGlyph& b) { return a.x < b.x; });
  // The glyphs of each character: where each is a glyph of its own, in either direction, the
  // glyphs map to their characters; otherwise the text is given as the replacement text of
  // its glyphs.
  l.oneForOne = true;
  for (qsizetype i = 0; i < text.size() && l.oneForOne;) {
    const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
    const char32_t ch = length == 2 ? QChar::surrogateToUcs4(text.at(i), text.at(i + 1))
                                    : char32_t(text.at(i).unicode());
    int found = 0;
    for (const QGlyphRun& run : layout.glyphRuns(int(i), int(length))) {
      const QList<quint32> indexes = run.glyphIndexes();
      const QList<QPointF> positions = run.positions();
      for (qsizetype k = 0; k < indexes.size() && k < positions.size(); ++k)
        for (TLaidOut::TGlyph& g : l.glyphs)
          if (g.glyph == indexes[k] && std::fabs(g.x - positions[k].x()) < 1e-6 &&
              std::fabs(g.y - positions[k].y()) < 1e-6) {
            if (g.ch) l.oneForOne = false;  // one glyph for several characters
            g.ch = ch;
            ++found;
            break;
          }
    }
    if (found != 1) l.oneForOne = false;
    i += length;
  }
  for (const TLaidOut::TGlyph& g : l.glyphs)
    if (!g.ch) l.oneForOne = false;
  return face.laidOut.insert(text, std::move(l)).value();
}

void TWriter::Text(const TCanvasItem& item) {
  if (item.Text.isEmpty()) return;
  TFace& face = Face(item.Font);
  TShaped& s = Shaped(face, item.Text);
  if (s.state == TShaped::Unchecked) {
    // The width the canvas recorded is Qt's measure of the text; when it differs, Qt's own
    // measure decides whether the shaping above is Qt's.
    constexpr double kTolerance = 0.01;  // device dots
    if (std::fabs(s.width - item.Size.width() * res_) < kTolerance ||
        std::fabs(s.width - face.metrics->horizontalAdvance(item.Text)) < kTolerance)
      s.state = TShaped::Checked;
    else
      s.state = TShaped::Layout;
  }
  SetFill(item.Color);
  if (s.state == TShaped::Layout) {
    TextByLayout(face, item);
    return;
  }
  BeginText();
  SetFont(face.pdf);
  MoveTo(item.Pos.x() * res_, item.Pos.y() * res_);
  content_ += s.show;
  if (item.Font.Underline) Underline(face, item, s.width);
}

// Glyph by glyph where Qt's layout put them, in the fonts it chose.
void TWriter::TextByLayout(TFace& face, const TCanvasItem& item) {
  const TLaidOut& l = LaidOut(face, item.Text);
  BeginText();
  if (!l.oneForOne) {
    content_ += "/Span << /ActualText ";
    AppendTextString(content_, item.Text);
    content_ += " >> BDC\n";
  }
  const double x0 = item.Pos.x() * res_, y0 = item.Pos.y() * res_;
  for (const TLaidOut::TGlyph& g : l.glyphs) {
    SetFont(g.font);
    g.font->file->Use(g.glyph, l.oneForOne ? g.ch : 0);
    g.font->Advance(g.glyph);
    MoveTo(x0 + g.x, y0 + g.y - l.ascent);
    content_ += '<';
    AppendHex4(content_, g.glyph);
    content_ += ">Tj\n";
  }
  if (!l.oneForOne) content_ += "EMC\n";
  if (item.Font.Underline) Underline(face, item, l.width);
}

// The underline as Qt's painter draws it: a line of the font's thickness, just below the
// baseline (rounded down to the next whole dot and a half when that stays within the descent),
// from the dot the text starts in to the dot it ends in.
void TWriter::Underline(const TFace& face, const TCanvasItem& item, double width) {
  double offset = face.underlinePos;
  const double adjusted = std::ceil(offset) + 0.5;
  if (adjusted <= face.descent) offset = adjusted;
  const double x = item.Pos.x() * res_, y = item.Pos.y() * res_ + offset;
  EndText();
  Line(std::floor(x), y, std::floor(x + width), y, face.lineThickness, item.Color);
}

// A line between two points in device dots, width in device dots (below one: the thinnest
// line the device draws).
void TWriter::Line(double x1, double y1, double x2, double y2, double width,
                   const QColor& color) {
  EndText();
  const double w = width < 1 ? 0 : width * 72 / res_;
  if (w != lineWidth_) {
    AppendReal(content_, w);
    content_ += " w\n";
    lineWidth_ = w;
  }
  if (color != stroke_) {
    AppendColor(content_, color, " RG\n");
    stroke_ = color;
  }
  Point(x1 / res_, y1 / res_);
  content_ += " m ";
  Point(x2 / res_, y2 / res_);
  content_ += " l S\n";
}

int TWriter::Image(const QImage& image) {
  const qint64 key = image.cacheKey();
  for (const TImageObject& i : images_)
    if (i.key == key) return int(&i - images_.data());
  const bool alpha = image.hasAlphaChannel();
  const QImage src =
      image.convertToFormat(alpha ? QImage::Format_ARGB32 : QImage::Format_RGB888);
  const int w = src.width(), h = src.height();
  std::string rgb, mask;
  rgb.reserve(size_t(w) * h * 3);
  bool opaque = true;
  for (int y = 0; y < h; ++y) {
    const uchar* line = src.constScanLine(y);
    if (!alpha) {
      rgb.append(reinterpret_cast<const char*>(line), size_t(w) * 3);
      continue;
    }
    const QRgb* px = reinterpret_cast<const QRgb*>(line);
    for (int x = 0; x < w; ++x) {
      rgb += char(qRed(px[x]));
      rgb += char(qGreen(px[x]));
      rgb += char(qBlue(px[x]));
      mask += char(qAlpha(px[x]));
      opaque = opaque && qAlpha(px[x]) == 255;
    }
  }
  std::string size = " /Width " + std::to_string(w) + " /Height " + std::to_string(h) +
                     " /BitsPerComponent 8";
  int maskObj = 0;
  if (alpha && !opaque) {
    maskObj = NewObject();
    StreamObject(maskObj, " /Type /XObject /Subtype /Image /ColorSpace /DeviceGray" + size,
                 mask.data(), mask.size(), 6);
  }
  const int obj = NewObject();
  std::string dict = " /Type /XObject /Subtype /Image /ColorSpace /DeviceRGB" + size;
  if (maskObj) dict += " /SMask " + std::to_string(maskObj) + " 0 R";
  StreamObject(obj, dict, rgb.data(), rgb.size(), 6);
  images_.push_back({key, obj});
  return int(images_.size()) - 1;
}

void TWriter::WritePage(const TReportPage* page) {
  content_.clear();
  inText_ = false;
  curFont_ = nullptr;
  fill_ = QColor(0, 0, 0);  // the initial colours and line width of a page
  stroke_ = QColor(0, 0, 0);
  lineWidth_ = 1;
  // The paper in whole points, as Qt's page sizes give it; positions count from its top.
  const QSize paper = QPageSize(doc_.Layout.Paper, QPageSize::Inch).sizePoints();
  const double widthPt = doc_.Layout.Landscape ? paper.height() : paper.width();
  pageHeight_ = doc_.Layout.Landscape ? paper.width() : paper.height();
  if (page) {
    for (const TCanvasItem& item : page->Items) {
      switch (item.Kind) {
        case TCanvasItemKind::Text:
          Text(item);
          break;
        case TCanvasItemKind::Line:
          Line(item.Pos.x() * res_, item.Pos.y() * res_, item.End.x() * res_,
               item.End.y() * res_, item.PenWidth * res_, item.Color);
          break;
        case TCanvasItemKind::Fill:
          EndText();
          SetFill(item.Color);
          Point(item.Pos.x(), item.Pos.y() + item.Size.height());
          content_ += ' ';
          AppendFixed(content_, Scaled(item.Size.width() * 72, 100), 2);
          content_ += ' ';
          AppendFixed(content_, Scaled(item.Size.height() * 72, 100), 2);
          content_ += " re f\n";
          break;
        case TCanvasItemKind::Image: {
          if (item.Image.isNull() || item.Size.isEmpty()) break;
          EndText();
          const int index = Image(item.Image);
          content_ += "q ";
          AppendFixed(content_, Scaled(item.Size.width() * 72, 100), 2);
          content_ += " 0 0 ";
          AppendFixed(content_, Scaled(item.Size.height() * 72, 100), 2);
          content_ += ' ';
          Point(item.Pos.x(), item.Pos.y() + item.Size.height());
          content_ += " cm /Im" + std::to_string(index + 1) + " Do Q\n";
          break;
        }
      }
    }
  }
  EndText();
  const int contentObj = NewObject();
  StreamObject(contentObj, std::string(), content_.data(), content_.size(), 1);
  const int pageObj = NewObject();
  BeginObject(pageObj);
  buf_ += "<< /Type /Page /Parent ";
  AppendInt(buf_, pagesObj_);
  buf_ += " 0 R /MediaBox [0 0 ";
  AppendFixed(buf_, Scaled(widthPt, 100), 2);
  buf_ += ' ';
  AppendFixed(buf_, Scaled(pageHeight_, 100), 2);
  buf_ += "] /Resources ";
  AppendInt(buf_, resourcesObj_);
  buf_ += " 0 R /Contents ";
  AppendInt(buf_, contentObj);
  buf_ += " 0 R >>\n";
  EndObject();
  pageObjects_.push_back(pageObj);
}

void TWriter::WriteFonts() {
  for (const auto& file : files_) {
    TFontFile& f = *file;
    const std::string base = "/" + f.SubsetTag() + "+" + f.psName;
    const std::string sfnt = f.Subset();
    f.fileObj = NewObject();
    StreamObject(f.fileObj, " /Length1 " + std::to_string(sfnt.size()), sfnt.data(), sfnt.size(),
                 6);
    // The descriptor, in thousandths of the em.
    auto em = [&f](double units) { return units * 1000.0 / f.unitsPerEm; };
    const double ascent = em(S16(f.hhea, 4)), descent = em(S16(f.hhea, 6));
    const double capHeight =
        f.os2.size() >= 90 && U16(f.os2, 0) >= 2 ? em(S16(f.os2, 88)) : ascent;
    const double italicAngle = f.post.size() >= 8 ? qint32(U32(f.post, 4)) / 65536.0 : 0;
    const bool fixedPitch = f.post.size() >= 16 && U32(f.post, 12) != 0;
    int flags = 4;  // symbolic: the glyphs are addressed by number
    if (fixedPitch) flags |= 1;
    if (italicAngle != 0 || f.raw.style() != QFont::StyleNormal) flags |= 64;
    f.descriptorObj = NewObject();
    BeginObject(f.descriptorObj);
    buf_ += "<< /Type /FontDescriptor /FontName " + base + " /Flags " + std::to_string(flags) +
            " /FontBBox [";
    for (int i = 0; i < 4; ++i) {
      AppendReal(buf_, em(S16(f.head, 36 + 2 * i)));
      buf_ += i < 3 ? " " : "]";
    }
    buf_ += " /ItalicAngle ";
    AppendReal(buf_, italicAngle);
    buf_ += " /Ascent ";
    AppendReal(buf_, ascent);
    buf_ += " /Descent ";
    AppendReal(buf_, descent);
    buf_ += " /CapHeight ";
    AppendReal(buf_, capHeight);
    buf_ += " /StemV 80 /FontFile2 " + std::to_string(f.fileObj) + " 0 R >>\n";
    EndObject();
    // Which characters the glyphs stand for.
    std::vector<std::pair<int, char32_t>> map;
    for (int g = 0; g < f.numGlyphs; ++g)
      if (f.unicode[g]) map.emplace_back(g, f.unicode[g]);
    std::string cmap =
        "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
        "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    for (size_t i = 0; i < map.size(); i += 100) {
      const size_t n = std::min<size_t>(100, map.size() - i);
      cmap += std::to_string(n) + " beginbfchar\n";
      for (size_t k = i; k < i + n; ++k) {
        cmap += '<';
        AppendHex4(cmap, unsigned(map[k].first));
        cmap += "> <";
        const QString s = QString::fromUcs4(&map[k].second, 1);
        for (QChar c : s) AppendHex4(cmap, c.unicode());
        cmap += ">\n";
      }
      cmap += "endbfchar\n";
    }
    cmap +=
        "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    f.toUnicodeObj = NewObject();
    StreamObject(f.toUnicodeObj, std::string(), cmap.data(), cmap.size(), 6);
    // One font per pixel size, each with the advances of that size.
    for (const auto& font : fonts_) {
      if (font->file != &f) continue;
      font->cidObj = NewObject();
      BeginObject(font->cidObj);
      buf_ += "<< /Type /Font /Subtype /CIDFontType2 /BaseFont " + base +
              " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
              " /FontDescriptor " +
              std::to_string(f.descriptorObj) + " 0 R /CIDToGIDMap /Identity /DW 0 /W [";
      int run = -2;
      for (int g = 0; g < f.numGlyphs; ++g) {
        const double a = font->advance[g];
        if (std::isnan(a)) continue;
        if (g != run + 1) {
          if (run >= 0) buf_ += "]";
          buf_ += '\n';
          AppendInt(buf_, g);
          buf_ += " [";
        } else {
          buf_ += ' ';
        }
        AppendReal(buf_, a / font->ppem * 1000);
        run = g;
      }
      if (run >= 0) buf_ += "]";
      buf_ += "] >>\n";
      EndObject();
      font->type0Obj = NewObject();
      BeginObject(font->type0Obj);
      buf_ += "<< /Type /Font /Subtype /Type0 /BaseFont " + base +
              " /Encoding /Identity-H /DescendantFonts [" + std::to_string(font->cidObj) +
              " 0 R] /ToUnicode " + std::to_string(f.toUnicodeObj) + " 0 R >>\n";
      EndObject();
    }
  }
}

TPdfWrite TWriter::Write(QString& error) {
  try {
    // Every recorded font first: a font that cannot be embedded sends the whole document to
    // Qt's writer before anything is written.
    for (const TReportPage& page : doc_.Pages)
      for (const TCanvasItem& item : page.Items)
        if (item.Kind == TCanvasItemKind::Text) Face(item.Font);
    const int catalogObj = NewObject();
    pagesObj_ = NewObject();
    const int infoObj = NewObject();
    resourcesObj_ = NewObject();
    buf_ += "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    BeginObject(catalogObj);
    buf_ += "<< /Type /Catalog /Pages " + std::to_string(pagesObj_) + " 0 R >>\n";
    EndObject();
    BeginObject(infoObj);
    buf_ += "<< /Title ";
    AppendTextString(buf_, doc_.Title);
    buf_ += " /Creator (Hourbook) /Producer (Hourbook) /CreationDate (D:" +
            QDateTime::currentDateTimeUtc().toString("yyyyMMddHHmmss").toStdString() +
            "Z) >>\n";
    EndObject();
    content_.reserve(1 << 16);
    if (doc_.Pages.isEmpty()) WritePage(nullptr);  // a document has at least one page
    for (const TReportPage& page : doc_.Pages) WritePage(&page);
    WriteFonts();
    BeginObject(resourcesObj_);
    buf_ += "<< /ProcSet [/PDF /Text /ImageC] /Font <<";
    for (const auto& font : fonts_)
      buf_ += " /" + font->name + " " + std::to_string(font->type0Obj) + " 0 R";
    buf_ += " >> /XObject <<";
    for (size_t i = 0; i < images_.size(); ++i)
      buf_ += " /Im" + std::to_string(i + 1) + " " + std::to_string(images_[i].obj) + " 0 R";
    buf_ += " >> >>\n";
    EndObject();
    BeginObject(pagesObj_);
    buf_ += "<< /Type /Pages /Count " + std::to_string(pageObjects_.size()) + " /Kids [";
    for (size_t i = 0; i < pageObjects_.size(); ++i) {
      buf_ += i % 10 ? " " : "\n";
      AppendInt(buf_, pageObjects_[i]);
      buf_ += " 0 R";
    }
    buf_ += "] >>\n";
    EndObject();
    const qint64 xref = Offset();
    buf_ += "xref\n0 " + std::to_string(offsets_.size()) + "\n0000000000 65535 f \n";
    char entry[32];
    for (size_t i = 1; i < offsets_.size(); ++i) {
      std::snprintf(entry, sizeof entry, "%010lld 00000 n \n", static_cast<long long>(offsets_[i]));
      buf_ += entry;
      if (buf_.size() >= (1 << 20)) Flush();
    }
    buf_ += "trailer\n<< /Size " + std::to_string(offsets_.size()) + " /Root " +
            std::to_string(catalogObj) + " 0 R /Info " + std::to_string(infoObj) +
            " 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    Flush();
    return TPdfWrite::Written;
  } catch (const TUnsupported&) {
    return TPdfWrite::Unsupported;
  } catch (const TFailed&) {
    error = out_.errorString();
    return TPdfWrite::Failed;
  }
}

}  // namespace

TPdfWrite WriteReportPdf(const TReportDocument& doc, QIODevice& out, QString& error) {
  TWriter writer(doc, out);
  return writer.Write(error);
}

}  // namespace hb
