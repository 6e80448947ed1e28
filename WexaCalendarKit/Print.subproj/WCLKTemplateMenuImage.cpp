#include "WCLKTemplateMenuImage.h"

#include <QHash>
#include <QPainter>

namespace {

enum class Glyph { Day, Week, Month, Card, List };

const QHash<QString, Glyph> &glyphs()
{
    static const QHash<QString, Glyph> known = {
        {QStringLiteral("CEDayTemplate"), Glyph::Day},     {QStringLiteral("CEWeekTemplate"), Glyph::Week},
        {QStringLiteral("CEMonthTemplate"), Glyph::Month}, {QStringLiteral("CECardTemplate"), Glyph::Card},
        {QStringLiteral("CEListTemplate"), Glyph::List},
    };
    return known;
}

void drawGlyph(QPainter &p, Glyph glyph)
{
    const QColor ink(80, 80, 80), band(205, 50, 45);
    p.setPen(QPen(ink, 1));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(1.5, 1.5, 13, 13));
    p.setPen(Qt::NoPen);
    p.setBrush(band);
    p.drawRect(QRectF(2, 2, 12, 3));
    p.setPen(QPen(ink, 1));
    switch (glyph) {
    case Glyph::Day:
        for (qreal y = 7.5; y < 14; y += 2)
            p.drawLine(QPointF(4, y), QPointF(12, y));
        break;
    case Glyph::Week:
        for (qreal x = 4.5; x < 14; x += 2)
            p.drawLine(QPointF(x, 6.5), QPointF(x, 13.5));
        break;
    case Glyph::Month:
        for (qreal x = 5.5; x < 14; x += 3)
            p.drawLine(QPointF(x, 5.5), QPointF(x, 14));
        for (qreal y = 8.5; y < 14; y += 3)
            p.drawLine(QPointF(2, y), QPointF(14, y));
        break;
    case Glyph::Card:
        p.drawRect(QRectF(3.5, 6.5, 9, 6));
        p.drawLine(QPointF(5, 8.5), QPointF(11, 8.5));
        p.drawLine(QPointF(5, 10.5), QPointF(9, 10.5));
        break;
    case Glyph::List:
        for (qreal y = 7.5; y < 14; y += 2) {
            p.drawPoint(QPointF(3.5, y));
            p.drawLine(QPointF(5, y), QPointF(12, y));
        }
        break;
    }
}

// A small orange pencil across the lower right corner.
void drawModifiedMark(QPainter &p)
{
    p.setPen(QPen(QColor(150, 70, 0), 1));
    p.setBrush(QColor(255, 150, 20));
    p.drawPolygon(QPolygonF({QPointF(8, 13), QPointF(14, 7), QPointF(16, 9), QPointF(10, 15), QPointF(7.5, 15.5)}));
}

} // namespace

QImage WCLKTemplateMenuImage(const QString &entityName, bool modified)
{
    const auto found = glyphs().constFind(entityName);
    if (found == glyphs().cend())
        return {};
    QImage picture(16, 16, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    drawGlyph(p, *found);
    if (modified)
        drawModifiedMark(p);
    return picture;
}
