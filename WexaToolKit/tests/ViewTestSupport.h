#pragma once

// Small helpers for the tests of the toolkit's views: drawing into a
// transparent canvas and reading pixels back as plain colours.

#include <QApplication>
#include <QColor>
#include <QMouseEvent>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <cstdlib>

// A transparent canvas of the size.
inline QImage viewCanvas(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

// The widget painted onto a transparent canvas.
inline QImage renderWidget(QWidget &widget)
{
    QImage image = viewCanvas(widget.width(), widget.height());
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

inline QColor pixelAt(const QImage &image, int x, int y)
{
    return image.pixelColor(x, y);
}

// Every channel within tolerance of the expected colour (alpha included).
inline bool colorNear(const QColor &actual, const QColor &expected, int tolerance = 3)
{
    return std::abs(actual.red() - expected.red()) <= tolerance
        && std::abs(actual.green() - expected.green()) <= tolerance
        && std::abs(actual.blue() - expected.blue()) <= tolerance
        && std::abs(actual.alpha() - expected.alpha()) <= tolerance;
}

inline bool isTransparent(const QColor &color)
{
    return color.alpha() == 0;
}

// A mouse move with the left button held, as a drag step.
inline void dragTo(QWidget *widget, QPoint point)
{
    QMouseEvent move(QEvent::MouseMove, QPointF(point), widget->mapToGlobal(QPointF(point)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(widget, &move);
}
