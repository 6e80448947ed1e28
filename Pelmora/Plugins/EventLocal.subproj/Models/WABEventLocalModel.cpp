#include "WABEventLocalModel.h"
#include "WABLocalSourceModel.h"
#include "WABDefaultSmartGroups.h"
#include "WABEventsString.h"

#include "WABCategoryController.h"
#include "WABEventArtwork.h"
#include "WABEventCreation.h"
#include "WABEventSmartRules.h"
#include "WABEventTemplates.h"
#include "WABSavedRecords.h"

#include "WBRKAlarm.h"
#include "WBRKAlarmManager.h"
#include "WBRKAttendee.h"
#include "WBRKCalendarConstants.h"
#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKEventSmartGroup.h"
#include "WBRKManagedObjectContext.h"
#include "WCKAddressBook.h"
#include "WCKPerson.h"
#include "WFKNode.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/Paths.h"
#include "platform/foundation/UserAccount.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/objectstore/FetchRequest.h"
#include "platform/objectstore/ObjectStoreError.h"
#include "platform/ui/Alert.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QTimeZone>

namespace {

// The process's model lives until the process ends and is never destroyed
// at exit: its events are bound to views that the application has taken
// down by then.
WABEventLocalModel *&instance()
{
    static WABEventLocalModel *model = nullptr;
    return model;
}

QMutex &instanceLock()
{
    static QMutex lock;
    return lock;
}

using platform::defaults;

// The default smart groups: the heading of the section, then three filters.
QList<WABDefaultSmartGroup> defaultGroups()
{
    return {
        {nullptr, 5, false, QString(), nullptr},
        {"This week confirmed appointments", 4, true,
         QStringLiteral("(status == %1) AND (dtend >= $0_start AND dtend <= $7_end)").arg(int(WBRKStatusConfirmed)),
         "DefaultEventsSmartGroup1"},
        {"Modified in last 10 days", 4, true, QStringLiteral("dtstamp >= $-10_start AND dtstamp <= $0_end"),
         "DefaultEventsSmartGroup2"},
        {"Tentative Invitations", 4, true,
         QStringLiteral("isInvitation == 1 AND status == %1").arg(int(WBRKStatusTentative)),
         "DefaultEventsSmartGroup3"},
    };
}

} // namespace

WABEventLocalModel *WABEventLocalModel::sharedInstance()
{
    WABEventLocalModel *made = nullptr;
    {
        QMutexLocker locker(&instanceLock());
        if (instance())
            return instance();
        made = instance() = new WABEventLocalModel(defaultStorePath());
    }
    // Outside the lock: an observer may ask for the model again.
    platform::NotificationCenter::defaultCenter().postNotification(didOpenNotification, made);
    return made;
}

WABEventLocalModel *WABEventLocalModel::madeInstance()
{
    QMutexLocker locker(&instanceLock());
    return instance();
}

void WABEventLocalModel::setSharedInstance(std::unique_ptr<WABEventLocalModel> model)
{
    QMutexLocker locker(&instanceLock());
    delete instance();
    instance() = model.release();
}

QString WABEventLocalModel::defaultStorePath()
{
    return platform::paths::applicationSupportFolder() + QStringLiteral("/Events.coredata");
}

WABEventLocalModel::WABEventLocalModel(const QString &storePath, const QString &resourcePath, QObject *parent)
    : WABEventModelProtocol(parent)
    , WABCalendarNavigationModel(lastCalendarDateKey)
{
    if (WBRKAlarmManager *alarms = WBRKAlarmManager::sharedInstance())
        alarms->checkTomorrow(true);
    QDir().mkpath(QFileInfo(storePath).absolutePath());
    const bool existed = QFileInfo::exists(storePath);
    loadEventManagerWithContentsOfFile(storePath);
    if (!existed && m_eventManager && m_eventManager->isOpen())
        insertDefaultSmartGroups(resourcePath);
}

WABEventLocalModel::~WABEventLocalModel() = default;

QObject *WABEventLocalModel::calendarStore() const
{
    return m_eventManager.get();
}

void WABEventLocalModel::loadEventManagerWithContentsOfFile(const QString &path)
{
    m_eventManager.reset();
    const QDateTime now = QDateTime::currentDateTime();
    m_eventManager = std::make_unique<WBRKEventManager>(path, WBRKDayWindows::between({{now, now.addDays(7)}}));
    WABLocalSourceModel::prepareLocalStore(m_eventManager.get(), QStringLiteral("Event"), QStringLiteral("Events"),
                                           QStringLiteral("nv4event"), this, [this] { recountEventPluginNode(); });

    restoreCalendarDates(now);
    m_node.reset();
    pluginEventNode();
}

void WABEventLocalModel::insertDefaultSmartGroups(const QString &resourcePath)
{
    WABInsertDefaultSmartGroupsOf<WBRKEventSmartGroup>(
        m_eventManager.get(), QStringLiteral("EventSmartGroup"), defaultGroups(),
        defaultSmartGroupsResource(resourcePath), [](const char *name) { return WABEventsString(name); },
        "WABEventLocalModel");
}

QVariantMap WABEventLocalModel::defaultSmartGroupsResource(const QString &path)
{
    return WABLocalSourceModel::defaultSmartGroupsResource(path,
                                                           QStringLiteral(":/EventLocal/EventDefaultSmartGroups.plist"));
}

void WABEventLocalModel::saveDataSource()
{
    if (m_eventManager)
        m_eventManager->saveToArchive();
}

QString WABEventLocalModel::statusEventString() const
{
    return WABEventsString("Local Events");
}

QImage WABEventLocalModel::statusEventImage() const
{
    return {};
}

WABCategoryController *WABEventLocalModel::categoryController() const
{
    return WABCategoryController::sharedInstance();
}

std::shared_ptr<WFKNode> WABEventLocalModel::pluginEventNode()
{
    if (!m_node)
        m_node = WABLocalSourceModel::sourceNode(
            WABEventsString("Local Events"), WABEventsString("Event Manager"),
            WABEventArtwork::image(WABEventArtwork::EventPlugin),
            WABEventsString("%1's Events").arg(platform::userFullName()), this, nodeControllerClass);
    return m_node;
}

int WABEventLocalModel::countOfEvents() const
{
    if (!m_eventManager || !m_eventManager->isOpen())
        return 0;
    return WABLocalSourceModel::countOwnRecords(m_eventManager.get(), QStringLiteral("Event"));
}

void WABEventLocalModel::updateEventPluginNode()
{
    if (QVariantMap *data = pluginEventNode()->mutableDataMap())
        data->insert(QStringLiteral("Number"), QString::number(countOfEvents()));
}

void WABEventLocalModel::recountEventPluginNode()
{
    updateEventPluginNode();
    Q_EMIT pluginEventNodeChanged();
}

WBRKEvent *WABEventLocalModel::birthdayEventOf(const QString &contactUid) const
{
    if (contactUid.isEmpty())
        return nullptr;
    platform::FetchRequest request(
        QStringLiteral("Event"),
        platform::Predicate::predicateWithFormat(
            QStringLiteral("isBirthday == 1 AND isRecurrence == 0 AND ANY attendees.uniqueId == %@"), {contactUid}));
    platform::ObjectStoreError error;
    const QList<platform::ManagedObject *> found =
        m_eventManager->managedObjectContext()->executeFetchRequest(request, &error);
    for (platform::ManagedObject *object : found)
        if (auto *event = qobject_cast<WBRKEvent *>(object))
            return event;
    return nullptr;
}

WBRKEvent *WABEventLocalModel::addBirthdayForContact(const WCKPerson &contact, platform::ManagedObject *subscribeInfo,
                                                     bool save, const QDateTime &now)
{
    if (!m_eventManager || !m_eventManager->isOpen())
        return nullptr;
    const QDate birthday = contact.valueForProperty(platform::kABBirthdayProperty).toDate();
    if (!birthday.isValid())
        return nullptr;

    WCKAddressBook *book = WCKAddressBook::sharedAddressBook();
    bool isPerson = false;
    if (book)
        for (const WCKPersonPtr &person : book->people())
            isPerson = isPerson || (person && person->uniqueId() == contact.uniqueId());

    WBRKManagedObjectContext *context = m_eventManager->managedObjectContext();
    platform::PersistentStore *store = subscribeInfo ? m_eventManager->inMemoryStore() : m_eventManager->primaryStore();
    // A contact's birthday is one event: asked again, the event made before
    // takes the template and the date anew.
    WBRKEvent *event = subscribeInfo || !isPerson ? nullptr : birthdayEventOf(contact.uniqueId());
    const bool isNew = !event;
    if (isNew) {
        event = context->insertNewObject<WBRKEvent>(QStringLiteral("Event"));
        context->assignObjectToPersistentStore(event, store);
        event->setIsBirthday(true);
        if (subscribeInfo)
            event->setSubscribeInfo(subscribeInfo);
    }

    const QVariantMap templates = m_templates ? m_templates() : WABEventTemplates::defaultDictionary();
    const QVariantMap entry = templates.value(WABEventTemplates::birthday).toMap();
    event->setSummary(WABEventTemplates::birthdaySummary(entry.value(QStringLiteral("summary")).toString(),
                                                         contact.displayFullName()));
    if (entry.contains(QStringLiteral("status")))
        event->setStatus(entry.value(QStringLiteral("status")));
    if (entry.contains(QStringLiteral("type")))
        event->setType(entry.value(QStringLiteral("type")).toString());
    const QDateTime day(birthday, QTime(12, 0), QTimeZone::utc());
    event->setAllDay(true);
    event->setDtstart(day, QTimeZone::utc(), true);
    event->setDtend(day, QTimeZone::utc(), true);
    const QString rule = entry.value(QStringLiteral("recurrence")).toString();
    if (!rule.isEmpty() && rule != QLatin1String("FREQ=NONE")) {
        event->setHasRecurrenceRule(true);
        event->setIsInfiniteRecurrenceRule(true);
        event->setRecurrence(rule);
    }

    const QVariantMap alarmEntry = entry.value(QStringLiteral("alarm")).toMap();
    if (isNew)
        if (WBRKAlarm *alarm = WABEventCreation::addTemplateAlarm(m_eventManager.get(), store, event, alarmEntry))
            if (WBRKAlarmManager *alarms = WBRKAlarmManager::sharedInstance())
                alarms->addAlarm(alarm);

    if (isNew && isPerson) {
        auto *attendee = context->insertNewObject<WBRKAttendee>(QStringLiteral("Attendee"));
        context->assignObjectToPersistentStore(attendee, store);
        attendee->setUniqueId(contact.uniqueId());
        attendee->setEvent(event);
    }
    if (save)
        m_eventManager->saveToArchive();

    QList<std::pair<QDateTime, QDateTime>> ranges{{now, now.addDays(7)}};
    QDateTime reference = now.addDays(7);
    if (m_shownPeriod)
        if (const auto period = m_shownPeriod()) {
            ranges << *period;
            reference = period->second;
        }
    event->setRecurrenceRefDate(reference);
    m_eventManager->resetRecurrenceForEvent(event,
        { .isaNewSource = true,
            .updateNotNewOccurences = false,
            .windows = WBRKDayWindows::between(ranges) });
    return event;
}

void WABEventLocalModel::addBirthdayForContactPerson(const WCKPersonPtr &contact)
{
    if (contact)
        addBirthdayForContact(*contact);
}
