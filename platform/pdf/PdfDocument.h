#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>

#include <memory>

class QObject;

namespace platform {

// The pages of a PDF document, read by Qt Pdf in a module of ours opened the
// first time a document is loaded: a program that shows no PDF never loads
// Qt Pdf. Without the module every load fails with the reason.
class PdfDocument
{
public:
    PdfDocument();
    ~PdfDocument();
    PdfDocument(const PdfDocument &) = delete;
    PdfDocument &operator=(const PdfDocument &) = delete;

    // Reads the document from the data (kept as long as it is loaded) and
    // waits until it is read. False, with *error set, when the data is no
    // readable PDF or Qt Pdf cannot be loaded; the document is then empty.
    bool load(const QByteArray &data, QString *error = nullptr);
    void close();

    // 0 while nothing is loaded.
    int pageCount() const;
    // The page's size in points; empty for a page the document does not have.
    QSizeF pagePointSize(int page) const;
    // The page drawn into an image of the size; null for a page the
    // document does not have.
    QImage render(int page, const QSize &size) const;

private:
    // Made by the module.
    std::unique_ptr<QObject> m_document;
};

} // namespace platform
