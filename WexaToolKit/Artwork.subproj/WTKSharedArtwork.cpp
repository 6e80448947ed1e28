#include "WTKSharedArtwork_p.h"

#include "WFKImageAdditions.h"

#include <QImage>
#include <QPainter>
#include <QRadialGradient>

#include <mutex>

namespace WTKSharedArtwork {
namespace {

// A grey dot, 5 points square: a 7-point divider draws it one point in,
// which centres it; the slider knob takes only its width.
QImage bitogno()
{
    QImage image = blankImage(5, 5);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QRadialGradient g(QPointF(2, 2), 2.5);
    g.setColorAt(0, QColor(120, 120, 120));
    g.setColorAt(1, QColor(180, 180, 180));
    p.setBrush(g);
    p.setPen(Qt::NoPen);
    p.drawEllipse(QRectF(0.5, 0.5, 4, 4));
    return image;
}

// A small down-pointing triangle, 7 by 5.
QImage downTriangle(const QColor &color)
{
    QImage image = blankImage(7, 5);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawPolygon(QPolygonF({QPointF(0, 0.5), QPointF(7, 0.5), QPointF(3.5, 4.5)}));
    return image;
}

// A white disclosure triangle, 9 points square: pointing down when
// expanded, right when collapsed.
QImage disclosureTriangle(bool expanded)
{
    QImage image = blankImage(9, 9);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    if (expanded)
        p.drawPolygon(QPolygonF({QPointF(0.5, 2), QPointF(8.5, 2), QPointF(4.5, 7.5)}));
    else
        p.drawPolygon(QPolygonF({QPointF(2, 0.5), QPointF(7.5, 4.5), QPointF(2, 8.5)}));
    return image;
}

void registerAll()
{
    using WFKImageAdditions::setNamedImage;
    setNamedImage(QStringLiteral("bitogno"), bitogno());
    setNamedImage(QStringLiteral("triangle"), downTriangle(QColor(40, 40, 40)));
    setNamedImage(QStringLiteral("trianglePressed"), downTriangle(Qt::white));
    setNamedImage(QStringLiteral("pulldownArrow.tiff"), downTriangle(QColor(20, 20, 20)));
    setNamedImage(QStringLiteral("ExpandedTriangleWhite.tiff"), disclosureTriangle(true));
    setNamedImage(QStringLiteral("CollapsedTriangleWhite"), disclosureTriangle(false));
}

} // namespace

QImage blankImage(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

void registerImages()
{
    static std::once_flag once;
    std::call_once(once, registerAll);
}

} // namespace WTKSharedArtwork
