// TReportFile: the tab-separated text file a report writes beside its printed pages.
//
//   TReportFile file;
//   file.FileName = "/home/piet/Report.txt";
//   if (file.Open()) {
//     file.WriteText("Urenverantwoording"); file.EndLine();
//     file.WriteField("Klant A"); file.WriteField("12:30"); file.EndLine();
//     file.Close();
//   }
//
// A field is preceded by a tab unless it starts the line; EndLine writes its text and CR LF.
// Tabs, carriage returns and line feeds inside a value are written as spaces, so a value never
// shifts or splits the columns. The file is UTF-8 with a byte-order mark. Every write goes to
// disk at once, into a temporary file that replaces the named file when it is closed: a run
// that fails leaves an existing file as it was.
//
// With an empty FileName every write is skipped. A file that cannot be created, or a write
// that fails, is logged and shown ("Rapportbestand %s kan niet worden aangemaakt: %s ",
// "Schrijffout in rapportbestand %s: %s"); the name is then cleared, so the report goes on
// without a file. A failing close is logged only ("Fout bij sluiten reportfile: %s").
#pragma once

#include <QString>
#include <memory>

class QSaveFile;

namespace hb {

class TReportFile {
 public:
  TReportFile();
  ~TReportFile();  // an open file is dropped, the named file left as it was

  QString FileName;

  // Creates the file (replacing an existing one when closed); false after the message.
  bool Open();
  bool IsOpen() const;
  void WriteField(const QString& text);
  void WriteText(const QString& text);
  void EndLine(const QString& text = QString());
  void Close();
  // Drops the open file: the named file stays as it was (a run that failed or was cancelled).
  void Discard();

  // A value as written: tabs, carriage returns and line feeds as spaces.
  static QString Clean(const QString& text);

 private:
  void Write(const QString& text);
  void Fail(const QString& error);

  std::unique_ptr<QSaveFile> file_;
  bool lineStart_ = true;
};

}  // namespace hb
