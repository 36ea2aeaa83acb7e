#include "reports/reportheader.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImageReader>

#include "platform/reportcanvas.h"
#include "reports/reportfile.h"
#include "util/log.h"

namespace hb {

namespace {

QString Tr(const char* text) {
  return QCoreApplication::translate("TdmGenerateReport", text);
}

constexpr double kLogoSide = 0.6;      // the logo's shorter side, inches
constexpr double kLogoMaxWidth = 2.9;  // keeps the second header tab stop 1 inch wide
constexpr double kHeaderMargin = 0.03;

// Prints text into the next tab stop and returns where its printed text ends.
double PrintTabEnd(TReportCanvas& c, const QString& text) {
  const int index = c.TabIndex();
  c.PrintTab(text);
  if (index >= c.Tabs().size()) return c.XPos();
  const TTabStop& tab = c.Tabs().at(index);
  const double room = std::max(0.0, tab.Width - 2 * tab.Margin);
  return tab.Left + tab.Margin + c.TextWidth(text.left(c.FitLength(text, room)));
}

// A label in the normal font and its value in bold, each in its tab stop; both also to the
// file as fields.
void LabelValue(TReportCanvas& c, TReportFile* file, const QString& label, const QString& value) {
  c.SetBold(false);
  c.PrintTab(label);
  c.SetBold(true);
  c.PrintTab(value);
  c.SetBold(false);
  if (file) {
    file->WriteField(label);
    file->WriteField(value);
  }
}

}  // namespace

QImage ReadLogo(const QString& fileName) {
  if (fileName.isEmpty() || !QFileInfo(fileName).isFile()) return QImage();
  QImageReader reader(fileName);
  reader.setAutoTransform(true);
  QImage image = reader.read();
  if (image.isNull())
    Log(QString("Logo %1 kan niet worden gelezen: %2").arg(fileName, reader.errorString()));
  return image;
}

void PrintReportHeader(TReportCanvas& c, const TReportHeader& h, TReportFile* file) {
  const bool firstPage = c.CurrentPage() == 1;
  TReportFile* out = firstPage ? file : nullptr;
  const QMarginsF& u = c.Unprintable();
  c.SetMargins(u.left() + 0.2, u.top() + 0.2, u.right() + 0.2, u.bottom());
  c.Home();
  c.ClearTabs();
  const TCanvasFont font = c.Font();

  double logoWidth = 0;
  const QImage logo = ReadLogo(h.LogoFile);
  if (!logo.isNull() && logo.width() > 0 && logo.height() > 0) {
    const double ratio = double(logo.width()) / logo.height();
    double width = ratio >= 1 ? kLogoSide * ratio : kLogoSide;
    double height = ratio >= 1 ? kLogoSide : kLogoSide / ratio;
    if (width > kLogoMaxWidth) {
      height *= kLogoMaxWidth / width;
      width = kLogoMaxWidth;
    }
    c.DrawImage(QRectF(c.MarginLeft(), c.MarginTop(), width, height), logo);
    logoWidth = width;
  }
  c.SetTab(c.MarginLeft() + logoWidth, TJustify::Left, 1.0, kHeaderMargin, 0);
  c.SetTab(TReportCanvas::kNextTab, TJustify::Left, 3.9 - logoWidth, kHeaderMargin, 0);
  c.SetTab(TReportCanvas::kNextTab, TJustify::Left, 1.0, kHeaderMargin, 0);
  c.SetTab(TReportCanvas::kNextTab, TJustify::Left, 1.8, kHeaderMargin, 0);
  c.SetTab(TReportCanvas::kNextTab, TJustify::Left, 1.5, kHeaderMargin, 0);

  // 1: the title, from the first tab stop on; it may run on over the next ones.
  c.SetBold(true);
  c.SetFontSize(font.Size + 2);
  c.PrintLeft(h.Title, c.Tabs().at(0).Left + kHeaderMargin);
  c.NewLine();
  c.SetFontSize(font.Size);
  c.SetBold(false);
  if (out) out->EndLine(h.Title);

  // 2: grouping, creation time and page.
  LabelValue(c, out, Tr("rubricering:"), h.Rubricering);
  c.PrintTab(Tr("aangemaakt: "));
  c.SetBold(true);
  const double created = PrintTabEnd(c, h.Created);
  if (out) {
    out->WriteField(Tr("aangemaakt: "));
    out->WriteField(h.Created);
    out->WriteField(Tr("   blad: "));
  }
  const QString page = QString::number(c.CurrentPage());
  c.SetBold(false);
  double labelEnd = 0;
  if (h.Landscape) {
    labelEnd = PrintTabEnd(c, Tr("   blad: "));
  } else {
    c.PrintLeft(Tr("   blad: "), created);
    labelEnd = c.XPos();
  }
  c.SetBold(true);
  c.PrintLeft(page, labelEnd);
  c.SetBold(false);
  c.NewLine();
  if (out) out->EndLine();

  // 3: selection and period.
  if (!h.Selection.isEmpty()) {
    LabelValue(c, out, Tr("selectie:"), h.Selection);
  } else {
    LabelValue(c, out, QString(), QString());
  }
  LabelValue(c, out, Tr("periode:"), h.Period);
  c.NewLine();
  if (out) out->EndLine();

  // 4: whose records.
  if (h.UserRange == 0)
    LabelValue(c, out, Tr("medewerker:"), h.UserRangeName);
  else if (h.UserRange == 1)
    LabelValue(c, out, Tr("afdeling:"), h.UserRangeName);
  else
    LabelValue(c, out, QString(), QString());
  c.NewLine();
  if (out) out->EndLine();

  // The rule under the header.
  c.HorizontalLine(c.MarginLeft(), c.PageWidth() - c.MarginRight(), c.DeviceUnits(3));
  c.NewLine();
  if (out) out->EndLine(QString(75, '='));
  c.ClearTabs();
}

}  // namespace hb
