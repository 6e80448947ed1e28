#include "WCMKCalendarRecords.h"

#include "WFKCalendar.h"

#include "platform/foundation/ClassRegistry.h"

#include <QVariantList>

namespace WCMKCalendarRecords {

namespace {

QVariantList asVariants(const QList<QObject *> &records)
{
    QVariantList list;
    for (QObject *record : records)
        if (record)
            list << QVariant::fromValue(record);
    return list;
}

} // namespace

QObject *createTask(const QList<QObject *> &records, const QString &summary, const QDateTime &start)
{
    QObject *maker = platform::ClassRegistry::sharedInstance(QStringLiteral("WABTaskFromCommunication"));
    QObject *task = nullptr;
    if (maker)
        QMetaObject::invokeMethod(maker, "createTaskFromRecords", Qt::DirectConnection, Q_RETURN_ARG(QObject *, task),
                                  Q_ARG(QVariantList, asVariants(records)), Q_ARG(QString, summary),
                                  Q_ARG(QDateTime, start));
    return task;
}

QObject *createEvent(const QList<QObject *> &records, const QString &summary, const QDateTime &start,
                     const QDateTime &end)
{
    QObject *maker = platform::ClassRegistry::sharedInstance(QStringLiteral("WABEventFromCommunication"));
    QObject *event = nullptr;
    if (maker)
        QMetaObject::invokeMethod(maker, "createEventFromRecords", Qt::DirectConnection,
                                  Q_RETURN_ARG(QObject *, event), Q_ARG(QVariantList, asVariants(records)),
                                  Q_ARG(QString, summary), Q_ARG(QDateTime, start), Q_ARG(QDateTime, end));
    return event;
}

QDateTime now()
{
    return QDateTime::currentDateTime().toTimeZone(WFKCalendar::defaultTimeZone());
}

} // namespace WCMKCalendarRecords
