#include "platform/pdf/PdfBackend_p.h"

#include <QBuffer>
#include <QEventLoop>
#include <QPdfDocument>
#include <QPdfView>
#include <QTimer>

// The PDF layer's documents and views on Qt Pdf, reached through the table at
// the end.
namespace platform::pdf::qtpdf {

namespace {

QPdfDocument *documentOf(const QObject *object)
{
    return static_cast<QPdfDocument *>(const_cast<QObject *>(object));
}

// Waits while the document reads (it may read on a thread of its own).
bool waitUntilRead(QPdfDocument *document)
{
    if (document->status() == QPdfDocument::Status::Loading) {
        QEventLoop loop;
        QObject::connect(document, &QPdfDocument::statusChanged, &loop, [&](QPdfDocument::Status status) {
            if (status != QPdfDocument::Status::Loading)
                loop.quit();
        });
        QTimer::singleShot(10000, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return document->status() == QPdfDocument::Status::Ready;
}

QObject *createDocument()
{
    return new QPdfDocument;
}

void closeDocument(QObject *object)
{
    QPdfDocument *document = documentOf(object);
    document->close();
    // The data of the document closed goes with it.
    qDeleteAll(document->findChildren<QBuffer *>(Qt::FindDirectChildrenOnly));
}

bool loadDocument(QObject *object, const QByteArray &data)
{
    closeDocument(object);
    if (data.isEmpty())
        return false;
    QPdfDocument *document = documentOf(object);
    // Read from as long as the document is open: a child of it.
    auto *buffer = new QBuffer(document);
    buffer->setData(data);
    if (!buffer->open(QIODevice::ReadOnly))
        return false;
    document->load(buffer);
    if (waitUntilRead(document))
        return true;
    closeDocument(object);
    return false;
}

int pageCount(const QObject *document)
{
    return documentOf(document)->pageCount();
}

QSizeF pagePointSize(const QObject *document, int page)
{
    if (page < 0 || page >= documentOf(document)->pageCount())
        return {};
    return documentOf(document)->pagePointSize(page);
}

QImage render(QObject *document, int page, const QSize &size)
{
    if (page < 0 || page >= documentOf(document)->pageCount())
        return {};
    return documentOf(document)->render(page, size);
}

QPdfView *viewOf(const QWidget *widget)
{
    return static_cast<QPdfView *>(const_cast<QWidget *>(widget));
}

QWidget *createView(bool allPages, bool fitToWidth)
{
    auto *view = new QPdfView;
    view->setDocument(new QPdfDocument(view));
    if (allPages)
        view->setPageMode(QPdfView::PageMode::MultiPage);
    view->setZoomMode(fitToWidth ? QPdfView::ZoomMode::FitToWidth : QPdfView::ZoomMode::Custom);
    return view;
}

bool loadView(QWidget *view, const QString &path)
{
    QPdfDocument *document = viewOf(view)->document();
    return document->load(path) == QPdfDocument::Error::None;
}

void closeView(QWidget *view)
{
    viewOf(view)->document()->close();
}

int viewPageCount(const QWidget *view)
{
    return viewOf(view)->document()->pageCount();
}

void setViewZoomFactor(QWidget *view, double factor)
{
    viewOf(view)->setZoomFactor(factor);
}

const Backend kBackend = {
    Backend::CurrentVersion, createDocument, loadDocument, closeDocument, pageCount, pagePointSize, render,
    createView, loadView, closeView, viewPageCount, setViewZoomFactor,
};

} // namespace

} // namespace platform::pdf::qtpdf

extern "C" Q_DECL_EXPORT const platform::pdf::Backend *pelmora_pdf_backend()
{
    return &platform::pdf::qtpdf::kBackend;
}
