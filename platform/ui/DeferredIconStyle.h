#pragma once

#include <QProxyStyle>

namespace platform {

// Dynamic property of an item view: true when its cells draw no focus frame.
inline constexpr char NoItemFocusFrameProperty[] = "platformNoItemFocusFrame";

// The application's style (the one the platform or the command line picks)
// with its standard icons read only when first drawn. The style reads each
// standard icon from image files, and the first file read makes Qt load
// every image-format plug-in; a window that asks for icons it does not show
// yet (a line edit's clear button, a menu bar's extension arrow) would pay
// that at its start.
//
// It also leaves out the style's focus frame around the current cell of a
// list that shows its focus by its selection band instead (the toolkit's
// tables and outlines set NoItemFocusFrameProperty): their selected row is
// one band, as the platform draws it, with no frame in one of its cells.
class DeferredIconStyle : public QProxyStyle
{
    Q_OBJECT

public:
    // Over base (which it takes), or over the application's default style.
    explicit DeferredIconStyle(QStyle *base = nullptr);

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption *option = nullptr,
                       const QWidget *widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                       const QWidget *widget = nullptr) const override;
};

} // namespace platform
