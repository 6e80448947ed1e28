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

// The makers answer "make…FromRecords" (stored and linked, no window) and
// "openNew…" (its window), which "create…FromRecords" does in one call.
QObject *createTask(const QList<QObject *> &records, const QString &summary, const QDateTime &start,
                    const BeforeOpening &beforeOpening)
{
    QObject *maker = platform::ClassRegistry::sharedInstance(QStringLiteral("WABTaskFromCommunication"));
    QObject *task = nullptr;
    if (!maker)
        return nullptr;
    QMetaObject::invokeMethod(maker, beforeOpening ? "makeTaskFromRecords" : "createTaskFromRecords",
                              Qt::DirectConnection, Q_RETURN_ARG(QObject *, task), Q_ARG(QVariantList, asVariants(records)),
                              Q_ARG(QString, summary), Q_ARG(QDateTime, start));
    if (task && beforeOpening) {
        beforeOpening(task);
        QMetaObject::invokeMethod(maker, "openNewTask", Qt::DirectConnection, Q_ARG(QObject *, task));
    }
    return task;
}

QObject *createEvent(const QList<QObject *> &records, const QString &summary, const QDateTime &start,
                     const QDateTime &end, const BeforeOpening &beforeOpening)
{
    QObject *maker = platform::ClassRegistry::sharedInstance(QStringLiteral("WABEventFromCommunication"));
    QObject *event = nullptr;
    if (!maker)
        return nullptr;
    QMetaObject::invokeMethod(maker, beforeOpening ? "makeEventFromRecords" : "createEventFromRecords",
                              Qt::DirectConnection, Q_RETURN_ARG(QObject *, event), Q_ARG(QVariantList, asVariants(records)),
                              Q_ARG(QString, summary), Q_ARG(QDateTime, start), Q_ARG(QDateTime, end));
    if (event && beforeOpening) {
        beforeOpening(event);
        QMetaObject::invokeMethod(maker, "openNewEvent", Qt::DirectConnection, Q_ARG(QObject *, event));
    }
    return event;
}

QDateTime now()
{
    return QDateTime::currentDateTime().toTimeZone(WFKCalendar::defaultTimeZone());
}

} // namespace WCMKCalendarRecords
