#pragma once

#include <QProxyStyle>

namespace platform {

// The application's style (the one the platform or the command line picks)
// with its standard icons read only when first drawn. The style reads each
// standard icon from image files, and the first file read makes Qt load
// every image-format plug-in; a window that asks for icons it does not show
// yet (a line edit's clear button, a menu bar's extension arrow) would pay
// that at its start.
class DeferredIconStyle : public QProxyStyle
{
    Q_OBJECT

public:
    // Over base (which it takes), or over the application's default style.
    explicit DeferredIconStyle(QStyle *base = nullptr);

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
};

} // namespace platform
