#include "WCLKRecurrenceOrInvitationImage.h"

#include "WBRKCalendarElement.h"
#include "WBRKTodo.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

namespace {

const QString kImageKey = QStringLiteral("recurrenceOrInvitationImage");
const QString kNameKey = QStringLiteral("recurrenceOrInvitationImageName");

// The keys the picture is made from.
bool affectsImage(const QString &key)
{
    static const QStringList keys = {QStringLiteral("recurrence"), QStringLiteral("isRecurrence"),
                                     QStringLiteral("hasRecurrenceRule"), QStringLiteral("isInfiniteRecurrenceRule"),
                                     QStringLiteral("isIcsDetached"), QStringLiteral("subscribeInfo"),
                                     QStringLiteral("isInvitation")};
    return keys.contains(key);
}

} // namespace

WCLKRecurrenceOrInvitationImage::WCLKRecurrenceOrInvitationImage(WBRKCalendarElement *element, QObject *parent)
    : QObject(parent)
    , m_element(element)
{
    if (element) {
        connect(element, &platform::ManagedObject::valueChanged, this, [this](const QString &key) {
            if (affectsImage(key)) {
                Q_EMIT valueChanged(kNameKey);
                Q_EMIT valueChanged(kImageKey);
            }
        });
    }
}

QString WCLKRecurrenceOrInvitationImage::imageName(const WBRKCalendarElement &element)
{
    if (element.valueForKey(QStringLiteral("subscribeInfo")).value<QObject *>())
        return QStringLiteral("url");
    if (element.isInvitation())
        return qobject_cast<const WBRKTodo *>(&element) ? QStringLiteral("InvitTaskFlag") : QStringLiteral("InvitEventFlag");
    if (element.isIcsDetached())
        return QStringLiteral("DetailsRecurDetachedFlag");
    if (element.isRecurrence())
        return QStringLiteral("DetailsRecurFlag");
    if (element.hasRecurrenceRule())
        return QStringLiteral("DetailsRecurSource");
    return QString();
}

QImage WCLKRecurrenceOrInvitationImage::image(const QString &name)
{
    static QHash<QString, QImage> made;
    if (name.isEmpty())
        return QImage();
    if (auto it = made.constFind(name); it != made.cend())
        return *it;
    QImage picture(14, 14, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(70, 70, 70), 1.4));
    if (name == QLatin1String("url")) {
        p.drawEllipse(QRectF(1.5, 1.5, 11, 11));
        p.drawLine(QPointF(1.5, 7), QPointF(12.5, 7));
        p.drawEllipse(QRectF(4.5, 1.5, 5, 11));
    } else if (name.startsWith(QLatin1String("Invit"))) {
        p.drawRect(QRectF(1.5, 3.5, 11, 8));
        p.drawPolyline(QPolygonF({QPointF(1.5, 3.5), QPointF(7, 8), QPointF(12.5, 3.5)}));
    } else {
        p.drawArc(QRectF(2, 2, 10, 10), 30 * 16, 300 * 16);
        p.setBrush(QColor(70, 70, 70));
        p.drawPolygon(QPolygonF({QPointF(9, 0.5), QPointF(13, 3), QPointF(9, 5.5)}));
        if (name == QLatin1String("DetailsRecurDetachedFlag"))
            p.drawLine(QPointF(1, 13), QPointF(13, 1));
        else if (name == QLatin1String("DetailsRecurSource"))
            p.drawEllipse(QRectF(5.5, 5.5, 3, 3));
    }
    p.end();
    made.insert(name, picture);
    return picture;
}

QVariant WCLKRecurrenceOrInvitationImage::valueForKey(const QString &key) const
{
    if (!m_element)
        return QVariant();
    if (key == kNameKey)
        return imageName(*m_element);
    if (key == kImageKey) {
        const QImage picture = image(imageName(*m_element));
        return picture.isNull() ? QVariant() : QVariant(picture);
    }
    return QVariant();
}
