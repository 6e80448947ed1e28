#pragma once

// A PDF file the program printed, read back as a person would look at it:
// how many pages, the text of each, and the first page as an image.

#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QPainter>
#include <QPdfDocument>
#include <QString>
#include <QStringList>

namespace programtest {

struct PrintedPdf
{
    int pages = 0;
    QStringList pageTexts;
    QString text; // of every page, each followed by a line break
    QImage first; // page 1 at 72 dpi on white
};

inline PrintedPdf readPrintedPdf(const QString &path)
{
    PrintedPdf printed;
    QPdfDocument document;
    if (document.load(path) != QPdfDocument::Error::None)
        return printed;
    printed.pages = document.pageCount();
    for (int page = 0; page < printed.pages; ++page) {
        printed.pageTexts << document.getAllText(page).text();
        printed.text += printed.pageTexts.last() + QLatin1Char('\n');
    }
    const QImage page = document.render(0, document.pagePointSize(0).toSize());
    printed.first = QImage(page.size(), QImage::Format_RGB32);
    printed.first.fill(Qt::white);
    QPainter(&printed.first).drawImage(0, 0, page);
    return printed;
}

// The contact print window's preview as last built: its cache file under
// the program's run folder in that home; empty when there is none.
inline QString contactPrintPreviewFile(const QString &home)
{
    QString found;
    QDirIterator it(home + QStringLiteral("/run"), {QStringLiteral("cache-*.pdf")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        found = it.next();
    return found;
}

} // namespace programtest
