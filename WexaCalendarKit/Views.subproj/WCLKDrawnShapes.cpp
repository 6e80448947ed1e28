#include "WCLKDrawnShapes.h"

#include "WBRKCalendarElement.h"

namespace WCLKDrawnShapes {

QVariantMap shape(const WBRKCalendarElement &record, const QRectF &rect, int lane, qint64 startMode,
                  qint64 endMode, bool selected, const QColor &color)
{
    return {{QStringLiteral("title"), record.summary()},
            {QStringLiteral("rect"), QVariantList{rect.x(), rect.y(), rect.width(), rect.height()}},
            {QStringLiteral("lane"), lane},
            {QStringLiteral("startMode"), startMode},
            {QStringLiteral("endMode"), endMode},
            {QStringLiteral("selected"), selected},
            {QStringLiteral("color"), color.isValid() ? color.name() : QString()}};
}

QVariantList icons(const QList<WBRKEventCalendarExtensions::IconPlacement> &placements)
{
    QVariantList list;
    for (const auto &icon : placements) {
        const QRectF &r = icon.rect;
        list << QVariantMap{{QStringLiteral("name"), icon.name},
                            {QStringLiteral("rect"), QVariantList{r.x(), r.y(), r.width(), r.height()}}};
    }
    return list;
}

} // namespace WCLKDrawnShapes
