// The quick report's rules without a screen: which presets it offers, which file a name
// stands for, its keys and its page range.
//
//   QStringList names = QuickReportNames(programFolder, userFolder, "EN");
//   QString file = QuickReportFile("Week", programFolder, userFolder, "EN");  // "" when none
//   switch (QuickReportKey(Qt::Key_PageDown, {}, false)) { case TQuickKey::NextPage: ... }
//
// Delivered presets lie beside the program, one per name and language: "Week.EN.qrp". The
// user's own presets lie in the quick report folder ([Paths] QRP_path, else the data folder):
// "Week.qrp". A user preset hides the delivered one of the same name.
#pragma once

#include <QDate>
#include <QString>
#include <QStringList>
#include <Qt>

namespace hb {

// [Options] Language of the personal ini, upper-cased; "EN" when not set.
QString QuickReportLanguage();
// The folder of the user's quick report presets; ends in "/".
QString QuickReportFolder();

// The names of the delivered presets of the language and of the user's presets, each once,
// sorted without regard to letter case.
QStringList QuickReportNames(const QString& programFolder, const QString& userFolder,
                             const QString& language);
// The user's preset of that name, else the delivered one of the language; empty when neither
// exists.
QString QuickReportFile(const QString& name, const QString& programFolder,
                        const QString& userFolder, const QString& language);

// The period the window starts with: the first of the month up to today.
void QuickReportPeriod(const QDate& today, QDate& from, QDate& to);

enum class TQuickKey {
  None,
  Close,
  PriorPage,
  NextPage,
  Top,
  Bottom,
  LineUp,
  LineDown,
  LineLeft,
  LineRight,
  PageLeft,
  PageRight,
};
// What a key does in the window; Home, End and the arrows are left to a focused preset list.
TQuickKey QuickReportKey(int key, Qt::KeyboardModifiers modifiers, bool presetListFocused);

// A page number typed in a page edit, kept within 1..pageCount; a text that is not a number
// keeps current.
int QuickReportPage(const QString& text, int current, int pageCount);

}  // namespace hb
