#include "WABHalvernEventsModule.h"

#include "WABKeynoteWindowRegistry.h"
#include "WABSHProgramPeriod.h"

#include "WBRKEvent.h"

#include "platform/foundation/ClassRegistry.h"
#include "platform/foundation/NotificationCenter.h"

#include <QMetaObject>

namespace WABHalvernEventsModule {

QList<WABSHCategoryController::Definition> eventCategories()
{
    return WABSHCategoryController::programCategories(eventCategoryType);
}

std::optional<std::pair<QDateTime, QDateTime>> shownPeriod()
{
    return WABSHProgramPeriod::shownBy(QStringLiteral("WABEventLocalController"));
}

bool closeLocalWindows(const QList<WBRKEvent *> &events)
{
    auto *windows = qobject_cast<WABKeynoteWindowRegistry *>(
        platform::ClassRegistry::sharedInstance(QStringLiteral("WABEventLocalWindowController")));
    if (!windows)
        return false;
    bool edited = false;
    for (WBRKEvent *event : events) {
        edited = edited || windows->isEdited(event);
        windows->forceClosingWindowFor(event);
    }
    return edited;
}

void trashEvents(const QList<WBRKEvent *> &events, const QString &sourceName)
{
    QObject *trash = platform::ClassRegistry::sharedInstance(QStringLiteral("WABTrashEventController"));
    if (!trash || events.isEmpty())
        return;
    for (const WBRKEvent *event : events) {
        const WBRKEvent *kept = event->isRecurrence() && event->event() ? event->event() : event;
        const QString text = kept->icsStringRepresentation();
        if (!text.isEmpty())
            QMetaObject::invokeMethod(trash, "createTrashedEventWithComponent", Qt::DirectConnection, Q_ARG(QString, text),
                Q_ARG(QString, sourceName));
    }
    QMetaObject::invokeMethod(trash, "saveEvents", Qt::DirectConnection);
}

void postNodeChanged()
{
    platform::NotificationCenter::defaultCenter().postNotification(nodeChangedNotification, nullptr);
}

} // namespace WABHalvernEventsModule
