#pragma once

#include <QImage>
#include <QStringList>

namespace telvo::test {

/// Sets the print folder of the test's installation, so that every program prints PDF files there.
void PrintToPdf();
/// The paths of the documents printed so far, oldest first.
QStringList PrintedFiles();

/// The text of each page as Poppler reads it, with columns kept side by side.
QStringList PdfPages(const QString& path);
QString PdfText(const QString& path);
/// The words that Poppler finds reaching beyond the edge of their page, with their pages, counted from 1. Poppler drops
/// a word that lies wholly off the page, so look for the words that must be there as well.
QStringList PdfWordsOffThePage(const QString& path);
/// A page, counted from 1, as Poppler draws it.
QImage PdfPicture(const QString& path, int page = 1);

} // namespace telvo::test
