#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>

namespace platform {

// A widget showing the pages of a PDF file, made by the module of ours that
// holds Qt Pdf (opened on first use). Without the module the widget is a
// label giving the reason, and every load fails with it.
class PdfView
{
public:
    enum class Pages { One, All };
    enum class Zoom { Custom, FitToWidth };

    PdfView(Pages pages, Zoom zoom);
    ~PdfView();
    PdfView(const PdfView &) = delete;
    PdfView &operator=(const PdfView &) = delete;

    // The widget, for a layout or a stack to take; whoever parents it owns
    // it (the calls below do nothing once it is gone).
    QWidget *widget() const { return m_widget; }

    // False, with *error set, when the file is no readable PDF or Qt Pdf
    // cannot be loaded.
    bool load(const QString &path, QString *error = nullptr);
    void close();
    // 0 while nothing is shown.
    int pageCount() const;
    // 1 is the natural size; used with Zoom::Custom.
    void setZoomFactor(double factor);

private:
    QPointer<QWidget> m_widget;
    bool m_showsPdf = false;
};

} // namespace platform
