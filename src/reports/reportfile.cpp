/*
 * Writes report text through a QSaveFile. Open creates it and writes a byte-order mark; the write
 * methods clean each value, and lineStart_ decides whether a tab goes first. Close commits the
 * temporary file over the named file, while Discard and the destructor cancel it. A failed write
 * passes through Fail, which drops the file and clears FileName, so later calls do nothing.
 */
#include "reports/reportfile.h"

#include <algorithm>

#include <QCoreApplication>
#include <QSaveFile>

#include "util/log.h"

namespace hb {

namespace {

QString Tr(const char* text) {
  return QCoreApplication::translate("TReportFile", text);
}

}  // namespace

TReportFile::TReportFile() = default;

TReportFile::~TReportFile() {
  if (file_) file_->cancelWriting();
}

QString TReportFile::Clean(const QString& text) {
  // Most values hold none of these: they are handed back as they are, without a copy.
  auto special = [](QChar c) { return c == '\t' || c == '\r' || c == '\n'; };
  // For example, "a\tb\r\n" becomes "a b  ".
  if (std::none_of(text.cbegin(), text.cend(), special)) return text;
  QString clean = text;
  for (QChar& c : clean)
    if (special(c)) c = ' ';
  return clean;
}

bool TReportFile::Open() {
  // Any earlier file is dropped uncommitted before the new one is tried, so a failed Open leaves
  // no file open.
  file_.reset();
  lineStart_ = true;
  if (FileName.isEmpty()) return false;
  auto file = std::make_unique<QSaveFile>(FileName);
  if (!file->open(QIODevice::WriteOnly)) {
    LogAndShow(
        Tr("Rapportbestand %1 kan niet worden aangemaakt: %2 ").arg(FileName, file->errorString()));
    FileName.clear();
    return false;
  }
  file_ = std::move(file);
  // If the byte-order mark cannot be written, Fail resets file_ and this Open returns false.
  Write(QString(QChar(0xFEFF)));
  return IsOpen();
}

bool TReportFile::IsOpen() const {
  return file_ != nullptr;
}

void TReportFile::Write(const QString& text) {
  if (!file_ || FileName.isEmpty()) return;
  const QByteArray bytes = text.toUtf8();
  // Each write is flushed so a failure shows up at the write that caused it.
  if (file_->write(bytes) != bytes.size() || !file_->flush()) Fail(file_->errorString());
}

void TReportFile::Fail(const QString& error) {
  LogAndShow(Tr("Schrijffout in rapportbestand %1: %2").arg(FileName, error));
  // cancelWriting keeps the named file as it was before the run.
  file_->cancelWriting();
  file_.reset();
  FileName.clear();
}

void TReportFile::WriteField(const QString& text) {
  if (!file_) return;
  Write(lineStart_ ? Clean(text) : "\t" + Clean(text));
  lineStart_ = false;
}

void TReportFile::WriteText(const QString& text) {
  if (!file_) return;
  Write(Clean(text));
  lineStart_ = false;
}

void TReportFile::EndLine(const QString& text) {
  if (!file_) return;
  Write(Clean(text) + "\r\n");
  lineStart_ = true;
}

void TReportFile::Close() {
  if (!file_) return;
  // A failed commit is logged only, and the file is released either way.
  if (!file_->commit()) Log(Tr("Fout bij sluiten reportfile: %1").arg(file_->errorString()));
  file_.reset();
  lineStart_ = true;
}

void TReportFile::Discard() {
  if (file_) file_->cancelWriting();
  file_.reset();
  lineStart_ = true;
}

}  // namespace hb
