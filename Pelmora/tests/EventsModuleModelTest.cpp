// The local events model: the default smart filters of a new store, the
// node of the local events, the calendar date it keeps and the birthday
// events of contacts.

#include "WABCategoryController.h"
#include "WABEventLocalModel.h"
#include "WABEventSmartRules.h"
#include "WABEventTemplates.h"

#include "WBRKAlarm.h"
#include "WBRKAttendee.h"
#include "WBRKCalendarConstants.h"
#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKEventSmartGroup.h"
#include "WBRKManagedObjectContext.h"
#include "WCKAddressBook.h"
#include "WCKPerson.h"
#include "WFKNode.h"
#include "WFKPredicateAdditions.h"

#include "platform/addressbook/ABGlobals.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/objectstore/FetchRequest.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QTimeZone>

#include <gtest/gtest.h>

#include <pwd.h>
#include <unistd.h>

namespace {

QList<WBRKEventSmartGroup *> smartGroups(WBRKEventManager *store)
{
    QList<WBRKEventSmartGroup *> groups;
    platform::FetchRequest request(QStringLiteral("EventSmartGroup"));
    request.affectedStores = {store->primaryStore()};
    for (platform::ManagedObject *object : store->managedObjectContext()->executeFetchRequest(request))
        if (auto *group = qobject_cast<WBRKEventSmartGroup *>(object))
            groups << group;
    std::sort(groups.begin(), groups.end(), [](auto *a, auto *b) {
        return a->order() != b->order() ? a->order() > b->order() : a->name() < b->name();
    });
    return groups;
}

WBRKEvent *addEvent(WBRKEventManager *store, const QString &summary, const QDateTime &start = QDateTime::currentDateTime())
{
    auto *event = store->managedObjectContext()->insertNewObject<WBRKEvent>(QStringLiteral("Event"));
    store->managedObjectContext()->assignObjectToPersistentStore(event, store->primaryStore());
    event->setSummary(summary);
    event->setDtstart(start);
    event->setDtend(start.addSecs(3600));
    return event;
}

QList<WBRKEvent *> birthdayEvents(WBRKEventManager *store)
{
    QList<WBRKEvent *> events;
    platform::FetchRequest request(QStringLiteral("Event"),
                                   platform::Predicate::predicateWithFormat(
                                       QStringLiteral("isBirthday == 1 AND isRecurrence == 0")));
    request.affectedStores = {store->primaryStore()};
    for (platform::ManagedObject *object : store->managedObjectContext()->executeFetchRequest(request))
        if (auto *event = qobject_cast<WBRKEvent *>(object))
            events << event;
    return events;
}

class EventsModuleModel : public ::testing::Test
{
protected:
    void TearDown() override
    {
        platform::UserDefaults::standardUserDefaults().removeObjectForKey(WABEventLocalModel::lastCalendarDateKey);
    }
    QString path() const { return dir.filePath(QStringLiteral("Events.coredata")); }
    QTemporaryDir dir;
};

} // namespace

TEST_F(EventsModuleModel, FirstOpenMakesTheFourDefaultRowsAndLaterOpensNone)
{
    {
        WABEventLocalModel model(path());
        const QList<WBRKEventSmartGroup *> groups = smartGroups(model.eventManager());
        ASSERT_EQ(groups.size(), 4);
        EXPECT_EQ(groups[0]->order(), 5);
        EXPECT_TRUE(groups[0]->name().isEmpty());
        EXPECT_FALSE(groups[0]->isSelectable());
        EXPECT_FALSE(groups[0]->isEditable());
        for (int i = 1; i < 4; ++i) {
            EXPECT_EQ(groups[i]->order(), 4);
            EXPECT_TRUE(groups[i]->isEditable());
            EXPECT_TRUE(groups[i]->isSelectable());
            EXPECT_FALSE(groups[i]->name().isEmpty());
            EXPECT_FALSE(WABEventSmartRules::unarchiveRows(groups[i]->predicateData()).isEmpty());
        }
        // The user deletes them all; the file stays.
        for (WBRKEventSmartGroup *group : groups)
            model.eventManager()->managedObjectContext()->deleteObject(group);
        model.saveDataSource();
    }
    {
        WABEventLocalModel again(path());
        EXPECT_TRUE(smartGroups(again.eventManager()).isEmpty());
    }
    WABEventLocalModel missingResource(dir.filePath(QStringLiteral("other.coredata")),
                                       dir.filePath(QStringLiteral("none.plist")));
    EXPECT_TRUE(smartGroups(missingResource.eventManager()).isEmpty());
}

// The stored rule rows of each default filter select what its text selects.
TEST_F(EventsModuleModel, DefaultRuleRowsExpressTheirPredicateTexts)
{
    WABEventLocalModel model(path());
    WBRKEventManager *store = model.eventManager();
    const QDateTime now(QDate(2026, 6, 15), QTime(10, 0));
    QList<WBRKEvent *> events;
    const int statuses[] = {WBRKStatusConfirmed, WBRKStatusTentative, WBRKStatusCancelled};
    for (int i = 0; i < 9; ++i) {
        WBRKEvent *event = addEvent(store, QStringLiteral("e%1").arg(i), now.addDays(2 * i - 6));
        event->setStatus(statuses[i % 3]);
        event->setValueForKey(i % 2 == 0, QStringLiteral("isInvitation"));
        event->setValueForKey(now.addDays(-3 * i), QStringLiteral("dtstamp"));
        events << event;
    }
    int groupsSeen = 0;
    for (WBRKEventSmartGroup *group : smartGroups(store)) {
        if (group->order() != 4)
            continue;
        ++groupsSeen;
        const QString rules = WABEventSmartRules::predicateText(
            WABEventSmartRules::unarchiveRows(group->predicateData()), group->conjonction().toBool());
        const platform::Predicate fromRules =
            WFKPredicateAdditions::predicateWithFormatByReplacingRelativeDatePatternsWithRealDates(rules, {}, now);
        const platform::Predicate fromText =
            WFKPredicateAdditions::predicateWithFormatByReplacingRelativeDatePatternsWithRealDates(
                group->filterPredicateFormat(), {}, now);
        ASSERT_TRUE(fromRules.isValid()) << rules.toStdString();
        ASSERT_TRUE(fromText.isValid()) << group->filterPredicateFormat().toStdString();
        int matched = 0;
        for (WBRKEvent *event : events) {
            const bool expected = fromText.evaluateWithObject(QVariant::fromValue<QObject *>(event));
            matched += expected ? 1 : 0;
            EXPECT_EQ(fromRules.evaluateWithObject(QVariant::fromValue<QObject *>(event)), expected)
                << group->name().toStdString() << " " << event->summary().toStdString();
        }
        EXPECT_GT(matched, 0) << group->name().toStdString();
        EXPECT_LT(matched, events.size()) << group->name().toStdString();
    }
    EXPECT_EQ(groupsSeen, 3);
}

TEST_F(EventsModuleModel, NodeCountsEventsButNotOccurrencesOrReplies)
{
    WABEventLocalModel model(path());
    EXPECT_EQ(model.pluginEventNode(), model.pluginEventNode());
    EXPECT_EQ(model.pluginEventNode()->nodeData().toMap().value(QStringLiteral("Number")).toString(),
              QStringLiteral("0"));
    WBRKEventManager *store = model.eventManager();
    addEvent(store, QStringLiteral("plain"));
    addEvent(store, QStringLiteral("reply"))->setValueForKey(true, QStringLiteral("isReply"));
    WBRKEvent *source = addEvent(store, QStringLiteral("daily"));
    source->setHasRecurrenceRule(true);
    source->setRecurrence(QStringLiteral("FREQ=DAILY;COUNT=4"));
    store->resetRecurrenceForEvent(source);
    int changes = 0;
    QObject::connect(&model, &WABEventLocalModel::pluginEventNodeChanged, [&changes] { ++changes; });
    model.saveDataSource();
    const QVariantMap data = model.pluginEventNode()->nodeData().toMap();
    EXPECT_EQ(data.value(QStringLiteral("Number")).toString(), QStringLiteral("2"));
    EXPECT_EQ(data.value(QStringLiteral("Controller")).toString(), QStringLiteral("WABEventLocalController"));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(data.value(QStringLiteral("Name")).toString(), QStringLiteral("Local Events"));
    EXPECT_EQ(data.value(QStringLiteral("WindowTitle")).toString(), QStringLiteral("Event Manager"));
    // The node's help names the account's full name, as the account database has it.
    const passwd *account = getpwuid(getuid());
    const QString fullName = account && account->pw_gecos
                                 ? QString::fromLocal8Bit(account->pw_gecos).section(QLatin1Char(','), 0, 0).trimmed()
                                 : QString();
    if (!fullName.isEmpty())
        EXPECT_EQ(data.value(QStringLiteral("Tooltip")).toString(), fullName + QStringLiteral("'s Events"));
}

// What other modules ask of the model by name, as they find it by its
// class name: the store, the categories, and the status line's text and
// picture; a new store path leaves the open store where it is.
TEST_F(EventsModuleModel, AnswersByNameWhatOtherModulesAsk)
{
    WABEventLocalModel model(path());
    QObject *store = nullptr;
    ASSERT_TRUE(QMetaObject::invokeMethod(&model, "eventManager", Q_RETURN_ARG(QObject *, store)));
    EXPECT_EQ(store, model.eventManager());
    WABCategoryController *categories = nullptr;
    ASSERT_TRUE(QMetaObject::invokeMethod(&model, "categoryController", Q_RETURN_ARG(WABCategoryController *, categories)));
    EXPECT_EQ(categories, WABCategoryController::sharedInstance());
    bool readOnly = true;
    ASSERT_TRUE(QMetaObject::invokeMethod(&model, "isReadOnly", Q_RETURN_ARG(bool, readOnly)));
    EXPECT_FALSE(readOnly);
    QString status;
    ASSERT_TRUE(QMetaObject::invokeMethod(&model, "statusEventString", Q_RETURN_ARG(QString, status)));
    EXPECT_EQ(status, QStringLiteral("Local Events"));
    QImage picture(1, 1, QImage::Format_ARGB32);
    ASSERT_TRUE(QMetaObject::invokeMethod(&model, "statusEventImage", Q_RETURN_ARG(QImage, picture)));
    EXPECT_TRUE(picture.isNull());
    ASSERT_TRUE(QMetaObject::invokeMethod(&model, "setPathForEventManager",
                                          Q_ARG(QString, dir.filePath(QStringLiteral("elsewhere.coredata")))));
    EXPECT_EQ(model.eventManager(), store);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("elsewhere.coredata"))));
}

TEST_F(EventsModuleModel, CalendarDatesShareOneStoredDay)
{
    {
        WABEventLocalModel model(path());
        model.setLastCalendarDate(QDateTime(QDate(2012, 1, 2), QTime(9, 0)));
        model.setLastWeekCalendarDate(QDateTime(QDate(2012, 3, 5), QTime(18, 0)));
        model.setLastMonthCalendarDate(QDateTime());
        // No search given keeps the last one; an emptied field is a search.
        model.setLastSearch(QStringLiteral("dentist"));
        model.setLastSearch(QString());
        EXPECT_EQ(model.lastSearch(), QStringLiteral("dentist"));
        model.setLastSearch(QStringLiteral(""));
        EXPECT_TRUE(model.lastSearch().isEmpty());
        EXPECT_EQ(platform::UserDefaults::standardUserDefaults().stringForKey(WABEventLocalModel::lastCalendarDateKey),
                  QStringLiteral("20120305"));
    }
    WABEventLocalModel next(path());
    for (const QDateTime &date : {next.lastCalendarDate(), next.lastMonthCalendarDate(), next.lastWeekCalendarDate()})
        EXPECT_EQ(date.date(), QDate(2012, 3, 5));
}

// A birthday is one yearly all-day event of the contact: asked twice, the
// event is refreshed, not doubled.
TEST_F(EventsModuleModel, BirthdayAddedTwiceIsOneYearlyAllDayEvent)
{
    WABEventLocalModel model(path());
    WCKAddressBook *book = WCKAddressBook::sharedAddressBook();
    ASSERT_NE(book, nullptr);
    WCKPersonPtr ada = WCKPerson::personFromDictionary({{platform::kABFirstNameProperty, QStringLiteral("Ada")},
                                                        {platform::kABLastNameProperty, QStringLiteral("Byron")},
                                                        {platform::kABBirthdayProperty, QDate(1996, 2, 29)}});
    ASSERT_TRUE(book->addRecord(ada));

    WBRKEvent *first = model.addBirthdayForContact(*ada);
    ASSERT_NE(first, nullptr);
    WBRKEvent *second = model.addBirthdayForContact(*ada);
    EXPECT_EQ(second, first);
    const QList<WBRKEvent *> events = birthdayEvents(model.eventManager());
    ASSERT_EQ(events.size(), 1);
    WBRKEvent *event = events.first();
    EXPECT_TRUE(event->allDay());
    EXPECT_EQ(event->dtstart(), QDateTime(QDate(1996, 2, 29), QTime(12, 0), QTimeZone::utc()));
    EXPECT_EQ(event->valueForKey(QStringLiteral("recurrence")).toString(), QStringLiteral("FREQ=YEARLY"));
    EXPECT_TRUE(event->summary().contains(ada->displayFullName())) << event->summary().toStdString();
    EXPECT_FALSE(event->summary().contains(QLatin1String("$CONTACT$")));
    const QList<WBRKAlarm *> alarms = event->showAlarms();
    ASSERT_EQ(alarms.size(), 1);
    EXPECT_EQ(alarms.first()->triggerDuration(), QStringLiteral("-P1D"));
    EXPECT_EQ(alarms.first()->mode().toInt(), int(WBRKAlarmModeSound));
    ASSERT_EQ(event->showAttendees().size(), 1);
    EXPECT_EQ(event->showAttendees().first()->uniqueId(), ada->uniqueId());

    // A contact without a birthday changes nothing.
    WCKPersonPtr none = WCKPerson::personFromDictionary({{platform::kABFirstNameProperty, QStringLiteral("No")}});
    EXPECT_EQ(model.addBirthdayForContact(*none), nullptr);
    EXPECT_EQ(birthdayEvents(model.eventManager()).size(), 1);
}

// A contact the address book does not hold (a peer's) gets the event
// without an attendee; the period the events pane shows has its occurrence
// made too, and that period's end is the event's reference date.
TEST_F(EventsModuleModel, BirthdayOutsideTheBookHasNoAttendeeAndItsShownPeriodsOccurrence)
{
    WABEventLocalModel model(path());
    const QDateTime now(QDate(2030, 1, 10), QTime(12, 0), QTimeZone::utc());
    const QDateTime shownStart(QDate(2031, 6, 1), QTime(0, 0), QTimeZone::utc());
    const QDateTime shownEnd(QDate(2031, 6, 30), QTime(23, 59), QTimeZone::utc());
    model.setShownPeriodProvider([&]() -> std::optional<std::pair<QDateTime, QDateTime>> {
        return std::pair{shownStart, shownEnd};
    });
    WCKPersonPtr peer = WCKPerson::personFromDictionary({{platform::kABFirstNameProperty, QStringLiteral("Remote")},
                                                         {platform::kABLastNameProperty, QStringLiteral("Friend")},
                                                         {platform::kABBirthdayProperty, QDate(1990, 6, 15)}});

    WBRKEvent *event = model.addBirthdayForContact(*peer, nullptr, true, now);
    ASSERT_NE(event, nullptr);
    EXPECT_TRUE(event->showAttendees().isEmpty());
    EXPECT_EQ(event->recurrenceRefDate(), shownEnd);
    QList<QDate> days;
    for (WBRKEvent *occurrence : event->occurences())
        days << occurrence->dtstart().toUTC().date();
    EXPECT_TRUE(days.contains(QDate(2031, 6, 15))) << days.size() << " occurrences";
    // Nothing in the coming week after `now` nor outside the two ranges.
    for (const QDate &day : days)
        EXPECT_EQ(day, QDate(2031, 6, 15));

    // Without a shown period the reference date is a week after `now`.
    model.setShownPeriodProvider({});
    WBRKEvent *again = model.addBirthdayForContact(*peer, nullptr, false, now);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->recurrenceRefDate(), now.addDays(7));
}

TEST(EventsModuleTemplates, AlarmTriggersAndBirthdaySummaries)
{
    struct Case
    {
        QString position, duration, unit, trigger;
    };
    const Case cases[] = {
        {"-P", "15", "M", "-PT15M"}, {"B", "1", "D", "-P1D"}, {"A", "2", "H", "PT2H"},
        {"P", "3", "D", "P3D"},      {"X", "1", "D", ""},      {"B", "1", "W", ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(WABEventTemplates::alarmTrigger(QVariantMap{{QStringLiteral("position"), c.position},
                                                              {QStringLiteral("duration"), c.duration},
                                                              {QStringLiteral("unit"), c.unit}}),
                  c.trigger)
            << c.position.toStdString() << c.unit.toStdString();
    EXPECT_EQ(WABEventTemplates::alarmMode({{QStringLiteral("sound"), QStringLiteral("x")}}), 10001);
    EXPECT_EQ(WABEventTemplates::alarmMode({}), 10002);
    EXPECT_EQ(WABEventTemplates::alarmMode({{QStringLiteral("mode"), 10003}}), 10003);
    EXPECT_EQ(WABEventTemplates::birthdaySummary(QStringLiteral("100% $CONTACT$ and $CONTACT$ %1"),
                                                 QStringLiteral("Ann %2")),
              QStringLiteral("100% Ann %2 and Ann %2 %1"));
}
