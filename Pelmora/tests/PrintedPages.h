#pragma once

// What a printout puts on paper: print sends its pages to a printer writing
// a PDF file, which is read back a page at a time.

#include <QPdfDocument>
#include <QPrinter>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>

// The text of each printed page; none when print fails or the file cannot
// be read.
inline QStringList printedPageTexts(const std::function<bool(QPrinter &)> &print)
{
    QTemporaryDir folder;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(folder.filePath(QStringLiteral("printout.pdf")));
    if (!print(printer))
        return {};
    QPdfDocument document;
    if (document.load(printer.outputFileName()) != QPdfDocument::Error::None)
        return {};
    QStringList pages;
    for (int page = 0; page < document.pageCount(); ++page)
        pages << document.getAllText(page).text();
    return pages;
}
