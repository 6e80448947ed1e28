#include "platform/pdf/PdfView.h"

#include "PdfBackend_p.h"

#include <QLabel>

namespace platform {

PdfView::PdfView(Pages pages, Zoom zoom)
{
    QString error;
    if (const pdf::Backend *backend = pdf::backend(&error)) {
        m_widget = backend->createView(pages == Pages::All, zoom == Zoom::FitToWidth);
        m_showsPdf = true;
    } else {
        auto *label = new QLabel(error);
        label->setAlignment(Qt::AlignCenter);
        label->setWordWrap(true);
        m_widget = label;
    }
}

// The widget belongs to whoever parents it; one never parented goes with this.
PdfView::~PdfView()
{
    if (m_widget && !m_widget->parent())
        delete m_widget;
}

bool PdfView::load(const QString &path, QString *error)
{
    QString reason;
    const pdf::Backend *backend = pdf::backend(&reason);
    if (backend && m_widget && m_showsPdf && backend->loadView(m_widget, path))
        return true;
    if (error)
        *error = backend ? QStringLiteral("%1 is no readable PDF document").arg(path) : reason;
    return false;
}

void PdfView::close()
{
    if (m_widget && m_showsPdf)
        pdf::backend(nullptr)->closeView(m_widget);
}

int PdfView::pageCount() const
{
    return m_widget && m_showsPdf ? pdf::backend(nullptr)->viewPageCount(m_widget) : 0;
}

void PdfView::setZoomFactor(double factor)
{
    if (m_widget && m_showsPdf)
        pdf::backend(nullptr)->setViewZoomFactor(m_widget, factor);
}

} // namespace platform
