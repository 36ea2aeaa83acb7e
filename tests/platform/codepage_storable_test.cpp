// Typed text made fit for a code page before it is stored.
#include <gtest/gtest.h>

#include "platform/codepage.h"

namespace hb {
namespace {

TEST(StorableText, TypographicFormsBecomePlainOthersAreRefused) {
  struct TCase {
    const char* typed;  // UTF-8
    TCodePage page;
    const char* stored;   // UTF-8; the typed text when refused
    const char* refused;  // UTF-8; empty when storable
  } cases[] = {
      {"Overleg \u2013 \u201Eklant\u201D \u2026 \u20AC5", TCodePage::Oem,
       "Overleg - \"klant\" ... EUR5", ""},
      {"em\u2014dash, \u2018quote\u2019, 5\u2032", TCodePage::Oem, "em-dash, 'quote', 5'", ""},
      // What code page 850 holds stays: accents, the pound sign, "?" itself.
      {"caf\u00E9 \u00A3 \u00E7a? \u00BD", TCodePage::Oem, "caf\u00E9 \u00A3 \u00E7a? \u00BD", ""},
      // Windows-1252 holds the euro sign and the typographic quotes: they stay there.
      {"\u20AC \u201Cja\u201D", TCodePage::Ansi, "\u20AC \u201Cja\u201D", ""},
      // Anything else is refused, naming the first character that cannot be held.
      {"punt \u2022 en \u4E2D", TCodePage::Oem, "punt \u2022 en \u4E2D", "\u2022"},
      {"smile \U0001F600", TCodePage::Oem, "smile \U0001F600", "\U0001F600"},
      {"\u0160koda", TCodePage::Oem, "\u0160koda", "\u0160"},
      {"\u0160koda", TCodePage::Ansi, "\u0160koda", ""},
      {"", TCodePage::Oem, "", ""},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.typed);
    QString refused = "x";
    EXPECT_EQ(StorableText(QString::fromUtf8(c.typed), c.page, refused),
              QString::fromUtf8(c.stored));
    EXPECT_EQ(refused, QString::fromUtf8(c.refused));
  }
  // A storable result survives the trip through the code page unchanged.
  QString refused;
  const QString plain = StorableText(QString::fromUtf8(cases[0].typed), TCodePage::Oem, refused);
  EXPECT_EQ(OemToQString(QStringToOem(plain)), plain);
}

}  // namespace
}  // namespace hb
