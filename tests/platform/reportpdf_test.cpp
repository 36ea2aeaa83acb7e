#include "platform/reportpdf.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <csignal>

#include <sys/resource.h>

#include "platform/reportcanvas.h"
#include "platform/reportoutput.h"
#include "reportsample.h"

namespace {

using hb::TJustify;
using hb::TReportCanvas;

// Runs a program and returns its standard output; fails the test when it cannot run.
QByteArray RunTool(const QString& program, const QStringList& args, int* exitCode = nullptr) {
  const QString path = QStandardPaths::findExecutable(program);
  EXPECT_FALSE(path.isEmpty()) << qPrintable(program) << " is needed (poppler-utils, qpdf)";
  QProcess p;
  p.start(path, args);
  EXPECT_TRUE(p.waitForFinished(60000)) << qPrintable(program);
  if (exitCode)
    *exitCode = p.exitCode();
  else
    EXPECT_EQ(p.exitCode(), 0) << qPrintable(program) << ": " << p.readAllStandardError().data();
  return p.readAllStandardOutput() + p.readAllStandardError();
}

// Two landscape pages with every kind of item: texts in three families, sizes, bold, italic
// and underlined, accents and the euro sign, kerned pairs, a coloured text, shaded cells, a
// rule, a logo with transparency, and a right-aligned column.
std::shared_ptr<hb::TReportDocument> MixedDocument(const QString& family = "Arial") {
  hb::TPageLayout layout = hbtest::A4Layout();
  layout.Landscape = true;
  TReportCanvas c(layout);
  c.SetTitle("Overzicht é ü €");
  QImage logo(60, 24, QImage::Format_ARGB32);
  logo.fill(Qt::transparent);
  {
    QPainter p(&logo);
    p.fillRect(0, 0, 30, 24, QColor(200, 30, 30));
    p.fillRect(30, 6, 30, 12, QColor(20, 60, 200));
  }
  c.OnPrintHeader = [family, logo](TReportCanvas& cv) {
    cv.SetMargins(0.45, 0.45, 0.45, 0.25);
    cv.Home();
    cv.DrawImage(QRectF(cv.PageWidth() - 1.6, 0.3, 1.0, 0.4), logo);
    cv.SetFont(family, 14);
    cv.SetBold(true);
    cv.PrintLeft("Urenverantwoording Één", cv.MarginLeft());
    cv.SetBold(false);
    cv.NewLine();
    cv.SetFont(family, 9);
    cv.PrintLeft(QString("Blad %1").arg(cv.CurrentPage()), cv.MarginLeft());
    cv.NewLine();
    cv.HorizontalLine(cv.MarginLeft(), cv.PageWidth() - cv.MarginRight(), cv.DeviceUnits(3));
    cv.NewLine();
  };
  c.BeginDoc();
  c.SetFont(family, 10);
  c.SetTab(TReportCanvas::kNextTab, TJustify::Left, 3.0, 0.03, 0);
  c.SetTab(TReportCanvas::kNextTab, TJustify::Left, 2.5, 0.03, 0);
  c.SetTab(TReportCanvas::kNextTab, TJustify::Right, 1.2, 0.03, 0);
  c.SetTabShade(10);
  c.SetBold(true);
  c.SetItalic(true);
  for (const char* h : {"Klant", "Activiteit", "Bedrag"}) c.PrintTab(h);
  c.NewLine();
  c.SetTabShade(0);
  c.SetBold(false);
  c.SetItalic(false);
  const char* names[] = {"Café Noël", "AVATAR Tekstverwerking", "Brüggemann & Zoon",
                         "Weëx Offerte", "Tafel VAT", "Müller Ölhandel"};
  for (int i = 1; i <= 42; ++i) {
    c.SetFont(i % 7 == 0 ? "Times New Roman" : family, i % 5 == 0 ? 11 : 10);
    if (family != "Arial") c.SetFont(family, 10);
    c.PrintTab(QString("%1 %2").arg(names[i % 6]).arg(i));
    c.SetItalic(i % 3 == 0);
    c.PrintTab(i % 2 ? "Programmeren" : "Telefonisch overleg");
    c.SetItalic(false);
    if (i % 10 == 0) c.SetFontColor(Qt::red);
    c.PrintTab(QString("€ %1,%2").arg(i * 37).arg(i % 100, 2, 10, QChar('0')));
    c.SetFontColor(Qt::black);
    c.NewLine();
  }
  c.SetFont(family == "Arial" ? "Courier New" : family, 9);
  c.SetBold(true);
  c.SetItalic(true);
  c.SetUnderline(true);
  c.PrintLeft("Totaal generaal: 1.554,00", c.MarginLeft());
  c.SetUnderline(false);
  c.SetBold(false);
  c.SetItalic(false);
  c.NewLine();
  // Characters the font lacks come from another font, and right-to-left text is reordered:
  // both placed glyph by glyph.
  c.SetFont(family, 10);
  c.PrintLeft(QString::fromUtf8("Gereed ✓ ☐ → שלום"), c.MarginLeft());
  c.NewLine();
  c.FillRect(QRectF(c.MarginLeft(), c.YPos(), 2.0, 0.1), QColor(230, 230, 230));
  c.EndDoc();
  return c.Document();
}

struct TWritten {
  QTemporaryDir dir;
  QString own, qt;
};

// The document written by the report PDF writer and through Qt's.
void WriteBoth(const hb::TReportDocument& doc, TWritten& w) {
  w.own = w.dir.filePath("own.pdf");
  w.qt = w.dir.filePath("qt.pdf");
  QFile file(w.own);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  QString error;
  ASSERT_EQ(hb::WriteReportPdf(doc, file, error), hb::TPdfWrite::Written) << qPrintable(error);
  file.close();
  ASSERT_TRUE(hb::SavePdfThroughQt(doc, w.qt, error)) << qPrintable(error);
}

TEST(ReportPdf, GivesTheTextsAndPagesOfQtsWriter) {
  const auto doc = MixedDocument();
  ASSERT_EQ(doc->PageCount(), 2);
  TWritten w;
  WriteBoth(*doc, w);

  if (qEnvironmentVariableIsSet("HB_SAMPLE_DIR")) {
    const QString out = qEnvironmentVariable("HB_SAMPLE_DIR");
    QFile::remove(out + "/mixed-own.pdf");
    QFile::remove(out + "/mixed-qt.pdf");
    QFile::copy(w.own, out + "/mixed-own.pdf");
    QFile::copy(w.qt, out + "/mixed-qt.pdf");
  }
  // The same text, laid out alike, on every page.
  const QString own = QString::fromUtf8(RunTool("pdftotext", {"-layout", w.own, "-"}));
  const QString qt = QString::fromUtf8(RunTool("pdftotext", {"-layout", w.qt, "-"}));
  EXPECT_EQ(own, qt);
  for (const char* t : {"Café Noël 1", "Brüggemann & Zoon", "€ 370,10", "Weëx Offerte",
                        "Urenverantwoording Één", "Totaal generaal: 1.554,00", "Blad 2",
                        "Gereed ✓ ☐ →", "שלום"})
    EXPECT_TRUE(own.contains(QString::fromUtf8(t))) << t;

  // Every line of text in the same place (points), the page sizes landscape A4. (Lines, not
  // words: pdftotext splits words of right-to-left text by the font's widths, which differ.)
  auto words = [](const QString& file) {
    QStringList out;
    const QString layout = QString::fromUtf8(RunTool("pdftotext", {"-bbox-layout", file, "-"}));
    for (const QString& line : layout.split('\n'))
      if (line.contains("<line") || line.contains("<page")) out.append(line.trimmed());
    return out;
  };
  const QStringList ownWords = words(w.own), qtWords = words(w.qt);
  ASSERT_EQ(ownWords.size(), qtWords.size());
  const QRegularExpression number(R"((\w+)="([-0-9.]+)\")");
  for (int i = 0; i < ownWords.size(); ++i) {
    auto a = number.globalMatch(ownWords[i]), b = number.globalMatch(qtWords[i]);
    while (a.hasNext() && b.hasNext()) {
      const auto ma = a.next(), mb = b.next();
      ASSERT_EQ(ma.captured(1), mb.captured(1));
      EXPECT_NEAR(ma.captured(2).toDouble(), mb.captured(2).toDouble(), 0.05)
          << qPrintable(ownWords[i]) << " / " << qPrintable(qtWords[i]);
    }
    EXPECT_EQ(a.hasNext(), b.hasNext());
  }
  EXPECT_TRUE(ownWords.first().contains(R"(width="842.0)")) << qPrintable(ownWords.first());

  // The pages rendered look the same: every pixel of one has a pixel of about the same grey
  // within one pixel in the other (glyphs may land a pixel apart where a position rounds
  // either way).
  RunTool("pdftoppm", {"-r", "100", "-gray", w.own, w.dir.filePath("own")});
  RunTool("pdftoppm", {"-r", "100", "-gray", w.qt, w.dir.filePath("qt")});
  for (int page = 1; page <= 2; ++page) {
    const QImage a(w.dir.filePath(QString("own-%1.pgm").arg(page)));
    const QImage b(w.dir.filePath(QString("qt-%1.pgm").arg(page)));
    ASSERT_FALSE(a.isNull());
    ASSERT_EQ(a.size(), b.size());
    EXPECT_GT(a.width(), a.height());
    const QImage ga = a.convertToFormat(QImage::Format_Grayscale8);
    const QImage gb = b.convertToFormat(QImage::Format_Grayscale8);
    int inked = 0, differ = 0;
    auto near = [](const QImage& img, int x, int y, int grey) {
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) {
          const int nx = x + dx, ny = y + dy;
          if (nx >= 0 && ny >= 0 && nx < img.width() && ny < img.height() &&
              std::abs(img.constScanLine(ny)[nx] - grey) <= 64)
            return true;
        }
      return false;
    };
    for (int y = 0; y < ga.height(); ++y)
      for (int x = 0; x < ga.width(); ++x) {
        const int pa = ga.constScanLine(y)[x], pb = gb.constScanLine(y)[x];
        if (pa < 250 || pb < 250) ++inked;
        if (!near(gb, x, y, pa) || !near(ga, x, y, pb)) ++differ;
      }
    EXPECT_GT(inked, 1000);
    EXPECT_LT(differ, inked / 100) << "page " << page << ": " << differ << " of " << inked;
  }

  // A sound file with the fonts embedded as TrueType subsets.
  const QString check = QString::fromUtf8(RunTool("qpdf", {"--check", w.own}));
  EXPECT_TRUE(check.contains("No syntax or stream encoding errors")) << qPrintable(check);
  const QString fonts = QString::fromUtf8(RunTool("pdffonts", {w.own}));
  for (const char* f : {"+LiberationSans ", "+LiberationSans-BoldItalic ", "+LiberationSerif ",
                        "+LiberationSerif-Italic ", "+LiberationMono-BoldItalic "})
    EXPECT_TRUE(fonts.contains(f)) << f << "\n" << qPrintable(fonts);
  for (const QString& line : fonts.split('\n').mid(2))
    if (!line.trimmed().isEmpty()) {
      EXPECT_TRUE(line.contains("CID TrueType") && line.contains(" yes yes yes "))
          << qPrintable(line);
    }
  const QString info = QString::fromUtf8(RunTool("pdfinfo", {w.own}));
  EXPECT_TRUE(info.contains(QRegularExpression("Pages: +2\n"))) << qPrintable(info);
  EXPECT_TRUE(info.contains(QString::fromUtf8("Overzicht é ü €"))) << qPrintable(info);
}

TEST(ReportPdf, FontsWithoutTrueTypeOutlinesGoThroughQtsWriter) {
  // Nimbus Sans comes as Type 1 and CFF outlines only.
  const auto doc = MixedDocument("Nimbus Sans");
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QString error;
  EXPECT_EQ(hb::WriteReportPdf(*doc, buffer, error), hb::TPdfWrite::Unsupported);

  QTemporaryDir dir;
  const QString file = dir.filePath("r.pdf");
  ASSERT_TRUE(hb::SavePdf(*doc, file, error)) << qPrintable(error);
  const QString text = QString::fromUtf8(RunTool("pdftotext", {"-layout", file, "-"}));
  EXPECT_TRUE(text.contains(QString::fromUtf8("Café Noël 1"))) << qPrintable(text);
  EXPECT_TRUE(QString::fromUtf8(RunTool("pdffonts", {file})).contains("Nimbus"));
}

// A device that takes a number of bytes and then fails, as a full disk does.
class TFullDevice : public QIODevice {
 public:
  explicit TFullDevice(qint64 room) : room_(room) { open(QIODevice::WriteOnly); }

 protected:
  qint64 readData(char*, qint64) override { return -1; }
  qint64 writeData(const char*, qint64 size) override {
    if (size > room_) {
      setErrorString("Geen ruimte meer op het apparaat");
      return -1;
    }
    room_ -= size;
    return size;
  }

 private:
  qint64 room_;
};

TEST(ReportPdf, AFailedWriteSaysWhyAndLeavesTheExistingFile) {
  const auto doc = hbtest::ReportSample();
  for (const qint64 room : {0, 5000}) {
    TFullDevice device(room);
    QString error;
    EXPECT_EQ(hb::WriteReportPdf(*doc, device, error), hb::TPdfWrite::Failed) << room;
    EXPECT_EQ(error, "Geen ruimte meer op het apparaat");
  }

  // A disk that fills up while the PDF is written: the file size limit of this process
  // (which holds for every user) makes writes past 8 KB fail.
  QTemporaryDir dir;
  const QString file = dir.filePath("rapport.pdf");
  {
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("vorige versie");
  }
  rlimit old{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
  const auto oldSignal = std::signal(SIGXFSZ, SIG_IGN);
  rlimit small = old;
  small.rlim_cur = 8192;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  QString error;
  const bool saved = hb::SavePdf(*doc, file, error);
  setrlimit(RLIMIT_FSIZE, &old);
  std::signal(SIGXFSZ, oldSignal);
  EXPECT_FALSE(saved);
  EXPECT_FALSE(error.isEmpty());
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), "vorige versie");
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"rapport.pdf"});
}

}  // namespace
