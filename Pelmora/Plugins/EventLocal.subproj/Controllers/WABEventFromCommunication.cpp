#include "WABEventFromCommunication.h"

#include "WABEventLocalController.h"
#include "WABEventLocalModel.h"
#include "WABEventLocalWindowController.h"
#include "WABModuleRegistration.h"
#include "WABRecordFromCommunication.h"

#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"
#include "WFKCalendar.h"

#include "platform/foundation/ClassRegistry.h"

WABEventFromCommunication *WABEventFromCommunication::sharedInstance()
{
    static WABEventFromCommunication *instance = new WABEventFromCommunication;
    return instance;
}

void WABEventFromCommunication::registerClass()
{
    platform::ClassRegistry::registerClass(QStringLiteral("WABEventFromCommunication"), [] { return sharedInstance(); });
}

WABEventFromCommunication::WABEventFromCommunication(QObject *parent)
    : QObject(parent)
{
}

QObject *WABEventFromCommunication::createEventFromRecords(const QVariantList &records, const QString &summary,
                                                           const QDateTime &start, const QDateTime &end)
{
    QObject *event = makeEventFromRecords(records, summary, start, end);
    openNewEvent(event);
    return event;
}

QObject *WABEventFromCommunication::makeEventFromRecords(const QVariantList &records, const QString &summary,
                                                         const QDateTime &start, const QDateTime &end)
{
    WABEventLocalModel *model = m_model ? m_model : WABEventLocalModel::sharedInstance();
    WBRKEventManager *store = model ? model->eventManager() : nullptr;
    if (!start.isValid() || !end.isValid())
        return nullptr;
    return WABRecordFromCommunication::make<WBRKEvent>(store, QStringLiteral("Event"), records, [&](WBRKEvent *event) {
        event->setSummary(summary);
        const QTimeZone zone = WFKCalendar::defaultTimeZone();
        event->setDtstartInstant(start, zone, false);
        event->setDtendInstant(end, zone, false);
    });
}

void WABEventFromCommunication::openNewEvent(QObject *record)
{
    auto *event = qobject_cast<WBRKEvent *>(record);
    WABEventLocalModel *model = m_model ? m_model : WABEventLocalModel::sharedInstance();
    if (!event || !model || !model->eventManager())
        return;
    WABEventLocalWindowController::sharedInstance()->editEvent(event, true, model->eventManager());
}

PELMORA_REGISTER_MODULE(WABEventFromCommunication, WABEventFromCommunication::registerClass)
