// Copy and paste of events: the pasteboard lists and the insertion of
// copies, moved onto another day.

#include "WABEventInsertion.h"

#include "WBRKEvent.h"
#include "WBRKEventManager.h"
#include "WBRKManagedObjectContext.h"
#include "WFKCalendar.h"

#include "platform/foundation/PropertyList.h"

#include <QMimeData>
#include <QTimeZone>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

class EventsModuleClipboard : public ::testing::Test
{
protected:
    WBRKEvent *add(const QString &summary, const QDateTime &start, const QDateTime &end)
    {
        auto *context = store.managedObjectContext();
        auto *event = context->insertNewObject<WBRKEvent>(QStringLiteral("Event"));
        context->assignObjectToPersistentStore(event, store.primaryStore());
        event->setSummary(summary);
        event->setDtstart(start);
        event->setDtend(end);
        return event;
    }
    WABEventInsertion::Result paste(const QMimeData *data, const std::optional<QDate> &day)
    {
        const auto pasted = WABEventInsertion::readPasteboard(data);
        if (!pasted)
            return {};
        return WABEventInsertion::insertEvents(&store, pasted->icsTexts, pasted->categoryIds, day,
                                               WBRKDayWindows::all());
    }
    WBRKEventManager store;
};

QByteArray plist(const QVariant &value)
{
    return platform::PropertyList::write(value, platform::PlistFormat::Xml);
}

} // namespace

TEST_F(EventsModuleClipboard, PasteMovesOntoTheDayAndKeepsTheLength)
{
    const QDateTime start(QDate(2026, 4, 10), QTime(23, 0));
    WBRKEvent *late = add(QStringLiteral("late show"), start, start.addSecs(2 * 3600));
    late->setPrimaryCategoryId(QStringLiteral("7"));
    late->setIsInvitation(true);
    std::unique_ptr<QMimeData> data(WABEventInsertion::mimeDataForEvents({late}));
    EXPECT_TRUE(data->text().contains(QLatin1String("late show")));

    const WABEventInsertion::Result result = paste(data.get(), QDate(2026, 4, 13));
    ASSERT_EQ(result.inserted.size(), 1);
    WBRKEvent *copy = result.inserted.first();
    EXPECT_NE(copy->uniqueId(), late->uniqueId());
    EXPECT_EQ(copy->summary(), QStringLiteral("late show"));
    EXPECT_EQ(copy->dtstart().toLocalTime(), QDateTime(QDate(2026, 4, 13), QTime(23, 0)));
    EXPECT_EQ(copy->dtend().toLocalTime(), QDateTime(QDate(2026, 4, 14), QTime(1, 0)));
    EXPECT_EQ(copy->primaryCategoryId(), QStringLiteral("7"));
    EXPECT_FALSE(copy->isInvitation());

    // In the list (no day) the copy keeps the copied dates.
    const WABEventInsertion::Result inList = paste(data.get(), std::nullopt);
    ASSERT_EQ(inList.inserted.size(), 1);
    EXPECT_EQ(inList.inserted.first()->dtstart(), late->dtstart());
}

TEST(EventsModuleDayShift, WholeDaysFromTheStartDay)
{
    struct Case
    {
        QDateTime start;
        bool allDay;
        QDate destination;
        int days;
    };
    const Case cases[] = {
        {QDateTime(QDate(2026, 3, 3), QTime(10, 0)), false, QDate(2026, 3, 5), 2},
        {QDateTime(QDate(2026, 3, 3), QTime(10, 0)), false, QDate(2026, 3, 1), -2},
        {QDateTime(QDate(2026, 3, 3), QTime(23, 30)), false, QDate(2026, 3, 3), 0},
        // An all-day event is its GMT day, wherever the user is.
        {QDateTime(QDate(2026, 3, 3), QTime(12, 0), QTimeZone::utc()), true, QDate(2026, 3, 4), 1},
    };
    WBRKEventManager store;
    for (const Case &c : cases) {
        auto *event = store.managedObjectContext()->insertNewObject<WBRKEvent>(QStringLiteral("Event"));
        store.managedObjectContext()->assignObjectToPersistentStore(event, store.primaryStore());
        // Timed events in the zone the calendars show.
        event->setDtstart(c.start, c.allDay ? QTimeZone::utc() : WFKCalendar::defaultTimeZone(), c.allDay);
        event->setAllDay(c.allDay);
        EXPECT_EQ(WABEventInsertion::dayShift(event, c.destination), c.days)
            << c.start.toString(Qt::ISODate).toStdString();
    }
}

TEST_F(EventsModuleClipboard, PasteboardsOutsideTheSchemaAreRefused)
{
    const QString ics = QStringLiteral("BEGIN:VEVENT\r\nUID:x\r\nSUMMARY:ok\r\nDTSTART:20260301T100000Z\r\n"
                                       "DTEND:20260301T110000Z\r\nEND:VEVENT\r\n");
    struct Case
    {
        const char *what;
        QVariant icsList;
        QVariant categories; // invalid: absent
        bool accepted;
    };
    QVariantList tooMany;
    for (int i = 0; i <= WABEventInsertion::maximumEvents; ++i)
        tooMany << ics;
    const Case cases[] = {
        {"one event", QVariantList{ics}, {}, true},
        {"paired categories", QVariantList{ics, ics}, QVariantList{QString(), QStringLiteral("3")}, true},
        {"not a list", ics, {}, false},
        {"a number in the list", QVariantList{ics, 4}, {}, false},
        {"categories of another length", QVariantList{ics}, QVariantList{QStringLiteral("1"), QStringLiteral("2")}, false},
        {"too many events", tooMany, {}, false},
        {"a text too long", QVariantList{QString(WABEventInsertion::maximumTextLength + 1, u'x')}, {}, false},
    };
    for (const Case &c : cases) {
        QMimeData data;
        data.setData(WABEventInsertion::icsPasteboardType, plist(c.icsList));
        if (c.categories.isValid())
            data.setData(WABEventInsertion::categoryPasteboardType, plist(c.categories));
        EXPECT_EQ(WABEventInsertion::readPasteboard(&data).has_value(), c.accepted) << c.what;
    }
    QMimeData plain;
    plain.setText(QStringLiteral("text only"));
    EXPECT_FALSE(WABEventInsertion::readPasteboard(&plain).has_value());

    // Texts without a start or that do not parse are skipped; the others go in.
    const WABEventInsertion::Result result = WABEventInsertion::insertEvents(
        &store, {ics, QStringLiteral("BEGIN:VEVENT\r\nSUMMARY:no start\r\nEND:VEVENT\r\n"), QStringLiteral("DTSTART: junk")},
        std::nullopt, std::nullopt, WBRKDayWindows::all());
    EXPECT_EQ(result.inserted.size(), 1);
    EXPECT_TRUE(WABEventInsertion::insertEvents(&store, {ics}, QVariantList{}, std::nullopt, WBRKDayWindows::all()).refused);
}

// A pasted or dropped text may come from another store (a peer's, or ours
// into a peer's): its own category id is never taken, only the paired list.
TEST_F(EventsModuleClipboard, InsertedEventsTakeTheirCategoryFromThePairedListOnly)
{
    const QString ics = QStringLiteral("BEGIN:VEVENT\r\nUID:x\r\nSUMMARY:ok\r\nDTSTART:20260301T100000Z\r\n"
                                       "DTEND:20260301T110000Z\r\nX-CATEGORYID:theirs<![Their category]!>\r\nEND:VEVENT\r\n");
    const struct
    {
        const char *what;
        std::optional<QVariantList> categories;
        QString expected; // empty: not the text's category
    } cases[] = {
        {"no list", std::nullopt, QString()},
        {"an empty entry", QVariantList{QString()}, QString()},
        {"a paired category", QVariantList{QStringLiteral("mine")}, QStringLiteral("mine")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const WABEventInsertion::Result result =
            WABEventInsertion::insertEvents(&store, {ics}, c.categories, std::nullopt, WBRKDayWindows::all());
        ASSERT_EQ(result.inserted.size(), 1);
        const QString category = result.inserted.first()->primaryCategoryId();
        EXPECT_FALSE(category.startsWith(QLatin1String("theirs")));
        if (!c.expected.isEmpty())
            EXPECT_EQ(category, c.expected);
    }
}

// A pasted recurring event is a new source: its occurrences are made in the
// windows the pane gives (the coming week and the shown period), none between.
TEST_F(EventsModuleClipboard, APastedRecurringEventIsExpandedInTheGivenWindowsOnly)
{
    const QString ics = QStringLiteral("BEGIN:VEVENT\r\nUID:daily\r\nSUMMARY:stand-up\r\nDTSTART:20260301T100000Z\r\n"
                                       "DTEND:20260301T103000Z\r\nRRULE:FREQ=DAILY\r\nEND:VEVENT\r\n");
    const auto utc = [](int month, int day, int hour) {
        return QDateTime(QDate(2026, month, day), QTime(hour, 0), QTimeZone::utc());
    };
    const WBRKDayWindows windows =
        WBRKDayWindows::between({{utc(3, 10, 0), utc(3, 12, 23)}, {utc(4, 1, 0), utc(4, 2, 23)}});
    const WABEventInsertion::Result result =
        WABEventInsertion::insertEvents(&store, {ics}, std::nullopt, std::nullopt, windows);
    ASSERT_EQ(result.inserted.size(), 1);
    WBRKEvent *source = result.inserted.first();
    ASSERT_TRUE(source->hasRecurrenceRule());
    EXPECT_NE(source->uniqueId(), QStringLiteral("daily"));

    QList<QDate> days;
    for (WBRKEvent *occurrence : source->occurences()) {
        if (occurrence == source)
            continue;
        EXPECT_TRUE(occurrence->isRecurrence());
        EXPECT_EQ(occurrence->event(), source);
        days << occurrence->dtstart().toUTC().date();
    }
    std::sort(days.begin(), days.end());
    const QList<QDate> expected{QDate(2026, 3, 10), QDate(2026, 3, 11), QDate(2026, 3, 12), QDate(2026, 4, 1),
                                QDate(2026, 4, 2)};
    EXPECT_EQ(days, expected);
}
