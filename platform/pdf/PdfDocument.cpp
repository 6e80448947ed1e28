#include "platform/pdf/PdfDocument.h"

#include "PdfBackend_p.h"

#include <QObject>

namespace platform {

PdfDocument::PdfDocument() = default;

PdfDocument::~PdfDocument() = default;

bool PdfDocument::load(const QByteArray &data, QString *error)
{
    QString reason;
    const pdf::Backend *backend = pdf::backend(&reason);
    if (!backend) {
        m_document.reset();
        if (error)
            *error = reason;
        return false;
    }
    if (!m_document)
        m_document.reset(backend->createDocument());
    if (backend->loadDocument(m_document.get(), data))
        return true;
    if (error)
        *error = QStringLiteral("the data is no readable PDF document");
    return false;
}

void PdfDocument::close()
{
    if (m_document)
        pdf::backend(nullptr)->closeDocument(m_document.get());
}

int PdfDocument::pageCount() const
{
    return m_document ? pdf::backend(nullptr)->pageCount(m_document.get()) : 0;
}

QSizeF PdfDocument::pagePointSize(int page) const
{
    return m_document ? pdf::backend(nullptr)->pagePointSize(m_document.get(), page) : QSizeF();
}

QImage PdfDocument::render(int page, const QSize &size) const
{
    return m_document ? pdf::backend(nullptr)->render(m_document.get(), page, size) : QImage();
}

} // namespace platform
