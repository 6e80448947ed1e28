#include "WTKTriangleButtonCell.h"

#include "WTKListArtwork.h"

#include <QPainter>

#include <cmath>

QString WTKTriangleState::triangleImageNameForState(const WTKButtonStateRecord &record) const
{
    const bool hud = m_theme == 1 || m_selected;
    const char *opening = record.value == WTKOnState ? "open" : record.value == WTKMixedState ? "mid" : "closed";
    return QStringLiteral("%1-titleTriangle_%2-%3")
        .arg(hud ? QStringLiteral("hud") : QStringLiteral("sl"), QString::fromLatin1(opening),
             record.highlighted ? QStringLiteral("P") : QStringLiteral("N"));
}

QImage WTKTriangleState::triangleImageForState(const WTKButtonStateRecord &record) const
{
    return WTKListArtwork::image(triangleImageNameForState(record));
}

WTKTriangleButtonCell::WTKTriangleButtonCell()
    : m_triangleState(std::make_shared<WTKTriangleState>())
{
    setImagePosition(WTKImagePosition::ImageOnly);
}

void WTKTriangleButtonCell::setTriangleState(std::shared_ptr<WTKTriangleState> state)
{
    m_triangleState = std::move(state);
}

void WTKTriangleButtonCell::setTheme(qint64 theme)
{
    if (m_triangleState)
        m_triangleState->setTheme(theme);
}

void WTKTriangleButtonCell::setSelected(bool selected)
{
    if (m_triangleState)
        m_triangleState->setSelected(selected);
}

QPointF WTKTriangleButtonCell::triangleOrigin(const QRectF &frame, qint64 localAlignment, const QSizeF &imageSize)
{
    double y = frame.y();
    double height = frame.height();
    if (localAlignment == 4) {
        y = frame.y() + frame.height() - 16;
        height = 17;
    }
    // The picture's lower-left corner sits at this point of the band.
    const double bottom = y + height - std::floor((height - imageSize.height()) * 0.5);
    return QPointF(frame.x(), bottom - imageSize.height());
}

void WTKTriangleButtonCell::drawInterior(QPainter &painter, const QRectF &frame) const
{
    if (!m_triangleState)
        return;
    WTKButtonStateRecord record;
    record.value = state();
    record.enabled = isEnabled();
    record.highlighted = isHighlighted();
    record.third = isHighlighted();
    const QImage image = m_triangleState->triangleImageForState(record);
    if (image.isNull())
        return;
    wtkDrawImageAt(painter, image, triangleOrigin(frame, m_localAlignment, QSizeF(image.size())));
}

void WTKTriangleButtonCell::draw(QPainter &painter, const QRectF &frame, const WTKCellDrawContext &) const
{
    drawInterior(painter, frame);
}
