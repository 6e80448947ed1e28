#pragma once

// Internal: the table of entry points of the Qt Pdf library of ours
// (platform/pdfbackend), which the PDF layer opens the first time a document
// or a view is made. Qt Pdf, Qt Pdf Widgets and the image codecs they bring
// are then loaded by a program only once it shows a PDF, not at its start.
// Never included by public headers.

#include <QByteArray>
#include <QImage>
#include <QSizeF>
#include <QString>

class QObject;
class QWidget;

namespace platform::pdf {

struct Backend
{
    // Raised whenever a signature below changes: a library of another build
    // is refused instead of being called with the wrong arguments.
    static constexpr int CurrentVersion = 1;
    int version;

    // Documents: an object of the backend's, deleted by its owner.
    QObject *(*createDocument)();
    // Reads the data and waits until it is read; false when it is no
    // readable PDF.
    bool (*loadDocument)(QObject *document, const QByteArray &data);
    void (*closeDocument)(QObject *document);
    int (*pageCount)(const QObject *document);
    QSizeF (*pagePointSize)(const QObject *document, int page);
    QImage (*render)(QObject *document, int page, const QSize &size);

    // Views: a widget owning the document it shows.
    QWidget *(*createView)(bool allPages, bool fitToWidth);
    bool (*loadView)(QWidget *view, const QString &path);
    void (*closeView)(QWidget *view);
    int (*viewPageCount)(const QWidget *view);
    void (*setViewZoomFactor)(QWidget *view, double factor);
};

// The backend, opened on first use (once per process, thread-safe). Null with
// *error set when the library or Qt Pdf cannot be loaded. PELMORA_PDF_LIBRARY,
// when set, names another file to open (a missing one stands for a system
// without Qt Pdf).
const Backend *backend(QString *error);

} // namespace platform::pdf

// The one symbol the backend library exports for the PDF layer to look up.
#define PELMORA_PDF_BACKEND_SYMBOL "pelmora_pdf_backend"
extern "C" const platform::pdf::Backend *pelmora_pdf_backend();
