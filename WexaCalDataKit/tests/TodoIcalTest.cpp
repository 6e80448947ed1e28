// The VTODO form of tasks: what the writer makes, what the reader takes,
// and round trips that keep every stored attribute.

#include "CalDataTestSupport.h"
#include "WBRKIcalSupport.h"
#include "CalendarFixture.h"

#include "WBRKAlarmScheduling.h"
#include "WBRKAttendee.h"
#include "WBRKCalendarConstants.h"
#include "WBRKContactLookup.h"
#include "WBRKEvent.h"
#include "WBRKIcalTimeAdditions.h"

#include <QRegularExpression>
#include <functional>
#include <QScopeGuard>
#include <QTimeZone>

#include "platform/foundation/UserDefaults.h"
#include "platform/foundation/DebugFlag.h"

namespace {

class TodoIcalTest : public CalendarFixture
{
public:
    // The component's property lines (libical's text of each), sorted, with
    // the VALARM sub-components' lines after them.
    static QStringList propertyLines(icalcomponent *component)
    {
        QStringList lines;
        for (icalproperty *p = icalcomponent_get_first_property(component, ICAL_ANY_PROPERTY); p;
             p = icalcomponent_get_next_property(component, ICAL_ANY_PROPERTY))
            lines.append(WBRKIcalSupport::propertyText(p).trimmed());
        lines.sort();
        for (icalcomponent *sub = icalcomponent_get_first_component(component, ICAL_ANY_COMPONENT); sub;
             sub = icalcomponent_get_next_component(component, ICAL_ANY_COMPONENT))
            lines.append(
                QStringLiteral("[") + propertyLines(sub).join(QLatin1Char('|')) + QStringLiteral("]"));
        return lines;
    }

    WBRKTodo *read(const QString &vtodo, bool categories = true)
    {
        const WBRKIcalComponentPtr component = parseComponent(vtodo);
        EXPECT_NE(component, nullptr);
        WBRKTodo *task = newTodo(QStringLiteral("placeholder"));
        task->loadFromComponent(component.get(), primary, true, true, categories);
        return task;
    }

    static QString vtodo(const QString &lines)
    {
        return QStringLiteral("BEGIN:VTODO\n") + lines + QStringLiteral("\nEND:VTODO\n");
    }
};

// Each fixture is already in the form the writer makes: reading it and
// writing it again gives the same properties, one by one.
TEST_F(TodoIcalTest, WrittenFormRoundTripsPropertyByProperty)
{
    DefaultTimeZoneScope zone("Europe/Paris");
    const QString stamp = QStringLiteral("DTSTAMP:20240601T120733Z");
    const QString none = QStringLiteral("\nX-TYPE2:_<?!None!?>_\nX-TYPE:_<?!None!?>_");
    const QStringList fixtures = {
        QStringLiteral("UID:plain\nPRIORITY:0\n") + stamp
            + QStringLiteral("\nX-PRIVATE:0\nX-TYPE2:_<?!None!?>_\nX-TYPE:_<?!None!?>_"),
        QStringLiteral("UID:texts\nLOCATION:Room\\, 4\nSUMMARY:Call Ann\nURL:http://example.org/a\n"
                       "DESCRIPTION:two\\nlines\nPRIORITY:9\nSTATUS:NEEDS-ACTION\nPERCENT-COMPLETE:40\n")
            + stamp + none,
        QStringLiteral(
            "UID:dates\nPRIORITY:1\nSTATUS:COMPLETED\nDTSTART;VALUE=DATE:20240305\nDUE;VALUE=DATE:20240307\n")
            + stamp + QStringLiteral("\nCOMPLETED;VALUE=DATE:20240306") + none,
        QStringLiteral("UID:typed\nPRIORITY:5\n") + stamp
            + QStringLiteral("\nX-CATEGORYID:42\nX-INVIT:1\nX-PRIVATE:1\nX-TYPE2:_<?!Meeting1!?>_\nX-TYPE:_<?"
                             "!Meeting!?>_"),
        QStringLiteral("UID:rule\nPRIORITY:0\nDTSTART;VALUE=DATE:20240101\n") + stamp
            + QStringLiteral("\nRRULE:FREQ=WEEKLY;COUNT=5;BYDAY=MO\nEXDATE;VALUE=DATE:20240108") + none,
        QStringLiteral("UID:alarm\nPRIORITY:0\n") + stamp + none
            + QStringLiteral("\nBEGIN:VALARM\nACTION:DISPLAY\nTRIGGER:-PT15M\nEND:VALARM"),
    };
    for (const QString &fixture : fixtures) {
        SCOPED_TRACE(fixture.toStdString());
        const WBRKIcalComponentPtr original = parseComponent(vtodo(fixture));
        ASSERT_NE(original, nullptr);
        WBRKTodo *task = read(vtodo(fixture));
        const WBRKIcalComponentPtr written = task->_createCoreComponent();
        ASSERT_NE(written, nullptr);
        const QStringList expected = propertyLines(original.get());
        const QStringList actual = propertyLines(written.get());
        EXPECT_EQ(
            actual.join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());
    }
}

// A task written and read back keeps every stored attribute, also those the
// older reader lost: categories next to X-TYPE and foreign X- properties, the
// parent, and the rule flags.
TEST_F(TodoIcalTest, TaskRoundTripKeepsEveryStoredAttribute)
{
    DefaultTimeZoneScope zone("Pacific/Auckland"); // 12:00 GMT is already the next local day
    WBRKTodo *parent = newTodo(QStringLiteral("parent-1"));
    WBRKTodo *task = newTodo(QStringLiteral("task-1"));
    task->setSummary(QStringLiteral("Quarterly report, draft"));
    task->setNote(QStringLiteral("line one\nline two; with: punctuation"));
    task->setLocation(QStringLiteral("Office"));
    task->setUrl(QStringLiteral("https://example.org/report"));
    task->setPriority(4);
    task->setStatus(int(WBRKStatusInProcess));
    task->setPercentComplete(30);
    const QTimeZone local = WFKCalendar::defaultTimeZone();
    task->setDtstart(QDateTime(QDate(2024, 3, 5), QTime(23, 30), local));
    task->setDue(QDateTime(QDate(2024, 3, 9), QTime(9, 0), local));
    task->setType(kWBRKTypeFaxInvoice);
    task->setIsPrivate(true);
    task->setPrimaryCategoryId(QStringLiteral("42"));
    task->setRecurrence(QStringLiteral("FREQ=WEEKLY;COUNT=4"));
    task->setHasRecurrenceRule(true);
    task->setParentTodo(parent);
    auto *exdate = insert<WBRKDate>(QStringLiteral("ExDate"));
    exdate->setValueForKey(QDateTime(QDate(2024, 3, 12), QTime(9, 0), local), QStringLiteral("date"));
    task->addExdatesObject(exdate);
    auto *alarm = insert<WBRKAlarm>(QStringLiteral("Alarm"));
    alarm->setMode(int(WBRKAlarmModeDisplay));
    alarm->setTriggerDuration(QStringLiteral("-PT30M"));
    task->addAlarmsObject(alarm);
    const QDateTime stamp = utc(2024, 6, 1, 12, 7, 33);
    task->setDtstamp(stamp);

    const WBRKIcalComponentPtr component = task->component();
    ASSERT_NE(component, nullptr);
    // A foreign program adds a property of its own after ours.
    icalproperty *foreign = icalproperty_new_x("yes");
    icalproperty_set_x_name(foreign, "X-OTHER-APP");
    icalcomponent_add_property(component.get(), foreign);

    WBRKTodo *copy = newTodo(QStringLiteral("copy"));
    copy->setIsInfiniteRecurrenceRule(true); // left over from an earlier rule
    copy->loadFromComponent(component.get(), primary, true, true, true);

    EXPECT_EQ(copy->uniqueId(), QStringLiteral("task-1"));
    EXPECT_EQ(copy->summary(), task->summary());
    EXPECT_EQ(copy->note(), task->note());
    EXPECT_EQ(copy->location(), task->location());
    EXPECT_EQ(copy->url(), task->url());
    EXPECT_EQ(copy->priority().toInt(), 4);
    EXPECT_EQ(copy->status().toInt(), int(WBRKStatusInProcess));
    EXPECT_EQ(copy->percentComplete(), 30);
    EXPECT_EQ(copy->dtstart(), task->dtstart());
    EXPECT_EQ(copy->due(), task->due());
    EXPECT_EQ(copy->dtstart().date(), QDate(2024, 3, 5));
    EXPECT_EQ(copy->type(), kWBRKTypeFaxInvoice);
    EXPECT_TRUE(copy->isPrivate().toBool());
    EXPECT_EQ(copy->primaryCategoryId(), QStringLiteral("42"));
    EXPECT_EQ(copy->categoryIds(), QSet<QString> { QStringLiteral("42") });
    EXPECT_EQ(copy->recurrence(), QStringLiteral("FREQ=WEEKLY;COUNT=4"));
    EXPECT_TRUE(copy->hasRecurrenceRule());
    EXPECT_FALSE(copy->isInfiniteRecurrenceRule());
    EXPECT_EQ(copy->parentTodo(), parent);
    ASSERT_EQ(copy->exdates().size(), 1);
    // Written as its day, read back as 12:00 GMT of that day.
    EXPECT_EQ(copy->exdates()
                  .first()
                  ->primitiveValueForKey(QStringLiteral("date"))
                  .toDateTime()
                  .toUTC()
                  .toString(Qt::ISODate),
        QStringLiteral("2024-03-12T12:00:00Z"));
    ASSERT_EQ(copy->alarms().size(), 1);
    EXPECT_EQ(copy->alarms().first()->triggerDuration(), QStringLiteral("-PT30M"));
    EXPECT_EQ(copy->dtstamp(), stamp);
}

TEST_F(TodoIcalTest, WriterTables)
{
    DefaultTimeZoneScope zone("Europe/Paris");
    WBRKTodo *task = newTodo(QStringLiteral("w"));
    const auto line = [&](icalproperty_kind kind) {
        const WBRKIcalComponentPtr c = task->_createCoreComponent();
        icalproperty *p = icalcomponent_get_first_property(c.get(), kind);
        return p ? WBRKIcalSupport::propertyText(p).trimmed() : QString();
    };
    const struct
    {
        int stars;
        const char *expected;
    } priorities[] = { { 0, "PRIORITY:0" }, { 1, "PRIORITY:9" }, { 3, "PRIORITY:5" }, { 5, "PRIORITY:1" },
        { 7, "PRIORITY:0" } };
    for (const auto &row : priorities) {
        task->setPriority(row.stars);
        EXPECT_EQ(line(ICAL_PRIORITY_PROPERTY), QLatin1String(row.expected)) << row.stars;
    }
    // "Other" and "none" (a new task's) write no STATUS rather than
    // libical's empty no-status line, which readers refuse with an error.
    const struct
    {
        int code;
        const char *expected;
    } statuses[] = { { 10028, "" }, { 10029, "STATUS:TENTATIVE" }, { 10030, "STATUS:CONFIRMED" },
        { 10031, "STATUS:COMPLETED" }, { 10032, "STATUS:NEEDS-ACTION" }, { 10033, "STATUS:CANCELLED" },
        { 10034, "STATUS:IN-PROCESS" }, { 10035, "STATUS:DRAFT" }, { 10036, "STATUS:FINAL" }, { 10037, "" },
        { 12345, "" } };
    for (const auto &row : statuses) {
        task->setStatus(row.code);
        EXPECT_EQ(line(ICAL_STATUS_PROPERTY), QLatin1String(row.expected)) << row.code;
    }

    const auto xValues = [&](const char *name) {
        const WBRKIcalComponentPtr c = task->_createCoreComponent();
        QStringList values;
        for (icalproperty *p = icalcomponent_get_first_property(c.get(), ICAL_X_PROPERTY); p;
             p = icalcomponent_get_next_property(c.get(), ICAL_X_PROPERTY)) {
            if (qstrcmp(icalproperty_get_x_name(p), name) == 0)
                values.append(QString::fromUtf8(icalproperty_get_x(p)));
        }
        return values;
    };
    const struct
    {
        QString type;
        QString type2;
        QString family;
    } types[] = { { QString(""), kWBRKTypeNone, kWBRKTypeNone },
        { kWBRKTypeBirthday, kWBRKTypeBirthday, kWBRKTypeMeeting },
        { kWBRKTypeSms, kWBRKTypeSms, kWBRKTypeNone },
        { kWBRKTypeChatVideo + QStringLiteral("Mine"), kWBRKTypeChatVideo + QStringLiteral("Mine"),
            kWBRKTypeChat } };
    for (const auto &row : types) {
        task->setType(row.type);
        EXPECT_EQ(xValues("X-TYPE2"), QStringList { row.type2 });
        EXPECT_EQ(xValues("X-TYPE"), QStringList { row.family });
    }
    // A value holding a line break and a colon stays one value.
    task->setType(QStringLiteral("x\r\nX-INVIT:1"));
    EXPECT_TRUE(xValues("X-INVIT").isEmpty());

    // 23:30 in the default zone is still that day's.
    task->setDue(QDateTime(QDate(2024, 3, 5), QTime(23, 30), WFKCalendar::defaultTimeZone()));
    EXPECT_EQ(line(ICAL_DUE_PROPERTY), QStringLiteral("DUE;VALUE=DATE:20240305"));
    task->setDtstamp(QDateTime(QDate(2024, 6, 1), QTime(14, 7, 33), WFKCalendar::defaultTimeZone()));
    EXPECT_EQ(line(ICAL_DTSTAMP_PROPERTY), QStringLiteral("DTSTAMP:20240601T120733Z"));
    task->setRecurrence(QStringLiteral("FREQ=NONE"));
    EXPECT_TRUE(line(ICAL_RRULE_PROPERTY).isEmpty());
    task->setRecurrence(QStringLiteral("GARBAGE"));
    EXPECT_TRUE(line(ICAL_RRULE_PROPERTY).isEmpty());

    auto *organizer = insert<WBRKOrganizer>(QStringLiteral("Organizer"));
    organizer->setEmail(QStringLiteral("boss@example.org"));
    task->setOrganizer(organizer);
    EXPECT_TRUE(line(ICAL_ORGANIZER_PROPERTY).isEmpty());
    task->setIsInvitation(true);
    EXPECT_TRUE(line(ICAL_ORGANIZER_PROPERTY).contains(QLatin1String("boss@example.org")));
}

// The properties come in one fixed order, which peers and stored exports
// hold: the task's own, the alarms' owner and rule, then the attendees and
// the parent link; the alarms follow as sub-components.
TEST_F(TodoIcalTest, TheFullTextListsThePropertiesInTheirOrder)
{
    DefaultTimeZoneScope zone("Europe/Paris");
    const QTimeZone local = WFKCalendar::defaultTimeZone();
    WBRKTodo *parent = newTodo(QStringLiteral("parent"));
    WBRKTodo *task = newTodo(QStringLiteral("ordered"));
    task->setLocation(QStringLiteral("Office"));
    task->setSummary(QStringLiteral("Report"));
    task->setUrl(QStringLiteral("https://example.org/r"));
    task->setNote(QStringLiteral("Notes"));
    task->setPriority(3);
    task->setStatus(int(WBRKStatusInProcess));
    task->setPercentComplete(20);
    task->setDtstart(QDateTime(QDate(2024, 3, 5), QTime(9, 0), local));
    task->setDue(QDateTime(QDate(2024, 3, 9), QTime(9, 0), local));
    task->setRecurrenceId(QDateTime(QDate(2024, 3, 5), QTime(12, 0), QTimeZone::utc()));
    task->setCompletedDate(QDateTime(QDate(2024, 3, 8), QTime(9, 0), local));
    task->setPrimaryCategoryId(QStringLiteral("42"));
    task->setIsInvitation(true);
    task->setIsPrivate(false);
    task->setType(kWBRKTypeFax);
    auto *alarm = insert<WBRKAlarm>(QStringLiteral("Alarm"));
    alarm->setMode(int(WBRKAlarmModeDisplay));
    alarm->setTriggerDuration(QStringLiteral("-PT30M"));
    task->addAlarmsObject(alarm);
    auto *organizer = insert<WBRKOrganizer>(QStringLiteral("Organizer"));
    organizer->setEmail(QStringLiteral("boss@example.org"));
    task->setOrganizer(organizer);
    task->setRecurrence(QStringLiteral("FREQ=WEEKLY;COUNT=4"));
    auto *exdate = insert<WBRKDate>(QStringLiteral("ExDate"));
    exdate->setValueForKey(QDateTime(QDate(2024, 3, 12), QTime(9, 0), local), QStringLiteral("date"));
    task->addExdatesObject(exdate);
    auto *attendee = insert<WBRKAttendee>(QStringLiteral("Attendee"));
    attendee->setEmail(QStringLiteral("ann@example.org"));
    task->addAttendeesObject(attendee);
    task->setParentTodo(parent);
    task->setDtstamp(utc(2024, 6, 1, 12, 7, 33));

    QStringList names;
    for (const QString &line : task->icsStringRepresentation().split(QRegularExpression(QStringLiteral("\\r?\\n")))) {
        if (line.isEmpty() || line.startsWith(u' '))
            continue;
        names.append(line.section(QRegularExpression(QStringLiteral("[:;]")), 0, 0));
    }
    const QStringList expected = QStringLiteral(
        "BEGIN UID LOCATION SUMMARY URL DESCRIPTION PRIORITY STATUS PERCENT-COMPLETE DTSTART DUE DTSTAMP "
        "RECURRENCE-ID COMPLETED X-CATEGORYID X-INVIT X-PRIVATE X-TYPE2 X-TYPE ORGANIZER RRULE EXDATE ATTENDEE "
        "RELATED-TO")
                                     .split(u' ');
    const qsizetype alarmAt = names.indexOf(QStringLiteral("BEGIN"), 1);
    ASSERT_GT(alarmAt, 0) << names.join(u' ').toStdString();
    EXPECT_EQ(names.mid(0, alarmAt).join(u' ').toStdString(), expected.join(u' ').toStdString());
    // Then the alarm's block, and the end of the task.
    const QStringList alarmLines = names.mid(alarmAt);
    EXPECT_TRUE(alarmLines.contains(QStringLiteral("TRIGGER"))) << alarmLines.join(u' ').toStdString();
    EXPECT_EQ(alarmLines.mid(alarmLines.size() - 2), (QStringList { QStringLiteral("END"), QStringLiteral("END") }));
}

// A new task's text is read back by libical without an error line, and
// with no status again.
TEST_F(TodoIcalTest, ANewTasksTextReadsBackCleanlyWithNoStatus)
{
    auto *task = context->insertNewObject<WBRKTodo>(QStringLiteral("Todo"));
    ASSERT_NE(task, nullptr);
    ASSERT_EQ(task->status().toInt(), int(WBRKStatusNone));
    const WBRKIcalComponentPtr parsed = parseComponent(task->icsStringRepresentation());
    ASSERT_NE(parsed, nullptr);
    EXPECT_EQ(icalcomponent_count_properties(parsed.get(), ICAL_XLICERROR_PROPERTY), 0);
    WBRKTodo *copy = newTodo(QStringLiteral("copy"));
    copy->setStatus(int(WBRKStatusCompleted));
    copy->loadFromComponent(parsed.get(), primary, false, false, false);
    EXPECT_EQ(copy->status().toInt(), int(WBRKStatusNone));
}

TEST_F(TodoIcalTest, OccurrenceWritesSourceUidAndOwnId)
{
    WBRKTodo *source = newTodo(QStringLiteral("series"));
    source->setRecurrence(QStringLiteral("FREQ=DAILY"));
    WBRKTodo *occurrence = newTodo(QStringLiteral("x"));
    context->assignObjectToPersistentStore(occurrence, memory);
    occurrence->setIsRecurrence(true);
    occurrence->setRecurrenceId(utc(2024, 1, 2, 12, 0));
    occurrence->setTodo(source);
    occurrence->setUniqueId(QStringLiteral("own-id"));
    const WBRKIcalComponentPtr component = occurrence->component();
    ASSERT_NE(component, nullptr);
    EXPECT_STREQ(icalcomponent_get_uid(component.get()), "series");

    WBRKTodo *copy = newTodo(QStringLiteral("copy"));
    copy->loadFromComponent(component.get(), primary, false, false, false);
    EXPECT_EQ(copy->uniqueId(), QStringLiteral("own-id"));

    WBRKTodo *plain = newTodo(QStringLiteral("plain"));
    const QString text = plain->icsStringRepresentation();
    EXPECT_FALSE(text.contains(QLatin1String("X-UID")));
}

// No component without an id of its own, and none for an occurrence whose
// source cannot be named (that one is logged); the core form needs only
// the task's own id.
TEST_F(TodoIcalTest, WithoutAnIdOrASourceNothingIsWritten)
{
    WBRKTodo *unnamed = newTodo(QString());
    loggedLines().clear();
    EXPECT_EQ(unnamed->_createCoreComponent(), nullptr);
    EXPECT_EQ(unnamed->component(), nullptr);
    EXPECT_TRUE(loggedLines().isEmpty()) << loggedLines().join(u'|').toStdString();
    EXPECT_TRUE(unnamed->icsStringRepresentation().isEmpty());

    WBRKTodo *orphan = newTodo(QStringLiteral("lost"));
    context->assignObjectToPersistentStore(orphan, memory);
    orphan->setIsRecurrence(true);
    orphan->setRecurrenceId(utc(2024, 1, 2, 12, 0));
    EXPECT_EQ(orphan->component(), nullptr);
    EXPECT_TRUE(logged(QStringLiteral("-[WBRKTodo _createComponent] Can't get sourceID UTF8String representation!")));
    const WBRKIcalComponentPtr core = orphan->_createCoreComponent();
    ASSERT_NE(core, nullptr);
    EXPECT_STREQ(icalcomponent_get_uid(core.get()), "lost");
}

// The shorter reading forms pass their fixed flags: alarms and the category
// only when asked, attendees unless refused.
TEST_F(TodoIcalTest, TheShorterReadingFormsPassTheirFlags)
{
    const WBRKIcalComponentPtr component = parseComponent(vtodo(QStringLiteral(
        "UID:forms\nATTENDEE;CN=Ann:mailto:ann@example.org\nX-CATEGORYID:5<![Home]!>\n"
        "BEGIN:VALARM\nACTION:DISPLAY\nTRIGGER:-PT5M\nEND:VALARM")));
    ASSERT_NE(component, nullptr);
    icalcomponent *c = component.get();
    using Read = std::function<void(WBRKTodo *)>;
    platform::PersistentStore *s = primary;
    const struct
    {
        const char *form;
        Read read;
        bool alarms;
        bool attendees;
        bool category;
    } rows[] = {
        { "alarms", [&](WBRKTodo *t) { t->loadFromComponentWithAlarms(c, s, true); }, true, true, false },
        { "attendees", [&](WBRKTodo *t) { t->loadFromComponentWithAttendees(c, s, false); }, false, false, false },
        { "category", [&](WBRKTodo *t) { t->loadFromComponentWithCategory(c, s, true); }, false, true, true },
        { "alarms+log", [&](WBRKTodo *t) { t->loadFromComponentWithAlarmsEnableLog(c, s, true, true); }, true, true,
            false },
        { "attendees+log", [&](WBRKTodo *t) { t->loadFromComponentWithAttendeesEnableLog(c, s, false, true); },
            false, false, false },
        { "category+log", [&](WBRKTodo *t) { t->loadFromComponentWithCategoryEnableLog(c, s, true, true); }, false,
            true, true },
        { "alarms+attendees", [&](WBRKTodo *t) { t->loadFromComponentWithAlarmsWithAttendees(c, s, true, false); },
            true, false, false },
        { "alarms+category", [&](WBRKTodo *t) { t->loadFromComponentWithAlarmsWithCategory(c, s, true, true); },
            true, true, true },
        { "attendees+category",
            [&](WBRKTodo *t) { t->loadFromComponentWithAttendeesWithCategory(c, s, false, true); }, false, false,
            true },
        { "all", [&](WBRKTodo *t) { t->loadFromComponentWithAlarmsWithAttendeesWithCategory(c, s, true, false, true); },
            true, false, true },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.form);
        WBRKTodo *task = newTodo(QStringLiteral("placeholder"));
        row.read(task);
        EXPECT_EQ(task->uniqueId(), QStringLiteral("forms"));
        EXPECT_EQ(task->alarms().size(), row.alarms ? 1 : 0);
        EXPECT_EQ(task->attendees().size(), row.attendees ? 1 : 0);
        EXPECT_EQ(task->primaryCategoryId() == QLatin1String("5"), row.category);
    }
}

// A task read again from a text that no longer holds a value loses it: the
// address, place, organizer, rule and exception dates follow the text; the
// categories follow it only when read with them, and the completion share
// stays as it was when the text names none.
TEST_F(TodoIcalTest, ReadingAgainFollowsWhatTheTextNoLongerHolds)
{
    DefaultTimeZoneScope zone("Europe/Paris");
    const WBRKIcalComponentPtr full = parseComponent(vtodo(QStringLiteral(
        "UID:again\nLOCATION:Desk\nURL:https://example.org/x\nPERCENT-COMPLETE:60\n"
        "ORGANIZER:mailto:boss@example.org\nX-CATEGORYID:5\nDTSTART;VALUE=DATE:20240101\n"
        "RRULE:FREQ=DAILY;COUNT=4\nEXDATE;VALUE=DATE:20240102\nEXDATE;VALUE=DATE:20240103")));
    const WBRKIcalComponentPtr bare = parseComponent(vtodo(QStringLiteral("UID:again\nSUMMARY:bare")));
    ASSERT_NE(full, nullptr);
    ASSERT_NE(bare, nullptr);
    for (const bool withCategory : { false, true }) {
        SCOPED_TRACE(withCategory ? "with categories" : "without categories");
        WBRKTodo *task = newTodo(QStringLiteral("placeholder"));
        task->loadFromComponent(full.get(), primary, true, true, true);
        ASSERT_EQ(task->exdates().size(), 2);
        const QList<WBRKDate *> firstExdates = task->exdates();
        ASSERT_EQ(task->url(), QStringLiteral("https://example.org/x"));
        ASSERT_EQ(task->primaryCategoryId(), QStringLiteral("5"));

        // The same text again replaces the exception dates rather than adding to them.
        task->loadFromComponent(full.get(), primary, true, true, true);
        ASSERT_EQ(task->exdates().size(), 2);
        for (WBRKDate *old : firstExdates)
            EXPECT_TRUE(isGone(old));

        task->loadFromComponent(bare.get(), primary, true, true, withCategory);
        EXPECT_EQ(task->summary(), QStringLiteral("bare"));
        EXPECT_TRUE(task->url().isEmpty());
        EXPECT_TRUE(task->location().isEmpty());
        EXPECT_EQ(task->organizer(), nullptr);
        EXPECT_EQ(task->recurrence(), QStringLiteral("FREQ=NONE"));
        EXPECT_FALSE(task->hasRecurrenceRule());
        EXPECT_FALSE(task->dtstart().isValid());
        EXPECT_TRUE(task->exdates().isEmpty());
        EXPECT_EQ(task->percentComplete(), 60);
        if (withCategory) {
            EXPECT_TRUE(task->primaryCategoryId().isEmpty());
            EXPECT_TRUE(task->categoryIds().isEmpty());
        } else {
            EXPECT_EQ(task->primaryCategoryId(), QStringLiteral("5"));
            EXPECT_EQ(task->categoryIds(), QSet<QString> { QStringLiteral("5") });
        }
    }
}

TEST_F(TodoIcalTest, ReaderStatusCompletionAndRuleFlags)
{
    DefaultTimeZoneScope zone("Europe/Paris");
    const struct
    {
        QString lines;
        int status;
        QDate completed; // null: none
    } rows[] = {
        { QStringLiteral("COMPLETED:20240305T100000Z"), WBRKStatusCompleted, QDate(2024, 3, 5) },
        { QStringLiteral("STATUS:NEEDS-ACTION\nCOMPLETED:20240305T100000Z"), WBRKStatusNeedsAction, QDate() },
        { QStringLiteral("STATUS:COMPLETED\nDTSTAMP:20240402T100000Z"), WBRKStatusCompleted,
            QDate(2024, 4, 2) },
        { QStringLiteral("STATUS:X-ODD"), WBRKStatusNone, QDate() },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.lines.toStdString());
        WBRKTodo *task = read(vtodo(QStringLiteral("UID:s\n") + row.lines));
        EXPECT_EQ(task->status().toInt(), row.status);
        EXPECT_EQ(task->completedDate().isValid() ? task->completedDate().date() : QDate(), row.completed);
    }

    const struct
    {
        QString rule;
        bool has;
        bool infinite;
    } rules[] = { { QStringLiteral("RRULE:FREQ=DAILY;COUNT=3"), true, false },
        { QStringLiteral("RRULE:FREQ=WEEKLY"), true, true },
        { QStringLiteral("SUMMARY:no rule"), false, false } };
    WBRKTodo *task = newTodo(QStringLiteral("reread"));
    for (const auto &row : rules) {
        // The same task read again and again: the flags follow each reading.
        const WBRKIcalComponentPtr c = parseComponent(vtodo(QStringLiteral("UID:r\n") + row.rule));
        task->loadFromComponent(c.get(), primary, false, false, false);
        EXPECT_EQ(task->hasRecurrenceRule(), row.has) << row.rule.toStdString();
        EXPECT_EQ(task->isInfiniteRecurrenceRule(), row.infinite) << row.rule.toStdString();
    }
    EXPECT_EQ(task->recurrence(), QStringLiteral("FREQ=NONE"));
}

// The types are read in the component's order: the exact type as it
// stands, the family only while the task has no type.
TEST_F(TodoIcalTest, ReaderTakesTheFamilyTypeOnlyWhileTheTaskHasNone)
{
    const struct
    {
        QString lines;
        QString type;
    } rows[] = {
        { QStringLiteral("X-TYPE:") + kWBRKTypeChat, kWBRKTypeChat },
        { QStringLiteral("X-TYPE2:") + kWBRKTypeBirthday + QStringLiteral("\nX-TYPE:") + kWBRKTypeMeeting,
            kWBRKTypeBirthday },
        { QStringLiteral("X-TYPE:") + kWBRKTypeChat + QStringLiteral("\nX-TYPE2:") + kWBRKTypeFaxEstimate,
            kWBRKTypeFaxEstimate },
        // A writer that names no exact type but knows the family.
        { QStringLiteral("X-TYPE2:") + kWBRKTypeNone + QStringLiteral("\nX-TYPE:") + kWBRKTypeMeeting,
            kWBRKTypeMeeting },
        { QStringLiteral("SUMMARY:untyped"), kWBRKTypeNone },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.lines.toStdString());
        EXPECT_EQ(read(vtodo(QStringLiteral("UID:t\n") + row.lines))->type(), row.type);
    }
}

// An alarm that cannot be honoured is left out and logged. The task it came
// with is the user's data: the log shows it whole only with the debug flag
// on, so that what the alarm said can be found again; otherwise its length.
TEST_F(TodoIcalTest, AnAlarmLeftOutIsLoggedWithTheTaskOnlyUnderTheDebugFlag)
{
    const auto restore = qScopeGuard([] { platform::setDebugEnabled(false); });
    // Alarms whose action cannot be honoured: an e-mail without address,
    // a procedure without attachment.
    for (const bool debug : { false, true }) {
        platform::setDebugEnabled(debug);
        for (const char *valarm : { "ACTION:EMAIL\nTRIGGER:-PT5M", "ACTION:PROCEDURE\nTRIGGER:-PT5M" }) {
            SCOPED_TRACE(std::string(debug ? "debug: " : "plain: ") + valarm);
            loggedLines().clear();
            WBRKTodo *task = read(vtodo(QStringLiteral("UID:lost-alarm\nSUMMARY:Call the bank\nBEGIN:VALARM\n")
                + QLatin1String(valarm) + QStringLiteral("\nEND:VALARM")));
            EXPECT_TRUE(task->alarms().isEmpty());
            const auto logged = std::find_if(loggedLines().cbegin(), loggedLines().cend(), [](const QString &line) {
                return line.contains(QLatin1String("***\nCannot import the Alarm stream: "));
            });
            ASSERT_NE(logged, loggedLines().cend());
            EXPECT_TRUE(logged->endsWith(QLatin1String("\n ***")));
            EXPECT_EQ(logged->contains(QLatin1String("BEGIN:VTODO")), debug);
            EXPECT_EQ(logged->contains(QLatin1String("Call the bank")), debug);
            const bool lengthOnly = logged->contains(
                QRegularExpression(QStringLiteral("Cannot import the Alarm stream: <\\d+ characters>\n")));
            EXPECT_EQ(lengthOnly, !debug);
        }
    }
}

// A sound attachment that is not UTF-8 text names no sound: the alarm
// reminds by a message.
TEST_F(TodoIcalTest, ASoundThatIsNotTextBecomesAMessageAlarm)
{
    const WBRKIcalComponentPtr component = parseComponent(
        vtodo(QStringLiteral("UID:s\nBEGIN:VALARM\nACTION:AUDIO\nTRIGGER:-PT5M\nATTACH:x\nEND:VALARM")));
    ASSERT_NE(component, nullptr);
    icalcomponent *valarm = icalcomponent_get_first_component(component.get(), ICAL_VALARM_COMPONENT);
    icalproperty *attach = icalcomponent_get_first_property(valarm, ICAL_ATTACH_PROPERTY);
    icalattach *notText = icalattach_new_from_url("Gong\xff\xfe.aiff");
    icalproperty_set_attach(attach, notText);
    icalattach_unref(notText);
    WBRKTodo *task = newTodo(QStringLiteral("placeholder"));
    task->loadFromComponent(component.get(), primary, true, true, true);
    ASSERT_EQ(task->alarms().size(), 1);
    EXPECT_EQ(task->alarms().first()->mode().toInt(), int(WBRKAlarmModeDisplay));
    EXPECT_TRUE(task->alarms().first()->audioPath().isEmpty());
}

// Older clients send quoted-printable text; tasks and events read it alike.
TEST_F(TodoIcalTest, ReaderDecodesQuotedPrintableTexts)
{
    const struct
    {
        QString parameters; // between the property name and the colon
        QString value;
        QString expected;
    } rows[] = {
        { QStringLiteral(";ENCODING=UTF-8;ENCODING=QUOTED-PRINTABLE"), QStringLiteral("Caf=C3=A9 au lait"),
            QStringLiteral("Café au lait") },
        { QStringLiteral(";ENCODING=ISO-8859-1;ENCODING=QUOTED-PRINTABLE"), QStringLiteral("Caf=E9"),
            QStringLiteral("Café") },
        { QStringLiteral(";ENCODING=ISO-8859-2;ENCODING=QUOTED-PRINTABLE"), QStringLiteral("Pi=B1tek"),
            QStringLiteral("Piątek") },
        // Without the marker the text is taken as it stands, escapes undone.
        { QString(), QStringLiteral("Caf=C3=A9\\, plain"), QStringLiteral("Caf=C3=A9, plain") },
        { QStringLiteral(";ENCODING=QUOTED-PRINTABLE"), QStringLiteral("Caf=C3=A9"),
            QStringLiteral("Caf=C3=A9") },
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.parameters.toStdString());
        const auto line = [&row](const char *name) {
            return QLatin1String(name) + row.parameters + QLatin1Char(':') + row.value;
        };
        const QString lines
            = QStringList { QStringLiteral("UID:qp"), line("SUMMARY"), line("DESCRIPTION"), line("LOCATION") }
                  .join(QLatin1Char('\n'));
        WBRKTodo *task = read(vtodo(lines));
        EXPECT_EQ(task->summary(), row.expected);
        EXPECT_EQ(task->note(), row.expected);
        EXPECT_EQ(task->location(), row.expected);

        const WBRKIcalComponentPtr event
            = parseComponent(QStringLiteral("BEGIN:VEVENT\n") + lines + QStringLiteral("\nEND:VEVENT\n"));
        ASSERT_NE(event, nullptr);
        EXPECT_EQ(WBRKEvent::summaryFromComponent(event.get()), row.expected);
        EXPECT_EQ(WBRKEvent::noteFromComponent(event.get()), row.expected);
        EXPECT_EQ(WBRKEvent::locationFromComponent(event.get()), row.expected);
    }
}

TEST_F(TodoIcalTest, ReaderKeepsCategoriesAndOldExdateForm)
{
    DefaultTimeZoneScope zone("Europe/Paris");
    WBRKTodo *task
        = read(vtodo(QStringLiteral("UID:c\nX-CATEGORYID:42<![Work]!>#FF0000\nX-TYPE2:_<?!Fax!?>_\n"
                                    "X-TYPE:_<?!Fax!?>_\nX-SOMEONE-ELSE:1\n"
                                    "DTSTART;VALUE=DATE:20240101\nRRULE:FREQ=DAILY;COUNT=3\n"
                                    "EXDATE:20240102T130000")));
    EXPECT_EQ(task->primaryCategoryId(), QStringLiteral("42"));
    EXPECT_EQ(task->categoryIds(), QSet<QString> { QStringLiteral("42") });
    EXPECT_EQ(task->type(), kWBRKTypeFax);
    ASSERT_EQ(task->exdates().size(), 1);
    // The older floating form is local wall-clock time.
    EXPECT_EQ(task->exdates().first()->primitiveValueForKey(QStringLiteral("date")).toDateTime(),
        QDateTime(QDate(2024, 1, 2), QTime(13, 0), WFKCalendar::defaultTimeZone()));

    WBRKTodo *colourOnly = read(vtodo(QStringLiteral("UID:c2\nX-CATEGORYID:7#00FF00")));
    EXPECT_EQ(colourOnly->primaryCategoryId(), QStringLiteral("7"));
}

// Reading a task again: the category its text names becomes its primary and
// only one, whatever categories it had, that one among them or not.
TEST_F(TodoIcalTest, RereadCategoryReplacesTheOthers)
{
    struct Row
    {
        QSet<QString> before;
        QString primaryBefore;
    };
    const QList<Row> rows = {
        { {}, {} },
        { { QStringLiteral("2") }, QStringLiteral("2") },
        { { QStringLiteral("1") }, QStringLiteral("1") },
        { { QStringLiteral("1"), QStringLiteral("2") }, QStringLiteral("1") },
    };
    const WBRKIcalComponentPtr component = parseComponent(vtodo(QStringLiteral("UID:r\nX-CATEGORYID:2<![Home]!>")));
    ASSERT_NE(component, nullptr);
    for (const Row &row : rows) {
        WBRKTodo *task = newTodo(QStringLiteral("r"));
        task->setCategoryIds(row.before);
        if (!row.primaryBefore.isEmpty())
            task->setPrimaryCategoryId(row.primaryBefore);
        task->loadFromComponent(component.get(), primary, true, true, true);
        EXPECT_EQ(task->primaryCategoryId(), QStringLiteral("2")) << row.before.values().join(u',').toStdString();
        EXPECT_EQ(task->categoryIds(), QSet<QString> { QStringLiteral("2") })
            << row.before.values().join(u',').toStdString();
    }
}

TEST_F(TodoIcalTest, ReaderMatchesOrganizerAndAttendeesToContactsByEmail)
{
    WBRKContactLookup::setEmailResolver([](const QString &email) {
        WBRKContactLookup::WBRKEmailMatches matches;
        if (email.compare(QLatin1String("ann@example.org"), Qt::CaseInsensitive) == 0)
            matches.uniqueIds = { QStringLiteral("ann:ABPerson") };
        return matches;
    });
    WBRKTodo *task = read(vtodo(QStringLiteral("UID:m\nORGANIZER;CN=Ann A.:mailto:ANN@example.org\n"
                                               "ATTENDEE;CN=Ann:mailto:ann@example.org\n"
                                               "ATTENDEE;CN=Stranger:mailto:stranger@example.org")));
    // An address two cards share, the user's own among them: the organizer
    // is the last match, an attendee the user.
    WBRKContactLookup::setEmailResolver([](const QString &) {
        WBRKContactLookup::WBRKEmailMatches matches;
        matches.uniqueIds = { QStringLiteral("me:ABPerson"), QStringLiteral("bob:ABPerson") };
        matches.meUniqueId = QStringLiteral("me:ABPerson");
        return matches;
    });
    WBRKTodo *shared = read(vtodo(QStringLiteral("UID:s\nORGANIZER:mailto:home@example.org\n"
                                                 "ATTENDEE:mailto:home@example.org")));
    WBRKContactLookup::setEmailResolver({});
    ASSERT_NE(shared->organizer(), nullptr);
    EXPECT_EQ(shared->organizer()->uniqueId(), QStringLiteral("bob:ABPerson"));
    ASSERT_EQ(shared->attendees().size(), 1);
    EXPECT_EQ(shared->attendees().first()->uniqueId(), QStringLiteral("me:ABPerson"));

    ASSERT_NE(task->organizer(), nullptr);
    // A known contact stands for the organizer; its CN is not copied.
    EXPECT_EQ(task->organizer()->uniqueId(), QStringLiteral("ann:ABPerson"));
    EXPECT_EQ(task->organizer()->email(), QStringLiteral("ANN@example.org"));
    QMap<QString, WBRKAttendee *> byEmail;
    for (WBRKAttendee *a : task->attendees())
        byEmail.insert(a->email(), a);
    ASSERT_EQ(byEmail.size(), 2);
    EXPECT_EQ(byEmail.value(QStringLiteral("ann@example.org"))->uniqueId(), QStringLiteral("ann:ABPerson"));
    EXPECT_TRUE(byEmail.value(QStringLiteral("stranger@example.org"))->uniqueId().isEmpty());
    EXPECT_EQ(byEmail.value(QStringLiteral("stranger@example.org"))->cn(), QStringLiteral("Stranger"));
}

TEST_F(TodoIcalTest, ReaderAttendeesOrganizerAndAlarms)
{
    QList<WBRKAlarm *> unscheduled;
    WBRKAlarmScheduling::setHooks({}, [&unscheduled](WBRKAlarm *alarm) { unscheduled.append(alarm); });
    const QString text = vtodo(QStringLiteral(
        "UID:a\nORGANIZER;CN=Boss:mailto:boss@example.org\n"
        "ATTENDEE;CN=Ann;ROLE=CHAIR;PARTSTAT=ACCEPTED;RSVP=TRUE:mailto:ann@example.org\n"
        "ATTENDEE;CN=Nobody:invalid:noemail\n"
        "BEGIN:VALARM\nACTION:AUDIO\nTRIGGER:-PT5M\nEND:VALARM\n"
        "BEGIN:VALARM\nACTION:AUDIO\nTRIGGER:-PT6M\nATTACH:file:///home/x/../../etc/sound.aiff\nEND:VALARM\n"
        "BEGIN:VALARM\nACTION:PROCEDURE\nTRIGGER:-PT10M\nATTACH:file:///usr/bin/xterm\nEND:VALARM\n"
        "BEGIN:VALARM\nACTION:DISPLAY\nEND:VALARM"));
    WBRKTodo *task = read(text);
    ASSERT_NE(task->organizer(), nullptr);
    EXPECT_EQ(task->organizer()->email(), QStringLiteral("boss@example.org"));
    EXPECT_EQ(task->organizer()->cn(), QStringLiteral("Boss"));
    ASSERT_EQ(task->attendees().size(), 2);

    QMultiMap<int, QString> byMode;
    for (const WBRKAlarm *alarm : task->alarms()) {
        EXPECT_TRUE(alarm->filePath().isEmpty());
        byMode.insert(alarm->mode().toInt(), alarm->audioPath());
    }
    // Two sounds (by name only), the procedure turned into a display alarm;
    // the VALARM without trigger is skipped.
    EXPECT_EQ(task->alarms().size(), 3);
    EXPECT_EQ(byMode.values(int(WBRKAlarmModeSound)).size(), 2);
    EXPECT_TRUE(byMode.values(int(WBRKAlarmModeSound)).contains(QStringLiteral("Ping")));
    EXPECT_TRUE(byMode.values(int(WBRKAlarmModeSound)).contains(QStringLiteral("sound.aiff")));
    EXPECT_EQ(byMode.count(int(WBRKAlarmModeDisplay)), 1);

    // Reading again keeps the matched attendees, replaces the organizer row
    // (the old one is deleted) and replaces the alarms (unscheduled first).
    WBRKOrganizer *firstOrganizer = task->organizer();
    const QList<WBRKAttendee *> firstAttendees = task->attendees();
    const QList<WBRKAlarm *> firstAlarms = task->alarms();
    const WBRKIcalComponentPtr again = parseComponent(text);
    task->loadFromComponent(again.get(), primary, true, true, true);
    EXPECT_TRUE(isGone(firstOrganizer));
    EXPECT_NE(task->organizer(), firstOrganizer);
    int kept = 0;
    for (WBRKAttendee *attendee : task->attendees())
        kept += firstAttendees.contains(attendee) ? 1 : 0;
    EXPECT_EQ(kept, 1); // the address matches; "invalid:noemail" always makes a new row
    for (WBRKAlarm *alarm : firstAlarms)
        EXPECT_TRUE(unscheduled.contains(alarm));
    WBRKAlarmScheduling::setHooks({}, {});
}

} // namespace
