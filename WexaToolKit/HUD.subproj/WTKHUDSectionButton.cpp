#include "WTKHUDSectionButton.h"

#include "WTKBarsArtwork.h"
#include "WTKButtonCellBase.h"
#include "WTKShadowAdditions.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

QImage HUDBackgroundImage;
QImage HUDRightImage;

namespace {

QImage triangleImage(bool expanded)
{
    return WTKBarsArtwork::toolkitImage(expanded ? QStringLiteral("ExpandedTriangleWhite.tiff")
                                                 : QStringLiteral("CollapsedTriangleWhite"));
}

QFont titleFont()
{
    return WTKButtonCellBase::systemFont(11, true);
}

} // namespace

WTKHUDSectionTriangle wtkHUDSectionTriangle(const QRectF &bounds, bool enabled, bool on)
{
    WTKHUDSectionTriangle triangle;
    triangle.expanded = !(enabled && !on);
    // Two points below the top edge; the collapsed one a point higher.
    const qreal top = bounds.y() + 2 - (triangle.expanded ? 0 : 1);
    triangle.origin = QPointF(bounds.x() + 2, top);
    return triangle;
}

WTKHUDSectionButton::WTKHUDSectionButton(QWidget *parent)
    : QAbstractButton(parent)
{
    setCheckable(true);
    setChecked(true);
    setupImages();
}

WTKHUDSectionButton::~WTKHUDSectionButton() = default;

void WTKHUDSectionButton::setupImages()
{
    if (!HUDBackgroundImage.isNull())
        return;
    HUDBackgroundImage = WTKBarsArtwork::toolkitImage(QStringLiteral("hudHeaderN.png"));
    HUDRightImage = WTKBarsArtwork::toolkitImage(QStringLiteral("hudRightHeader.png"));
}

QSize WTKHUDSectionButton::sizeHint() const
{
    return QSize(QFontMetrics(titleFont()).horizontalAdvance(text()) + 24, 17);
}

void WTKHUDSectionButton::draw(QPainter &painter) const
{
    const QRectF bounds(rect());
    wtkDrawImage(painter, HUDBackgroundImage, bounds, 0.8);

    const QFont font = titleFont();
    const QFontMetricsF metrics(font);
    const qreal th = metrics.height();
    const QRectF titleRect(bounds.x() + 18, bounds.y() + std::floor((bounds.height() - th) / 2), bounds.width() - 18,
                           th);
    const QString title = metrics.elidedText(text(), Qt::ElideRight, std::max<qreal>(titleRect.width(), 0));
    painter.save();
    painter.setFont(font);
    // The HUD text shadow: a near-black copy a point above, softly blurred.
    QPainterPath titlePath;
    titlePath.addText(QPointF(titleRect.x(), titleRect.y() + metrics.ascent()), font, title);
    WTKShadowAdditions::drawShadowOfPath(painter, titlePath, WTKShadowAdditions::defaultHUDTextShadow());
    painter.setPen(Qt::white);
    painter.drawText(titleRect, Qt::AlignLeft | Qt::TextSingleLine, title);
    painter.restore();

    const WTKHUDSectionTriangle t = wtkHUDSectionTriangle(bounds, isEnabled(), isChecked());
    wtkDrawImageAt(painter, triangleImage(t.expanded), t.origin);
}

void WTKHUDSectionButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    draw(painter);
}
