#pragma once

// Small builders shared by the print kit's tests: fonts pinned to Liberation
// Sans, bodies of blank lines of known heights, images of known sizes.

#include "WEKPrintCanvasBody.h"
#include "WEKPrintCanvasImageLine.h"
#include "WEKPrintCanvasTextLine.h"
#include "WEKText.h"

#include <QImage>
#include <QStringList>

#include "platform/testmain/LogCapture.h"

inline QFont testFont(int size = 11)
{
    return WEKText::printFont(QStringLiteral("Helvetica"), size);
}

// A one-column body of count blank lines, each lineHeight high.
inline WEKPrintCanvasBodyPtr blankBody(int count, qreal lineHeight = 10, qreal width = 300)
{
    QList<WEKPrintCanvasLinePtr> lines;
    for (int i = 0; i < count; ++i)
        lines.append(std::make_shared<WEKPrintCanvasLine>(lineHeight));
    return WEKPrintCanvasBody::canvasBodyWithColumns({WEKPrintCanvasColumn::canvasColumnWithRows(lines)},
                                                     std::nullopt, false, width);
}

inline QImage solidImage(int width, int height, const QColor &color = Qt::darkGreen)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(color);
    return image;
}


// Every channel within tolerance.
inline bool colorNear(const QColor &actual, const QColor &expected, int tolerance = 2)
{
    return std::abs(actual.red() - expected.red()) <= tolerance && std::abs(actual.green() - expected.green()) <= tolerance
        && std::abs(actual.blue() - expected.blue()) <= tolerance;
}
